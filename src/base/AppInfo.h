#pragma once
// Facts about the app itself that several screens show or compare.

#include <string>

namespace lv {

// The bundle version ("2.4"), set once by the build.
std::string appBundleVersion();

}  // namespace lv
