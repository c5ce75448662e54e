#pragma once
// The app's texts in the user's language (gettext, text domain "lorvane").
// English is the source text: without a translation for the user's language, and
// always in the C locale, _() hands back the English text unchanged.
//
//   label->setText(_("Cancel"));
//   static constexpr const char* kTitle = N_("Settings");  // a table's text...
//   setTitle(_(kTitle));                                  // ...translated where shown
//   showConfirmation(substitute(_("Saved to %s"), name));
//
// scripts/update-po.sh finds the texts by the keywords _, N_ and C_.

#include <libintl.h>

#include <initializer_list>
#include <string>

namespace lv {

inline constexpr const char* kTextDomain = "lorvane";

// `text` in the user's language. An empty text stays empty (gettext would hand
// back the catalogue's header for it).
inline const char* _(const char* text) { return text && *text ? dgettext(kTextDomain, text) : text; }
inline std::string _(const std::string& text) { return text.empty() ? text : dgettext(kTextDomain, text.c_str()); }

// `text` as shown where `context` says, for a text that needs a translation of
// its own there (a button too narrow for the usual word); the English text is
// the same everywhere.
inline const char* C_(const char* context, const char* text) {
  const std::string key = std::string(context) + '\004' + text;
  const char* shown = dgettext(kTextDomain, key.c_str());
  return shown == key.c_str() ? text : shown;
}

// Marks a text of a static table for the extraction; the code that shows it
// translates it with _().
constexpr const char* N_(const char* text) { return text; }

// `pattern` with each "%s" replaced by the next of `values`, in order (a
// translation may not reorder them; msgfmt --check counts them).
inline std::string substitute(std::string pattern, std::initializer_list<std::string> values) {
  std::size_t at = 0;
  for (const std::string& value : values) {
    at = pattern.find("%s", at);
    if (at == std::string::npos) break;
    pattern.replace(at, 2, value);
    at += value.size();
  }
  return pattern;
}
inline std::string substitute(const std::string& pattern, const std::string& value) {
  return substitute(pattern, {value});
}

}  // namespace lv
