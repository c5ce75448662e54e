#include "host/common/AppShutdown.h"

#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Window.h"

namespace lv {

void AppShutdown::takeDown(std::unique_ptr<HostedApp>& app) {
  RunLoop& loop = RunLoop::main();
  // A finger still down holds the view it went down on, and that view's
  // recognisers hold the finger: cancelled, the touch lets both go.
  if (app)
    if (const auto window = app->window()) window->cancelAllTouches();
  Animation::stopAll();
  loop.cancelAll();
  app.reset();
  loop.runDue();
  BackgroundQueue::global().waitUntilIdle();
  loop.runDue();
  Animation::stopAll();
  loop.cancelAll();
}

}  // namespace lv
