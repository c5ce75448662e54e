#pragma once
// Checks a screen's layout as a user would see it: every visible view (as far as
// the views that clip it let it show) lies inside the screen, no visible
// control lies over the middle of another beside it in the same view, and every
// visible text fits its label or button (a longer translation must not be cut
// short). Each finds its faults as one
// line each ("" when the layout is whole), naming the view by its kinds from the
// window down, its label and its frame on the screen.

#include <string>

namespace lv {
class Window;
}

namespace lv::test {

std::string offScreenViews(Window& window);
std::string overlappingControls(Window& window);
std::string cutTexts(Window& window);
// All of the above.
std::string layoutFaults(Window& window);

}  // namespace lv::test
