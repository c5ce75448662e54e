/*
 * Builds on DemoApp. launch first runs the demo's own launch, then moves the tile and the counter
 * and adds the text field. Only if setWebPage named a page before launch does it also add a web
 * view, with this object as its navigation delegate. Each finished or failed load becomes a text
 * line passed to the report callback.
 */
#include "e2e/desktop/E2eDemoApp.h"

#include <sstream>

#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/Device.h"
#include "platform/ui/Window.h"
#include "support/PixelAssert.h"

namespace lv::test {

void E2eDemoApp::setWebPage(std::string url, std::function<void(const std::string&)> report) {
  webPage_ = std::move(url);
  report_ = std::move(report);
}

// Null before there is a window; otherwise the view tagged kTile, if there is one.
View* E2eDemoApp::tile() const { return window() ? window()->viewWithTag(kTile) : nullptr; }

void E2eDemoApp::launch() {
  DemoApp::launch();
  const Rect screen = Device::current().screenBounds();
  if (View* t = tile()) t->setCenter(screen.center());
  if (View* counter = window()->viewWithTag(kCounter)) counter->setFrame(Rect(215, 100, 120, 60));
  field_ = TextField::create(kFieldFrame);
  field_->setTag(kField);
  field_->setBorderStyle(TextBorderStyle::RoundedRect);
  field_->setPlaceholder("Field");
  window()->rootView()->addSubview(field_);
  // With no page, no web view is made, so webView() stays null.
  if (webPage_.empty()) return;
  web_ = WebView::create(kWebFrame);
  web_->setNavigationDelegate(this);
  window()->rootView()->addSubview(web_);
  web_->loadUrl(webPage_);
}

// The size comes from decoding the file a second time. If that decode fails, opened() keeps its
// earlier value even though the picture is shown.
Status E2eDemoApp::openPictureFile(const std::filesystem::path& file) {
  Status shown = DemoApp::openPictureFile(file);
  if (!shown) return shown;
  if (auto image = ImageCodec::loadFile(file.string())) {
    std::ostringstream os;
    os << image->size().width << "x" << image->size().height;
    opened_ = os.str();
  }
  return shown;
}

void E2eDemoApp::webViewDidFinishNavigation(WebView& webView) {
  if (report_) report_("web finished " + webView.url());
  // The callback holds its own copy of report_. It reads the pixel at half the snapshot's pixel
  // size, for example (150, 75) for a 300 x 150 snapshot.
  webView.takeSnapshot([report = report_](Result<Image> shot) {
    if (!report) return;
    if (!shot) return report("web snapshot failed: " + shot.reason());
    const Image& image = *shot;
    const Rgba centre = shownPixelAt(image, image.pixelWidth() / 2, image.pixelHeight() / 2);
    std::ostringstream os;
    os << "web snapshot " << image.pixelWidth() << "x" << image.pixelHeight() << " scale " << image.scale()
       << " centre " << centre.r << "," << centre.g << "," << centre.b;
    report(os.str());
  });
}

void E2eDemoApp::webViewDidFailNavigation(WebView&, const WebLoadError& error) {
  // The error code is written as its integer value, followed by the reason text.
  if (report_) report_("web failed " + std::to_string(static_cast<int>(error.code)) + " " + error.reason);
}

}  // namespace lv::test
