/*
 * Sets the locale's message and character categories from the environment, binds the app's text
 * domain to its locale folder in UTF-8, and reads the loaded catalogue's language back from its
 * header.
 */
#include "platform/graphics/Translations.h"

#include <libintl.h>

#include <clocale>

#include "platform/core/Translate.h"
#include "platform/graphics/Resources.h"

namespace lv {

void Translations::setUp() {
  std::setlocale(LC_MESSAGES, "");
  std::setlocale(LC_CTYPE, "");
  bind();
}

void Translations::bind() {
  bindtextdomain(kTextDomain, Resources::localeDirectory().c_str());
  bind_textdomain_codeset(kTextDomain, "UTF-8");
}

std::string Translations::language() {
  // The catalogue's header (the translation of the empty text) names its language.
  const char* header = dgettext(kTextDomain, "");
  if (!header || !*header) return {};
  const std::string text = header;
  const std::string key = "\nLanguage: ";
  std::size_t at = text.find(key);
  if (at == std::string::npos) {
    if (text.rfind(key.substr(1), 0) != 0) return {};
    at = 0;
  } else {
    at += 1;
  }
  // Skips the field name without its leading newline: for a header "Language: de\n…", at is 0,
  // becomes 10, and the result is "de".
  at += key.size() - 1;
  const std::size_t end = text.find('\n', at);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

}  // namespace lv
