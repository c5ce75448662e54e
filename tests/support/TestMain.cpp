#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/graphics/Translations.h"
#include "tools/ToolCatalogRows.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Each test process keeps its files in a folder of its own under LV_TEST_TMP:
  // CTest runs one process a test, several side by side.
  std::filesystem::path ownFolder;
  if (const char* base = std::getenv("LV_TEST_TMP")) {
    ownFolder = std::filesystem::path(base) / ("p" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::create_directories(ownFolder, ec);
    setenv("LV_TEST_TMP", ownFolder.c_str(), 1);
  }
  // Editors made directly by tests find the app's tools, as after start-up.
  lv::installToolCatalog();
  // Texts show in English whatever the environment's language; a test that
  // wants another language says so (support/ScopedLanguage.h).
  lv::Translations::bind();
  const int failed = RUN_ALL_TESTS();
  // Gone when empty; pictures kept for inspection of a failure stay.
  std::error_code ec;
  if (!ownFolder.empty()) std::filesystem::remove(ownFolder, ec);
  return failed;
}
