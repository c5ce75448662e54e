/*
 * Round-trips property values through KeyedArchiver::archivedData and the KeyedUnarchiver readers.
 * The readers take the set of archive classes a caller allows and give no value for anything else.
 * Also covers values that cannot be archived, byte strings that are not this archiver's output,
 * and the nesting limit of PropertyList::parse.
 */
#include <gtest/gtest.h>

#include "platform/runtime/KeyedUnarchiver.h"
#include "platform/runtime/PropertyList.h"

namespace lv {
namespace {

using Array = PropertyValue::Array;
using Dictionary = PropertyValue::Dictionary;

TEST(KeyedArchiver, EveryKindRoundTripsWhenItsClassIsAllowed) {
  const Color drawing = Color::fromBytes(181, 56, 71);
  struct Case {
    const char* what;
    PropertyValue value;
    // The one class allowed when this case is read back.
    ArchiveClass cls;
  };
  // The string "2.10" must stay a string and 0.1 an exact real. The dictionary holds a "$class"
  // key, the key the archive uses for its own records, and it must still come back as plain data.
  const Case cases[] = {
      {"colour in single precision", drawing, ArchiveClass::color},
      {"string", "2.10", ArchiveClass::string},
      {"integer", -7, ArchiveClass::number},
      {"real", 0.1, ArchiveClass::number},
      {"boolean", true, ArchiveClass::number},
      {"data", Data{1, 2, 3}, ArchiveClass::data},
      {"array", Array{"a", 1, Array{}}, ArchiveClass::array},
      {"dictionary", Dictionary{{"currentVersion", "2.4"}, {"$class", "Color"}, {"n", Dictionary{}}},
       ArchiveClass::dictionary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto data = KeyedArchiver::archivedData(c.value);
    ASSERT_TRUE(data);
    // Equality is exact, so the colour and the real must come back bit for bit.
    EXPECT_EQ(KeyedUnarchiver::unarchivedObject(*data, {c.cls}), c.value);
  }
  auto colorData = KeyedArchiver::archivedData(drawing);
  EXPECT_EQ(KeyedUnarchiver::unarchivedColor(*colorData), drawing);
}

TEST(KeyedArchiver, RefusesClassesTheCallerDidNotAllow) {
  auto colorData = *KeyedArchiver::archivedData(Color(1, 0, 0, 1));
  auto dictData = *KeyedArchiver::archivedData(Dictionary{{"currentVersion", "2.4"}});
  auto colorInside = *KeyedArchiver::archivedData(Dictionary{{"tint", Color(0, 0, 1, 1)}});

  // A typed reader refuses a root of another class, and unarchivedObject refuses a class missing
  // from its list.
  EXPECT_EQ(KeyedUnarchiver::unarchivedDictionary(colorData), std::nullopt);
  EXPECT_EQ(KeyedUnarchiver::unarchivedColor(dictData), std::nullopt);
  EXPECT_EQ(KeyedUnarchiver::unarchivedObject(dictData, {ArchiveClass::array}), std::nullopt);
  // Plain values inside an allowed dictionary are fine; a colour is not.
  EXPECT_EQ(KeyedUnarchiver::unarchivedDictionary(dictData), (Dictionary{{"currentVersion", "2.4"}}));
  // The allowed set applies to nested values too: the colour inside is refused until color is
  // listed beside dictionary.
  EXPECT_EQ(KeyedUnarchiver::unarchivedDictionary(colorInside), std::nullopt);
  EXPECT_TRUE(KeyedUnarchiver::unarchivedObject(colorInside, {ArchiveClass::dictionary, ArchiveClass::color}));
}

TEST(KeyedArchiver, NothingToArchiveYieldsNoData) {
  EXPECT_EQ(KeyedArchiver::archivedData(PropertyValue()), std::nullopt);
  // One empty value anywhere, even nested, makes the whole archive fail.
  EXPECT_EQ(KeyedArchiver::archivedData(Dictionary{{"a", PropertyValue()}}), std::nullopt);
}

TEST(KeyedUnarchiver, BytesThatAreNotOurArchiveDecodeToNothing) {
  auto plainList = PropertyList::serialize(Dictionary{{"currentVersion", "2.4"}}, PropertyList::Format::binary).value();
  auto wrongArchiver = PropertyList::serialize(Dictionary{{"$archiver", "someone else"},
                                                          {"$version", 1},
                                                          {"$root", Dictionary{{"$class", "String"}, {"value", "x"}}}},
                                               PropertyList::Format::binary)
                           .value();
  auto badColor =
      PropertyList::serialize(
          Dictionary{
              {"$archiver", KeyedArchiver::archiverName},
              {"$version", 1},
              {"$root", Dictionary{{"$class", "Color"}, {"red", "1"}, {"green", 0.0}, {"blue", 0.0}, {"alpha", 1.0}}}},
          PropertyList::Format::binary)
          .value();
  auto cut = *KeyedArchiver::archivedData(Color(1, 0, 0, 1));
  cut.resize(cut.size() / 2);
  // In turn: no bytes, two stray bytes, a valid property list with no archive header, a header
  // naming another archiver, this archiver with a red component stored as a string, and half of a
  // real archive.
  for (const Data& bytes : {Data{}, Data{'x', 'y'}, plainList, wrongArchiver, badColor, cut}) {
    EXPECT_EQ(KeyedUnarchiver::unarchivedAnything(bytes), std::nullopt);
  }
}

TEST(PropertyList, DeeplyNestedInputIsRefusedNotOverflowed) {
  std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  // Builds 300 nested arrays; parse must reject this depth with an error instead of recursing
  // until the stack runs out.
  for (int i = 0; i < 300; ++i) xml += "<array>";
  for (int i = 0; i < 300; ++i) xml += "</array>";
  xml += "</plist>";
  auto parsed = PropertyList::parse(reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
  EXPECT_FALSE(parsed.ok());
}

}  // namespace
}  // namespace lv
