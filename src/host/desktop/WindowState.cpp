#include "host/desktop/WindowState.h"

#include <fstream>
#include <sstream>
#include <string>

#include "platform/runtime/AtomicFile.h"

namespace lv {

std::optional<double> WindowState::loadZoom(const std::filesystem::path& folder) {
  std::ifstream in(folder / fileName);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string key;
    double value = 0;
    if (words >> key && key == "zoom" && words >> value && value >= 0.1 && value <= 8) return value;
  }
  return std::nullopt;
}

Status WindowState::saveZoom(const std::filesystem::path& folder, double zoom) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Error{"cannot make " + folder.string() + ": " + ec.message()};
  // A preference of the window: flushed like the app's own preferences.
  std::ostringstream text;
  text << "zoom " << zoom << "\n";
  return AtomicFile::write(folder / fileName, text.str(), AtomicFile::Durability::Flushed, AtomicFile::kUserFileMode);
}

}  // namespace lv
