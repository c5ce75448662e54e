/*
 * Writes one line to standard error; the %.*s precision bounds `what`, which need not end in a
 * null.
 */
#include "platform/core/Result.h"

#include <cstdio>

namespace lv {

void logError(std::string_view what, const Error& error) {
  std::fprintf(stderr, "lorvane: %.*s: %s\n", static_cast<int>(what.size()), what.data(), error.reason.c_str());
}

}  // namespace lv
