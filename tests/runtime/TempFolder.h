#pragma once
// A fresh folder for one test, removed with everything in it afterwards. Lives
// under $LV_TEST_TMP (set by CTest) or the system's temporary folder.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace lv::test {

class TempFolder {
 public:
  TempFolder() {
    const char* root = std::getenv("LV_TEST_TMP");
    std::filesystem::path base = root && *root ? root : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(base);
    std::string pattern = (base / "runtime-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace lv::test
