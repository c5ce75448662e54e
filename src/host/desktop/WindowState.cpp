/*
 * Keeps window preferences as "key value" lines in one file inside a private folder. valueOf
 * returns the rest of the first line whose first word is the key; saveLine rewrites the whole file
 * without that key's lines and appends one new line, written atomically. The zoom and window-size
 * loaders parse the rest with range checks and return nothing for a missing file, a missing key,
 * or a bad or out-of-range value.
 */
#include "host/desktop/WindowState.h"

#include <fstream>
#include <sstream>
#include <string>

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/PrivateFolder.h"

namespace lv {

namespace {

// The line that starts with `key`, without the key, if the file has one.
std::optional<std::string> valueOf(const std::filesystem::path& folder, const std::string& key) {
  std::ifstream in(folder / WindowState::fileName);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string first;
    // The rest keeps its leading space, as in " 1.5"; the stream reads in the loaders skip it.
    if (words >> first && first == key) {
      std::string rest;
      std::getline(words, rest);
      return rest;
    }
  }
  return std::nullopt;
}

// Replaces the line of `key` (or adds it), keeping the other lines in order.
Status saveLine(const std::filesystem::path& folder, const std::string& key, const std::string& value) {
  // The folder is made first so the write has somewhere to go; if that fails, its message is
  // returned.
  const std::error_code ec = PrivateFolder::create(folder);
  if (ec) return Error{"cannot make " + folder.string() + ": " + ec.message()};
  std::ostringstream text;
  {
    std::ifstream in(folder / WindowState::fileName);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string first;
      // Every line with the key is dropped, duplicates too: saving zoom 1.5 over "window 800 600"
      // and "zoom 1" gives "window 800 600" and then "zoom 1.5".
      if (words >> first && first == key) continue;
      text << line << "\n";
    }
  }
  text << key << " " << value << "\n";
  // A preference of the window: flushed like the app's own preferences.
  return AtomicFile::write(folder / WindowState::fileName, text.str(), AtomicFile::Durability::Flushed,
                           AtomicFile::kUserFileMode);
}

}  // namespace

std::optional<double> WindowState::loadZoom(const std::filesystem::path& folder) {
  const auto text = valueOf(folder, "zoom");
  if (!text) return std::nullopt;
  std::istringstream words(*text);
  double value = 0;
  // A zoom that does not parse or lies outside 0.1 to 8 counts as unset.
  if (words >> value && value >= 0.1 && value <= 8) return value;
  return std::nullopt;
}

Status WindowState::saveZoom(const std::filesystem::path& folder, double zoom) {
  std::ostringstream value;
  value << zoom;
  return saveLine(folder, "zoom", value.str());
}

std::optional<Size> WindowState::loadWindowSize(const std::filesystem::path& folder) {
  const auto text = valueOf(folder, "window");
  if (!text) return std::nullopt;
  std::istringstream words(*text);
  double width = 0, height = 0;
  const auto fits = [](double side) { return side >= 1 && side <= 100000; };
  // Both sides must parse and lie between 1 and 100000; otherwise the size counts as unset.
  if (words >> width >> height && fits(width) && fits(height)) return Size(width, height);
  return std::nullopt;
}

Status WindowState::saveWindowSize(const std::filesystem::path& folder, Size size) {
  std::ostringstream value;
  // Written as "width height" with a space, the order loadWindowSize reads them in.
  value << size.width << " " << size.height;
  return saveLine(folder, "window", value.str());
}

}  // namespace lv
