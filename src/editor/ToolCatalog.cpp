#include "editor/ToolCatalog.h"

#include <cctype>

namespace lv {

namespace {

std::span<const ToolCatalogEntry> installed;

}  // namespace

void ToolCatalog::install(std::span<const ToolCatalogEntry> rows) { installed = rows; }

std::span<const ToolCatalogEntry> ToolCatalog::entries() { return installed; }

const ToolCatalogEntry* ToolCatalog::entryForTag(int tag) {
  for (const ToolCatalogEntry& e : installed)
    if (e.tag == tag) return &e;
  return nullptr;
}

const ToolCatalogEntry* ToolCatalog::entryForToolName(const std::string& toolName) {
  for (const ToolCatalogEntry& e : installed)
    if (toolName == e.toolName) return &e;
  return nullptr;
}

std::string ToolCatalog::iconNameForToolName(const std::string& toolName, bool pad) {
  std::string lower = toolName;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower + (pad ? ".png" : "_iPhone.png");
}

int ToolCatalog::tagForIconName(const std::string& iconName, bool pad) {
  for (std::size_t i = 0; i < installed.size(); ++i)
    if (iconName == (pad ? installed[i].padIcon : installed[i].phoneIcon)) return static_cast<int>(i) + 1;
  return kNoTag;
}

}  // namespace lv
