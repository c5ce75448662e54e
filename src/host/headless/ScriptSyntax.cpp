/*
 * Splits script lines into words, quotes a text so that it splits back into the same single word,
 * reads number arguments strictly, and checks an argument count against a usage string. splitWords
 * and quote mirror each other's escaping. number and integer accept a word only when
 * std::from_chars reads all of it. argumentCountFits treats each bracketed usage word as optional.
 */
#include "host/headless/ScriptSyntax.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace lv::script_syntax {

Result<std::vector<std::string>> splitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // Skipping '\r' lets lines that end in CRLF split the same as LF lines.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // A backslash takes whatever character follows it literally. A backslash that ends the
        // line is kept as is, which leaves the quote unclosed.
        if (line[i] == '\\' && i + 1 < line.size()) {
          word += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          word += line[i++];
        }
      }
      if (!closed) return Error{"a quoted text is not closed"};
      // A pair of quotes with nothing between them gives an empty word.
      words.push_back(word);
    } else {
      std::string word;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
      words.push_back(word);
    }
  }
  return words;
}

std::string quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

Result<double> number(const std::string& word, const char* what) {
  double v = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, v);
  // "inf" and "nan" parse but fail isfinite; "1e400" fails with out-of-range; a leading '+' or a
  // trailing space leaves ptr short of end.
  if (ec != std::errc() || ptr != end || !std::isfinite(v))
    return Error{std::string("expected a number for ") + what + ", got \"" + word + "\""};
  return v;
}

Result<int> integer(const std::string& word, const char* what) {
  int v = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, v);
  // "3.5" stops at the '.', so ptr != end and it is refused rather than truncated.
  if (ec != std::errc() || ptr != end)
    return Error{std::string("expected a whole number for ") + what + ", got \"" + word + "\""};
  return v;
}

std::vector<std::string> argumentWords(const char* arguments) {
  std::vector<std::string> out;
  std::istringstream in(arguments);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool argumentCountFits(const char* arguments, size_t given) {
  const std::vector<std::string> words = argumentWords(arguments);
  const auto optional =
      static_cast<size_t>(std::count_if(words.begin(), words.end(), [](const std::string& a) { return a[0] == '['; }));
  // For "X1 Y1 [STEPS]" there are 3 words and 1 optional one, so 2 or 3 arguments fit and 1 or 4
  // do not.
  return given <= words.size() && given + optional >= words.size();
}

}  // namespace lv::script_syntax
