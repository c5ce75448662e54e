/*
 * Reads and writes the tool order, drawing colour and width, and the auto-save flag in the shared
 * preferences store. Every setter ends by flushing the store through
 * PreferencesHelper::savedPreferences. The tool order is stored as a two-entry array: a one-key
 * dictionary of active names, then one of disabled names. setToolOrderOnFirstLaunch seeds that
 * array once. addToolOptionToTools and repairToolOrder then read it back and rewrite it through
 * setToolOrder.
 */
#include "base/InitialSetupHelper.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/PreferencesHelper.h"
#include "platform/runtime/KeyedArchiver.h"
#include "platform/runtime/KeyedUnarchiver.h"

namespace lv {

namespace {

constexpr const char* kActiveTools = "Active Tools";
constexpr const char* kDisabledTools = "Disabled Tools";

PreferencesStore& store() { return PreferencesHelper::getSharedUserPreferences(); }

// This reader is lenient. A missing dictionary, a missing key or a non-array value gives an empty
// list, and non-string entries are skipped rather than failing the list.
std::vector<std::string> namesIn(const PropertyValue::Dictionary* dict, const char* key) {
  std::vector<std::string> names;
  if (!dict) return names;
  auto it = dict->find(key);
  if (it == dict->end() || !it->second.array()) return names;
  for (const PropertyValue& v : *it->second.array())
    if (v.string()) names.push_back(*v.string());
  return names;
}

PropertyValue::Array toArray(const std::vector<std::string>& names) {
  PropertyValue::Array out;
  for (const std::string& n : names) out.emplace_back(n);
  return out;
}

bool contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

ToolOrder InitialSetupHelper::getToolOrder() {
  ToolOrder order;
  const std::optional<PropertyValue::Array> outer = store().arrayForKey(PreferenceKey::toolOrders);
  if (!outer) return order;
  // Entry 0 holds the active tools and entry 1 the disabled ones. A one-entry array yields active
  // tools and an empty disabled list.
  if (outer->size() > 0) order.activeTools = namesIn((*outer)[0].dictionary(), kActiveTools);
  if (outer->size() > 1) order.disabledTools = namesIn((*outer)[1].dictionary(), kDisabledTools);
  return order;
}

void InitialSetupHelper::setToolOrder(const ToolOrder& order) {
  PropertyValue::Array outer;
  outer.emplace_back(PropertyValue::Dictionary{{kActiveTools, toArray(order.activeTools)}});
  // Both entries are always written, even when empty, so a later read finds the two-dictionary
  // form.
  outer.emplace_back(PropertyValue::Dictionary{{kDisabledTools, toArray(order.disabledTools)}});
  logIfFailed(store().setObjectForKey(std::move(outer), PreferenceKey::toolOrders), "preferences");
  PreferencesHelper::savedPreferences();
}

void InitialSetupHelper::setToolOrderOnFirstLaunch(const ToolOrder& defaults) {
  // A false flag marks the first launch; later launches keep whatever order is stored.
  if (store().boolForKey(PreferenceKey::isAnotherRun)) return;
  setToolOrder(defaults);
  store().setBoolForKey(true, PreferenceKey::isAnotherRun);
  PreferencesHelper::savedPreferences();
}

void InitialSetupHelper::addToolOptionToTools(const std::string& toolName) {
  // A stored order that does not read back as names gives empty lists here, so the rewrite below
  // then holds only this name.
  ToolOrder order = getToolOrder();
  if (!contains(order.activeTools, toolName) && !contains(order.disabledTools, toolName))
    order.activeTools.push_back(toolName);
  setToolOrder(order);
}

void InitialSetupHelper::repairToolOrder(const ToolOrder& newUserOrder) {
  // The stored form exactly: two one-entry dictionaries, each holding a list
  // of names only.
  const auto names = [](const PropertyValue& entry, const char* key) -> std::optional<std::vector<std::string>> {
    // Unlike namesIn, this check is strict: one non-string entry makes the whole list unusable, so
    // the order is replaced rather than trimmed.
    const PropertyValue::Dictionary* dict = entry.dictionary();
    if (!dict) return std::nullopt;
    auto it = dict->find(key);
    if (it == dict->end() || !it->second.array()) return std::nullopt;
    std::vector<std::string> out;
    for (const PropertyValue& v : *it->second.array()) {
      if (!v.string()) return std::nullopt;
      out.push_back(*v.string());
    }
    return out;
  };
  const std::optional<PropertyValue::Array> outer = store().arrayForKey(PreferenceKey::toolOrders);
  std::optional<std::vector<std::string>> active, disabled;
  // Any size other than two leaves both lists unset, which leads to newUserOrder below.
  if (outer && outer->size() == 2) {
    active = names((*outer)[0], kActiveTools);
    disabled = names((*outer)[1], kDisabledTools);
  }
  if (!active || !disabled) {
    setToolOrder(newUserOrder);
    return;
  }
  ToolOrder repaired;
  std::vector<std::string> seen;
  // Active names are walked before disabled ones through one shared seen list, so a name in both
  // stays active only. Example: active [A,B,A] and disabled [B,C] give active [A,B] and disabled
  // [C].
  for (auto [from, to] : {std::pair{&*active, &repaired.activeTools}, std::pair{&*disabled, &repaired.disabledTools}})
    for (const std::string& name : *from) {
      if (contains(seen, name)) continue;
      seen.push_back(name);
      to->push_back(name);
    }
  // Deduplication only removes names, so unchanged sizes mean nothing was dropped and the store is
  // left untouched.
  if (repaired.activeTools.size() != active->size() || repaired.disabledTools.size() != disabled->size())
    setToolOrder(repaired);
}

Color InitialSetupHelper::defaultDrawingColor() { return Color::fromBytes(181, 56, 71, 1.0); }

Color InitialSetupHelper::getColorPadDrawingColor() {
  std::optional<Data> data = store().dataForKey(PreferenceKey::selectedColor);
  if (!data) return defaultDrawingColor();
  // Data that does not decode as a colour falls back to the default colour.
  return KeyedUnarchiver::unarchivedColor(*data).value_or(defaultDrawingColor());
}

void InitialSetupHelper::setColorDrawingColor(const Color& color) {
  std::optional<Data> data = KeyedArchiver::archivedData(PropertyValue(color));
  // When archiving yields nothing, the old colour stays stored, yet the store is still flushed.
  if (data) logIfFailed(store().setObjectForKey(std::move(*data), PreferenceKey::selectedColor), "preferences");
  PreferencesHelper::savedPreferences();
}

float InitialSetupHelper::getColorPadDrawingWidth() {
  const float width = store().floatForKey(PreferenceKey::selectedWidth);
  // A width of 0 counts as unset and gives 3.
  return width == 0.0f ? 3.0f : width;
}

void InitialSetupHelper::setColorDrawingWidth(float width) {
  store().setFloatForKey(width, PreferenceKey::selectedWidth);
  PreferencesHelper::savedPreferences();
}

bool InitialSetupHelper::getSaveImageAutomaticallyValue() {
  return store().boolForKey(PreferenceKey::saveImageAutomatically);
}

void InitialSetupHelper::setSaveImageAutomaticallyValue(int value) {
  // Value 2 turns auto-save off only the first time, with savedImageAutomaticallyVal as the
  // once-marker, so later 2s keep the user's choice. Any other non-zero value turns it on, for
  // example 5.
  if (value == 2) {
    if (!store().boolForKey(PreferenceKey::savedImageAutomaticallyVal)) {
      store().setBoolForKey(false, PreferenceKey::saveImageAutomatically);
      store().setBoolForKey(true, PreferenceKey::savedImageAutomaticallyVal);
    }
  } else {
    store().setBoolForKey(value != 0, PreferenceKey::saveImageAutomatically);
  }
  PreferencesHelper::savedPreferences();
}

}  // namespace lv
