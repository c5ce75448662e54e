#pragma once
// One reset for the app's process-wide state, so each test starts as a new
// process of the app would.
//
// freshApp(device) puts back, in this order: the work still queued in the
// background (finished first, against the state it was queued for), the screen
// (windows, presented screens, the keyboard), the clock (a new virtual run loop
// with nothing queued), the device (its profile, portrait), the editor's shared
// model and its saved undo pictures (sized for that device), the home screen's
// remembered scroll state, the review prompt's record folder and clock, the
// desktop launcher's backend and the camera source (none).
//
// Left as they are, because they hold no state a test can see: the artwork
// and font caches, the image codec's set-up, the notification centre (each
// observer removes itself) and the random source (a test that needs repeatable
// values seeds it). Folders a test points the app at (preferences, library,
// cache, share) are set by the test or its host after this call.
//
// Call it after making a HeadlessHost (whose constructor sets the phone) and
// before launching, or at the start of a test that builds views directly.

#include <string>

namespace lv::test {

void freshApp(const std::string& device = "phone");

}  // namespace lv::test
