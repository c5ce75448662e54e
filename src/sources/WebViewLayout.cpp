/*
 * Computes every view frame of the web capture screen from the screen size and the safe-area
 * insets.
 */
#include "sources/WebViewLayout.h"

#include <algorithm>

namespace lv {

WebViewFrames WebViewLayout::frames(Size screen, const EdgeInsets& safeArea) {
  constexpr double kStatusBar = 20;
  // For example, a 375 × 812 screen with insets 44 top and 34 bottom gives an address bar 88 high,
  // a field at y 51, a tool bar at y 734 and a web view 646 high.
  const double top = std::max(kStatusBar, safeArea.top);
  const double w = screen.width;
  const double h = screen.height;
  WebViewFrames f;
  f.addressBar = {0, 0, w, top + kBarHeight};
  f.addressField = {safeArea.left + kFieldMargin, top + (kBarHeight - kFieldHeight) / 2,
                    std::max(0.0, w - safeArea.left - safeArea.right - 2 * kFieldMargin), kFieldHeight};
  const double toolbarY = h - safeArea.bottom - kBarHeight;
  f.toolbar = {safeArea.left, toolbarY, std::max(0.0, w - safeArea.left - safeArea.right), kBarHeight};
  f.webView = {0, f.addressBar.maxY(), w, std::max(0.0, toolbarY - f.addressBar.maxY())};
  f.indicatorCenter = f.webView.center();
  return f;
}

}  // namespace lv
