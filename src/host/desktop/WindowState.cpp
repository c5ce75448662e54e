#include "host/desktop/WindowState.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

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
  const auto target = folder / fileName;
  const auto temp = folder / (std::string(".") + fileName + "." + std::to_string(::getpid()));
  {
    std::ofstream out(temp, std::ios::trunc);
    out << "zoom " << zoom << "\n";
    out.flush();
    if (!out) {
      std::filesystem::remove(temp, ec);
      return Error{"cannot write " + target.string()};
    }
  }
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return Error{"cannot write " + target.string() + ": " + ec.message()};
  }
  return ok();
}

}  // namespace lv
