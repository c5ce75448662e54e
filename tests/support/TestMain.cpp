#include <gtest/gtest.h>

#include "tools/ToolCatalogRows.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Editors made directly by tests find the app's tools, as after start-up.
  lv::installToolCatalog();
  return RUN_ALL_TESTS();
}
