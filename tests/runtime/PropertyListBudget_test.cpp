// Property lists from files are input: nesting and the size that shared
// objects expand to are bounded before the property-list library builds
// anything, and a preferences file over a bound is set aside like any other
// unreadable file.

#include "platform/runtime/PropertyListBudget.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/runtime/PreferencesStore.h"
#include "platform/runtime/PropertyList.h"
#include "support/TempDir.h"

namespace lv {
namespace {

void putBigEndian(Data& out, uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A binary property list of `levels` arrays, each holding `fanOut` references
// to the next, the last one empty: `fanOut` 1 nests `levels` deep in a few bytes
// an object; a larger one shares every level, so the list expands to
// fanOut^levels values.
Data chainedArrays(uint64_t levels, int fanOut) {
  Data out = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};
  std::vector<uint64_t> offsets;
  for (uint64_t k = 0; k <= levels; ++k) {
    offsets.push_back(out.size());
    const int count = k == levels ? 0 : fanOut;
    if (count < 15) {
      out.push_back(static_cast<uint8_t>(0xA0 | count));
    } else {
      out.push_back(0xAF);
      out.push_back(0x12);  // a 4-byte count follows
      putBigEndian(out, count, 4);
    }
    for (int r = 0; r < count; ++r) putBigEndian(out, k + 1, 4);
  }
  const uint64_t table = out.size();
  for (uint64_t at : offsets) putBigEndian(out, at, 4);
  out.insert(out.end(), 6, 0);
  out.push_back(4);  // offset size
  out.push_back(4);  // reference size
  putBigEndian(out, offsets.size(), 8);
  putBigEndian(out, 0, 8);  // the root
  putBigEndian(out, table, 8);
  return out;
}

Data nestedXml(int depth) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist>\n<plist version=\"1.0\">";
  for (int i = 0; i < depth; ++i) xml += "<array>";
  xml += "<true/>";
  for (int i = 0; i < depth; ++i) xml += "</array>";
  xml += "</plist>";
  return Data(xml.begin(), xml.end());
}

TEST(PropertyListBudget, ListsWithinTheBudgetsReadAndThoseBeyondAreRefused) {
  const struct {
    const char* what;
    Data bytes;
    bool reads;
  } cases[] = {
      {"XML at the deepest nesting read", nestedXml(PropertyListBudget::kMaxDepth), true},
      {"XML one level deeper", nestedXml(PropertyListBudget::kMaxDepth + 1), false},
      {"XML 200,000 deep", nestedXml(200'000), false},
      {"binary at the deepest nesting read", chainedArrays(PropertyListBudget::kMaxDepth, 1), true},
      {"binary one level deeper", chainedArrays(PropertyListBudget::kMaxDepth + 1, 1), false},
      {"binary 100,000 deep", chainedArrays(100'000, 1), false},
      {"binary sharing 100 × 100 values", chainedArrays(2, 100), true},
      {"binary sharing arrays 20 levels deep", chainedArrays(20, 4), false},
      {"binary sharing arrays 30 levels deep", chainedArrays(30, 2), false},
      {"binary with a reference past its objects",
       [] {
         Data d = chainedArrays(1, 1);
         d[9 + 3] = 7;  // object 0's one reference now names object 7 of 2
         return d;
       }(),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built first and refused after, the sharing ones would never finish.
    const Result<PropertyValue> parsed = PropertyList::parse(c.bytes);
    EXPECT_EQ(parsed.ok(), c.reads) << (parsed.ok() ? "" : parsed.reason());
  }
}

TEST(PropertyListBudget, AHostilePreferencesFileIsSetAsideAndTheStoreStartsEmpty) {
  for (const Data& bytes : {nestedXml(200'000), chainedArrays(100'000, 1), chainedArrays(20, 4)}) {
    test::TempDir folder;
    const auto file = folder.path() / PreferencesStore::fileName;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    PreferencesStore store(folder.path());
    EXPECT_TRUE(store.keys().empty());
    ASSERT_TRUE(store.setAsideFile());
    EXPECT_EQ(std::filesystem::file_size(*store.setAsideFile()), bytes.size());
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

TEST(PropertyListBudget, NothingDeeperThanCanBeReadIsWritten) {
  PropertyValue value(true);
  for (int i = 0; i <= PropertyListBudget::kMaxDepth; ++i) value = PropertyValue(PropertyValue::Array{value});
  EXPECT_FALSE(PropertyList::serialize(value, PropertyList::Format::xml).ok());
  EXPECT_TRUE(PropertyList::serialize(*value.array()->front().array(), PropertyList::Format::xml).ok());
}

}  // namespace
}  // namespace lv
