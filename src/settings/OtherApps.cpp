/*
 * Reads the app list into OtherAppEntry values. The whole file is read as bytes and parsed as a
 * property list. The root must be an array whose items are dictionaries, and each item must give
 * six non-empty strings, which pass through the placeholder substitution and are stored in file
 * order. The load is all or nothing: an unreadable file, a root that is not an array, an item that
 * is not a dictionary or a missing field returns an Error and no entries.
 */
#include "settings/OtherApps.h"

#include <fstream>
#include <iterator>

#include "platform/graphics/Resources.h"
#include "platform/runtime/PropertyList.h"
#include "settings/DeploymentValues.h"

namespace lv {

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The next search starts just after the inserted text, so a replacement that itself contains the
  // placeholder is not scanned again and the loop ends.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::string withDeploymentValues(std::string text) {
  replaceAll(text, "{storePage}", DeploymentValues::kStorePage);
  replaceAll(text, "{otherStorePage}", DeploymentValues::kOtherStorePage);
  return text;
}

}  // namespace

Result<std::vector<OtherAppEntry>> OtherApps::load() { return loadFile(Resources::path(kResource)); }

Result<std::vector<OtherAppEntry>> OtherApps::loadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{"The list of apps (" + file.string() + ") cannot be read."};
  // The iterator pair takes every byte up to the end of the file.
  const Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Result<PropertyValue> parsed = PropertyList::parse(bytes);
  if (!parsed) return Error{"The list of apps cannot be read: " + parsed.reason()};
  const PropertyValue::Array* array = parsed.value().array();
  if (!array) return Error{"The list of apps is not a list."};

  std::vector<OtherAppEntry> entries;
  for (const PropertyValue& item : *array) {
    const PropertyValue::Dictionary* dict = item.dictionary();
    if (!dict) return Error{"An entry of the list of apps is not a dictionary."};
    const auto field = [&](const char* key) -> Result<std::string> {
      auto it = dict->find(key);
      // A key that is absent, holds a value that is not a string or holds an empty string fails
      // the same way, naming the key.
      if (it == dict->end() || !it->second.string() || it->second.string()->empty())
        return Error{"An entry of the list of apps has no \"" + std::string(key) + "\"."};
      return withDeploymentValues(*it->second.string());
    };
    OtherAppEntry entry;
    const std::pair<const char*, std::string*> fields[] = {
        {"appName", &entry.appName}, {"appImg", &entry.appImg},       {"appDesc", &entry.appDesc},
        {"appUrl", &entry.appUrl},   {"appWebUrl", &entry.appWebUrl}, {"appShareUrl", &entry.appShareUrl}};
    for (const auto& [key, target] : fields) {
      Result<std::string> value = field(key);
      // The first missing field ends the whole load, and the entries read so far are dropped.
      if (!value) return value.error();
      *target = std::move(value.value());
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace lv
