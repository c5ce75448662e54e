#pragma once
// The Lorvane app as the hosts run it.

#include <memory>

#include "host/common/HostedApp.h"

namespace lv {

std::unique_ptr<HostedApp> createLorvaneApp();

}  // namespace lv
