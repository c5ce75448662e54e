#pragma once
// Shows the app's texts in another language for as long as it lives, as a
// user's LANGUAGE and LANG would: ScopedLanguage german("de", "de_DE.UTF-8").
// Back to English (the C locale) when it goes. The language's locale must be
// installed (scripts/setup.sh makes de_DE.UTF-8); `active()` says whether the
// app's texts now come from that language's catalogue.

#include <optional>
#include <string>

namespace lv::test {

class ScopedLanguage {
 public:
  ScopedLanguage(const std::string& language, const std::string& locale);
  ~ScopedLanguage();
  ScopedLanguage(const ScopedLanguage&) = delete;
  ScopedLanguage& operator=(const ScopedLanguage&) = delete;

  bool active() const { return active_; }

 private:
  std::optional<std::string> previousLanguage_;
  bool active_ = false;
};

}  // namespace lv::test
