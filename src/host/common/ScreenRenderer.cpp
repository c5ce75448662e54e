#include "host/common/ScreenRenderer.h"

#include "host/common/KeyboardPanel.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/Device.h"
#include "platform/ui/Window.h"

namespace lv {

Image ScreenRenderer::render(Window* window, const KeyboardPanel* panel, double scale) {
  if (!window) return {};
  ImageContext ctx(Device::current().screenBounds().size, scale);
  if (!ctx.isValid()) return {};
  window->render(ctx.context());
  if (panel) panel->draw(ctx.context());
  return ctx.takeImage();
}

}  // namespace lv
