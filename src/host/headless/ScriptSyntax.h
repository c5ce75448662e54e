#pragma once
// The words of the script language: a line split into words (quoted texts with
// \" and \\ are one word, `#` starts a comment), numbers in arguments, and the
// argument counts a command's usage allows. No app behind it, so it can be
// checked on any text.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace lv::script_syntax {

// Splits a line into words; quoted strings ("...", with \" and \\) are one word.
Result<std::vector<std::string>> splitWords(const std::string& line);

// `text` as one word that splitWords reads back as `text`: quoted, with the quote
// and the backslash escaped.
std::string quote(const std::string& text);

// A finite number, or an error naming the argument (`what`).
Result<double> number(const std::string& word, const char* what);
// A whole number that fits an int, or an error naming the argument.
Result<int> integer(const std::string& word, const char* what);

// The words of a usage's arguments ("X1 Y1 [STEPS]"), brackets kept.
std::vector<std::string> argumentWords(const char* arguments);
// Whether `given` arguments fit the usage: every plain argument there, optional
// ones (in brackets) as many as wanted up to all.
bool argumentCountFits(const char* arguments, size_t given);

}  // namespace lv::script_syntax
