#include "host/desktop/RunLoopSource.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/runtime/ScheduledRunLoop.h"

namespace lv {

struct RunLoopSource::Source {
  GSource base;
  RunLoopSource* owner;
};

RunLoopSource::RunLoopSource(ScheduledRunLoop& loop, GMainContext* context, std::function<void()> afterRun)
    : loop_(loop), context_(context ? context : g_main_context_default()), afterRun_(std::move(afterRun)) {
  static GSourceFuncs funcs = {
      &RunLoopSource::prepare, &RunLoopSource::check, &RunLoopSource::dispatch, nullptr, nullptr, nullptr};
  source_ = GSourcePtr::adopt(g_source_new(&funcs, sizeof(Source)));
  reinterpret_cast<Source*>(source_.get())->owner = this;
  g_source_set_name(source_.get(), "lorvane main queue");
  // Below GTK's redraw priority: input and drawing first, then queued work.
  g_source_set_priority(source_.get(), G_PRIORITY_DEFAULT);
  g_source_attach(source_.get(), context_);
  // g_main_context_wakeup is safe from any thread; it makes the context poll
  // again, which asks prepare() for the new timeout.
  // The handler holds its own reference: a thread may still call a copy of it
  // after this object has gone.
  loop_.setWakeUpHandler([ctx = GMainContextPtr::retain(context_)] { g_main_context_wakeup(ctx.get()); });
}

RunLoopSource::~RunLoopSource() {
  loop_.setWakeUpHandler({});
  g_source_destroy(source_.get());  // detaches it; the holder drops the last reference
}

int RunLoopSource::millisecondsUntilDue() const {
  const double due = loop_.nextDueTime();
  if (due < 0) return -1;
  const double wait = due - loop_.now();
  if (wait <= 0) return 0;
  // Rounded up: waking a little early would only spin once more.
  return static_cast<int>(std::min(std::ceil(wait * 1000.0), 24.0 * 3600 * 1000));
}

gboolean RunLoopSource::prepare(GSource* source, gint* timeout) {
  const int ms = reinterpret_cast<Source*>(source)->owner->millisecondsUntilDue();
  *timeout = ms;
  return ms == 0;
}

gboolean RunLoopSource::check(GSource* source) {
  return reinterpret_cast<Source*>(source)->owner->millisecondsUntilDue() == 0;
}

gboolean RunLoopSource::dispatch(GSource* source, GSourceFunc, gpointer) {
  RunLoopSource* self = reinterpret_cast<Source*>(source)->owner;
  if (self->loop_.runDue() > 0 && self->afterRun_) self->afterRun_();
  return G_SOURCE_CONTINUE;
}

}  // namespace lv
