#pragma once
// Sets the app up to speak the user's language: the message and character
// categories of the locale from the environment (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG), and the text domain "lorvane" bound to the app's translations
// (Resources::localeDirectory) in UTF-8. Numbers, dates and sorting stay as the
// C locale has them, so files and scripts read alike in every language.

#include <string>

namespace lv {

class Translations {
 public:
  // Once at start, before any text is shown.
  static void setUp();
  // Binds the text domain to the app's translations without reading the
  // language from the environment (tests choose theirs).
  static void bind();
  // The language of the catalogue that _() reads from ("de"), or "" when texts
  // show in English.
  static std::string language();
};

}  // namespace lv
