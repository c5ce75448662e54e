#include "host/common/AppShutdown.h"

#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/Animation.h"

namespace lv {

void AppShutdown::takeDown(std::unique_ptr<HostedApp>& app) {
  RunLoop& loop = RunLoop::main();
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
