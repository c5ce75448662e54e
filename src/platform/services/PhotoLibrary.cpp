/*
 * Resolves the photo library folder once per process from an override, XDG_PICTURES_DIR,
 * user-dirs.dirs or ~/Pictures, and caches it behind a mutex. It saves pictures into that folder
 * as PNG files named by the local time. Each save writes a hidden temporary file and hard-links it
 * to the first unused name, then returns that final path.
 */
#include "platform/services/PhotoLibrary.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/core/Translate.h"
#include "platform/graphics/ImageCodec.h"

namespace lv {

namespace {

std::mutex gMutex;
std::filesystem::path gFolder;
std::atomic<unsigned> gSaveCounter{0};

// The pictures folder named in the user's user-dirs.dirs, if any.
std::optional<std::filesystem::path> xdgPicturesFromUserDirs(const std::filesystem::path& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::filesystem::path file =
      (config && *config ? std::filesystem::path(config) : home / ".config") / "user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_PICTURES_DIR=";
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    // Values are usually quoted and may start with $HOME, so "$HOME/Photos" becomes
    // /home/u/Photos; a value that is still not absolute is skipped and the next matching line is
    // tried.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    const std::string homeVar = "$HOME";
    if (value.rfind(homeVar, 0) == 0) value = home.string() + value.substr(homeVar.size());
    if (!value.empty() && value[0] == '/') return std::filesystem::path(value);
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path PhotoLibrary::defaultFolder() {
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env == '/') return env;
  const char* homeEnv = std::getenv("HOME");
  const std::filesystem::path home = homeEnv && *homeEnv ? homeEnv : "/tmp";
  if (auto fromFile = xdgPicturesFromUserDirs(home)) return *fromFile;
  return home / "Pictures";
}

std::filesystem::path PhotoLibrary::folder() {
  std::lock_guard lock(gMutex);
  // The default is resolved on first use and kept, so later environment changes do not move it; an
  // empty path given to setFolder makes the next call resolve it again.
  if (gFolder.empty()) gFolder = defaultFolder();
  return gFolder;
}

void PhotoLibrary::setFolder(std::filesystem::path folder) {
  std::lock_guard lock(gMutex);
  gFolder = std::move(folder);
}

Result<std::filesystem::path> PhotoLibrary::saveImage(const Image& image) {
  if (!image) return Error{"There is no picture to save."};
  const std::filesystem::path dir = folder();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return Error{"The photo library folder " + dir.string() + " cannot be created: " + ec.message() + "."};

  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &tm);

  // Write under a hidden temporary name, then link it to the first free name:
  // link() fails instead of overwriting, so two saves in the same second never
  // clash, and the picture appears under its name only once it is complete.
  const std::filesystem::path temp =
      dir / (".lorvane-save-" + std::to_string(::getpid()) + "-" + std::to_string(gSaveCounter++) + ".png");
  LV_TRY(ImageCodec::savePng(image, temp.string()));
  for (int n = 0; n < 10000; ++n) {
    std::ostringstream name;
    name << "Lorvane " << stamp;
    // The first try (n = 0) uses the bare timestamp name; later tries insert " (1)", " (2)" and so
    // on before ".png".
    if (n > 0) name << " (" << n << ")";
    name << ".png";
    const std::filesystem::path target = dir / name.str();
    if (::link(temp.c_str(), target.c_str()) == 0) {
      std::filesystem::remove(temp, ec);
      return target;
    }
    // Any error other than an existing name stops trying, and the temporary file is removed below.
    if (errno != EEXIST) break;
  }
  std::filesystem::remove(temp, ec);
  return Error{substitute(_("The picture cannot be saved in %s."), dir.string())};
}

}  // namespace lv
