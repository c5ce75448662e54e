#pragma once
// The Lorvane app as the hosts run it.

#include <memory>

#include "host/common/HostedApp.h"

namespace lv {

std::unique_ptr<HostedApp> createLorvaneApp();

// Work of the app's start that needs neither the window nor the main thread:
// the fonts' configuration and the artwork of the first screen, rendered into
// the process-wide caches. A host runs it on a second thread while it sets up
// its window, and waits for it before it launches the app. The device and the
// preferences folder must be set first.
void warmUpLorvaneApp();

}  // namespace lv
