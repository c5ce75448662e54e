#pragma once
// Numeric comparison of version strings: runs of digits compare by their value,
// other characters one by one, so "2.10" is higher than "2.9".

#include <string_view>

namespace lv {

// Negative when a < b, zero when equal, positive when a > b.
int compareVersions(std::string_view a, std::string_view b);

}  // namespace lv
