// The app's texts in the user's language: English, byte for byte, in the C
// locale; German from the build's catalogue under a German locale; and back.

#include "platform/graphics/Translations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Translate.h"
#include "platform/graphics/Resources.h"
#include "support/ScopedLanguage.h"

namespace lv::test {
namespace {

TEST(Translations, TheCLocaleShowsTheEnglishTexts) {
  EXPECT_EQ(std::string(_("Cancel")), "Cancel");
  EXPECT_EQ(std::string(_("Save\u2026")), "Save\u2026");
  EXPECT_EQ(substitute(_("Saved to %s"), "Picture.png"), "Saved to Picture.png");
  EXPECT_EQ(Translations::language(), "");
  // An empty text stays empty (gettext would hand back its catalogue's header).
  EXPECT_EQ(std::string(_("")), "");
  EXPECT_EQ(_(std::string()), "");
}

TEST(Translations, SubstituteFillsInOrderAndLeavesFilledTextAlone) {
  EXPECT_EQ(substitute("%s: %s", {"a.png", "50%s off"}), "a.png: 50%s off");
  EXPECT_EQ(substitute("no place", {"x"}), "no place");
  EXPECT_EQ(substitute("%s and %s", {"one"}), "one and %s");
}

TEST(Translations, GermanComesFromTheBuildsCatalogue) {
  EXPECT_TRUE(std::filesystem::is_regular_file(Resources::localeDirectory() / "de/LC_MESSAGES/lorvane.mo"))
      << Resources::localeDirectory();
  {
    ScopedLanguage german("de", "de_DE.UTF-8");
    ASSERT_TRUE(german.active()) << "the de_DE.UTF-8 locale and the German catalogue (bash scripts/setup.sh)";
    EXPECT_EQ(Translations::language(), "de");
    EXPECT_EQ(std::string(_("Cancel")), "Abbrechen");
    EXPECT_EQ(std::string(_("Undo")), "Rückgängig");
    EXPECT_EQ(substitute(_("Saved to %s"), "Bild.png"), "Gespeichert in Bild.png");
    EXPECT_EQ(substitute(dngettext(kTextDomain, "%s Picture", "%s Pictures", 3), "3"), "3 Bilder");
    // A text without a translation shows as it is.
    EXPECT_EQ(std::string(_("Lorvane test text without a translation")), "Lorvane test text without a translation");
  }
  EXPECT_EQ(std::string(_("Cancel")), "Cancel");
  EXPECT_EQ(Translations::language(), "");
}

}  // namespace
}  // namespace lv::test
