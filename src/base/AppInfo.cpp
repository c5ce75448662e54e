/*
 * Returns the app's version string, taken from the build's LV_VERSION.
 */
#include "base/AppInfo.h"

namespace lv {

std::string appBundleVersion() { return LV_VERSION; }

}  // namespace lv
