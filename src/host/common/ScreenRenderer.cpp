#include "host/common/ScreenRenderer.h"

#include <algorithm>

#include "host/common/KeyboardPanel.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/Device.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlStyle.h"
#include "platform/ui/Window.h"

namespace lv {

namespace {

// The status bar's network activity indicator: a small still wheel at the left
// end of the status bar, over whatever the screen draws there.
void drawNetworkActivity(GraphicsContext& gc) {
  auto wheel = ActivityIndicator::create();
  wheel->setHidesWhenStopped(false);
  wheel->setColor(Color::whiteColor());
  constexpr double kSide = 12;
  const double statusBar = std::max(ControlStyle::kStatusBarHeight, Device::current().safeAreaInsets().top);
  wheel->setFrame({8, (statusBar - kSide) / 2, kSide, kSide});
  GraphicsStateGuard guard(gc);
  gc.translate(wheel->frame().x(), wheel->frame().y());
  wheel->renderInContext(gc);
}

}  // namespace

Image ScreenRenderer::render(Window* window, const KeyboardPanel* panel, double scale) {
  if (!window) return {};
  ImageContext ctx(Device::current().screenBounds().size, scale);
  if (!ctx.isValid()) return {};
  window->render(ctx.context());
  if (Application::shared().isNetworkActivityIndicatorVisible()) drawNetworkActivity(ctx.context());
  if (panel) panel->draw(ctx.context());
  return ctx.takeImage();
}

}  // namespace lv
