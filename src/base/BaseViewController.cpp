/*
 * Gives every full screen the shared dark grey background once its view has loaded, after the base
 * setup.
 */
#include "base/BaseViewController.h"

namespace lv {

Color BaseViewController::backgroundColor() { return Color(46 / 255.0, 46 / 255.0, 46 / 255.0, 1); }

void BaseViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  view()->setBackgroundColor(backgroundColor());
}

}  // namespace lv
