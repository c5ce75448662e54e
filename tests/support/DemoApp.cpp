/*
 * Builds the demo screen and keeps the counters and scale that tests read back. launch makes a
 * window the size of the device screen with a dark root view that resizes with it. It then adds
 * four tagged views, each driven by its own gesture recognizer or touch handling, and the handlers
 * write into this object's fields. openPictureFile adds a decoded picture to that root view, so
 * launch must run first.
 */
#include "support/DemoApp.h"

#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/TextLayout.h"
#include "platform/runtime/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace lv::test {

DemoTextBox::DemoTextBox(const Rect& frame) : View(frame) {
  setBackgroundColor(Color(1, 1, 1, 1));
  setBorderWidth(1);
  setBorderColor(Color(0.5, 0.5, 0.5, 1));
  setAccessibilityLabel("Text Box");
}

void DemoTextBox::insertText(const std::string& text) {
  text_ += text;
  setNeedsDisplay();
}

void DemoTextBox::deleteBackward() {
  // Remove one whole UTF-8 character.
  while (!text_.empty()) {
    const unsigned char c = static_cast<unsigned char>(text_.back());
    text_.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
  setNeedsDisplay();
}

void DemoTextBox::draw(GraphicsContext& gc, const Rect&) {
  drawText(gc, text_, Font::systemFont(16), Color(0, 0, 0, 1), bounds().inset(6, 6));
}

// Any touch that ends on the box makes it first responder, which routes keyboard input to
// insertText and deleteBackward.
void DemoTextBox::touchesEnded(const TouchSet&, const TouchEvent&) { becomeFirstResponder(); }

void DemoApp::launch() {
  const Rect screen = Device::current().screenBounds();
  window_ = Window::create(screen);
  auto root = View::create(screen);
  root->setBackgroundColor(Color(46 / 255.0, 46 / 255.0, 46 / 255.0, 1));
  root->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  window_->setRootView(root);

  square_ = View::create(Rect(40, 100, 80, 80));
  square_->setTag(kSquare);
  square_->setBackgroundColor(Color(0.9, 0.3, 0.2, 1));
  square_->setAccessibilityLabel("Square");
  // The handler moves the square by the translation since its last call, measured in the
  // superview, the same space center is in.
  square_->addGestureRecognizer(std::make_shared<PanGestureRecognizer>([this](GestureRecognizer& g) {
    auto& pan = static_cast<PanGestureRecognizer&>(g);
    const Point t = pan.translationInView(square_->superview());
    square_->setCenter(square_->center() + t);
    // Resetting to zero keeps each call incremental; without it the whole translation so far would
    // be added again on every call.
    pan.setTranslation({0, 0}, square_->superview());
  }));
  root->addSubview(square_);

  tile_ = View::create(Rect(200, 100, 120, 120));
  tile_->setTag(kTile);
  tile_->setBackgroundColor(Color(0.2, 0.5, 0.9, 1));
  tile_->setCornerRadius(12);
  // A pinch needs two touches on the tile.
  tile_->setMultipleTouchEnabled(true);
  tile_->addGestureRecognizer(std::make_shared<PinchGestureRecognizer>([this](GestureRecognizer& g) {
    auto& pinch = static_cast<PinchGestureRecognizer&>(g);
    // The scale is multiplied in and then reset to 1, so each call carries only the change since
    // the previous one. Calls reporting 1.2 and then 1.1 take tileScale_ from 1.0 to 1.2 to 1.32.
    tileScale_ *= pinch.scale();
    pinch.setScale(1);
    tile_->setTransform(AffineTransform::makeScale(tileScale_, tileScale_));
  }));
  root->addSubview(tile_);

  counter_ = View::create(Rect(40, 300, 120, 60));
  counter_->setTag(kCounter);
  counter_->setBackgroundColor(Color(0.3, 0.8, 0.4, 1));
  counter_->setAccessibilityLabel("Counter");
  auto single = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { ++taps_; });
  auto twice = std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { ++doubleTaps_; });
  twice->setNumberOfTapsRequired(2);
  // The single tap waits for the double tap to fail. A double tap then counts only doubleTaps_,
  // and a single tap counts taps_ only once the double tap has given up.
  single->requireGestureRecognizerToFail(twice);
  counter_->addGestureRecognizer(single);
  counter_->addGestureRecognizer(twice);
  root->addSubview(counter_);

  textBox_ = std::make_shared<DemoTextBox>(Rect(40, 420, 295, 44));
  textBox_->setTag(kTextBox);
  root->addSubview(textBox_);
}

// A decoding failure is returned as the codec gave it. On success the picture is fitted, keeping
// its aspect, into a 120 by 90 frame at (200, 300). window_ must already be set by launch.
Status DemoApp::openPictureFile(const std::filesystem::path& file) {
  auto image = ImageCodec::loadFile(file.string());
  if (!image) return image.error();
  auto view = std::make_shared<ImageView>(*image);
  view->setFrame(Rect(200, 300, 120, 90));
  view->setContentMode(ContentMode::ScaleAspectFit);
  window_->rootView()->addSubview(view);
  return ok();
}

}  // namespace lv::test
