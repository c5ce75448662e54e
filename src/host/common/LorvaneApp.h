#pragma once
// The Lorvane app as the hosts run it.

#include <filesystem>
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

// Starts decoding a picture file the editor is to open, on the background
// queue, before the window exists: the host calls it as soon as it knows the
// desktop window's first size (the device's screen size set to it), and later
// hands the same file to HostedApp::openPictureFile, which takes what has been
// decoded meanwhile.
void decodePictureFileEarly(const std::filesystem::path& file);

}  // namespace lv
