#pragma once
// What receives the picture the web capture screen took of a page.

#include "platform/graphics/Image.h"

namespace lv {

class WebViewController;

class ScreenshotDelegate {
 public:
  virtual ~ScreenshotDelegate() = default;
  // After a successful capture: the visible part of the page at the screen's
  // scale, orientation code 0.
  virtual void getScreenshotOfWebviewWithImage(WebViewController& sender, const Image& image) = 0;
};

}  // namespace lv
