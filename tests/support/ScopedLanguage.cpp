#include "support/ScopedLanguage.h"

#include <clocale>
#include <cstdlib>

#include "platform/graphics/Translations.h"

namespace lv::test {

ScopedLanguage::ScopedLanguage(const std::string& language, const std::string& locale) {
  if (const char* before = std::getenv("LANGUAGE")) previousLanguage_ = before;
  setenv("LANGUAGE", language.c_str(), 1);
  // Setting the locale also makes gettext forget the texts it looked up before.
  active_ = std::setlocale(LC_MESSAGES, locale.c_str()) && Translations::language() == language;
}

ScopedLanguage::~ScopedLanguage() {
  if (previousLanguage_)
    setenv("LANGUAGE", previousLanguage_->c_str(), 1);
  else
    unsetenv("LANGUAGE");
  std::setlocale(LC_MESSAGES, "C");
}

}  // namespace lv::test
