#pragma once
// Where the web capture screen's views go, on any device and in either
// orientation: the address field in a bar under the status bar, the page filling
// the middle, the tool bar at the bottom (above the home indicator's inset), the
// loading indicator centred over the page. All layout numbers of the screen live
// here.

#include "platform/geometry/Geometry.h"

namespace lv {

struct WebViewFrames {
  // The dark bar behind the address field, from the screen's top edge.
  Rect addressBar;
  Rect addressField;
  Rect webView;
  Rect toolbar;
  // The loading indicator's centre.
  Point indicatorCenter;
};

class WebViewLayout {
 public:
  WebViewLayout() = delete;

  static constexpr double kBarHeight = 44;
  static constexpr double kFieldHeight = 30;
  static constexpr double kFieldMargin = 8;

  // For a screen of `screen` points with the window's safe-area insets: the
  // status bar is the top inset, at least 20 points.
  static WebViewFrames frames(Size screen, const EdgeInsets& safeArea);
};

}  // namespace lv
