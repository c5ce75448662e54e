#pragma once
// Where the home screen's three source buttons (camera, photo library, web) go:
// the normal row near the bottom-right corner and the intro row centred above the
// bottom, on a phone and on a pad. All layout numbers of the home screen live here.

#include "platform/geometry/Geometry.h"

namespace lv {

struct HomeButtonFrames {
  Rect camera;
  Rect gallery;
  Rect web;
};

class HomeButtonLayout {
 public:
  HomeButtonLayout() = delete;

  // The buttons' side: 100 on a pad, 60 on a phone.
  static double buttonSide(bool pad);

  // The normal row, with W × H the screen: x W − 280, W − 200, W − 120 and
  // y H − 120 on a pad; x W − 240, W − 160, W − 80 and y H − 80 on a phone.
  static HomeButtonFrames normalFrames(bool pad, Size screen);

  // The intro row: the photo library button centred on `centerX` (the centre of
  // the home screen's view), the camera and web buttons 185 (pad) or 100 (phone)
  // to its left and right. Top edge: H − 210 on a phone; on a pad H − 300 in a
  // landscape interface, H − 400 in a portrait one.
  static HomeButtonFrames introFrames(bool pad, Size screen, double centerX, bool landscape);

  // The buttons' top edge while the controls show: H − 120 on a pad, H − 80 on a
  // phone.
  static double shownButtonsY(bool pad, double screenHeight);
};

}  // namespace lv
