/*
 * Looks tools up in the installed catalogue rows, and derives from them the first-launch tool
 * order, the tools added by updates, icon names and tags. The table is a span over rows owned
 * elsewhere. Each lookup is a linear scan of whatever install() last handed in, and nothing is
 * found before install() runs.
 */
#include "editor/ToolCatalog.h"

#include <algorithm>
#include <cctype>

#include "base/VersionCompare.h"

namespace lv {

namespace {

// Holds no copy of the rows, so the installed table must stay alive for as long as lookups run.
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

const ToolCatalogEntry* ToolCatalog::colorPanel() {
  for (const ToolCatalogEntry& e : installed)
    if (e.isColorPanel) return &e;
  return nullptr;
}

ToolOrder ToolCatalog::defaultToolOrder() {
  std::vector<const ToolCatalogEntry*> placed;
  for (const ToolCatalogEntry& e : installed)
    if (e.defaultOrderPlace > 0) placed.push_back(&e);
  // The stable sort keeps rows that share a place in table (tag) order: places 2, 1, 2 on tags 1,
  // 2, 3 give the order 2, 1, 3.
  std::stable_sort(placed.begin(), placed.end(), [](const ToolCatalogEntry* a, const ToolCatalogEntry* b) {
    return a->defaultOrderPlace < b->defaultOrderPlace;
  });
  ToolOrder order;
  for (const ToolCatalogEntry* e : placed) order.activeTools.emplace_back(e->toolName);
  return order;
}

std::vector<std::string> ToolCatalog::toolsAddedByUpdates() {
  std::vector<const ToolCatalogEntry*> added;
  for (const ToolCatalogEntry& e : installed)
    if (e.addedByUpdate) added.push_back(&e);
  std::stable_sort(added.begin(), added.end(), [](const ToolCatalogEntry* a, const ToolCatalogEntry* b) {
    return compareVersions(a->addedByUpdate, b->addedByUpdate) < 0;
  });
  std::vector<std::string> names;
  for (const ToolCatalogEntry* e : added) names.emplace_back(e->toolName);
  return names;
}

std::string ToolCatalog::iconNameForToolName(const std::string& toolName, bool pad) {
  std::string lower = toolName;
  // The cast to unsigned char keeps bytes above 127 valid input for tolower.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower + (pad ? ".png" : "_iPhone.png");
}

int ToolCatalog::tagForIconName(const std::string& iconName, bool pad) {
  for (std::size_t i = 0; i < installed.size(); ++i)
    if (iconName == (pad ? installed[i].padIcon : installed[i].phoneIcon)) return static_cast<int>(i) + 1;
  return kNoTag;
}

}  // namespace lv
