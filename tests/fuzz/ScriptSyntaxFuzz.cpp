/*
 * Reads the fuzz input line by line and checks two rules of the script word syntax. The first rule
 * is that quoting every word and joining them splits back into the same words. The second is that
 * a word read as an integer gives the same value when read as a number. The function returns a
 * message naming the first line or word that fails, or an empty string.
 */
#include <sstream>

#include "FuzzEntries.h"
#include "host/headless/ScriptSyntax.h"

namespace lv::fuzz {

std::string scriptSyntax(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  // The usages of commands with numbers and optional arguments.
  const char* usages[] = {"", "FILE", "X Y", "X1 Y1 X2 Y2 [STEPS]", "W H [SCALE]", "[SECONDS]", "ID X Y"};
  for (std::string line; std::getline(in, line);) {
    auto words = script_syntax::splitWords(line);
    // Lines that do not split into words are skipped rather than reported.
    if (!words) continue;
    std::string again;
    for (const std::string& w : *words) again += script_syntax::quote(w) + " ";
    auto back = script_syntax::splitWords(again);
    if (!back || *back != *words) return "quoting the words of \"" + line + "\" does not read back the same words";
    for (const std::string& w : *words) {
      auto n = script_syntax::number(w, "N");
      auto i = script_syntax::integer(w, "I");
      if (i && (!n || *n != *i)) return "\"" + w + "\" reads as a whole number but not as the same number";
    }
    // The results are ignored; each usage is only run through the count check.
    for (const char* usage : usages) (void)script_syntax::argumentCountFits(usage, words->size());
  }
  return {};
}

}  // namespace lv::fuzz
