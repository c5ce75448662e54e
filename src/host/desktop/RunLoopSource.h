#pragma once
// Drives the app's main run loop (the real clock) from a GLib main context: a
// GLib source whose poll timeout is the time until the loop's next block is due,
// so an idle app sleeps in poll and uses no CPU. A block queued from another
// thread wakes the context through the run loop's wake-up handler, and the
// source then recomputes its timeout.
//
// After each turn that ran blocks, `afterRun` is called (the host redraws what
// changed).

#include <glib.h>

#include <functional>

#include "platform/runtime/GLibHandles.h"

namespace lv {

class ScheduledRunLoop;

class RunLoopSource {
 public:
  // Attaches to `context` (the default context when null). `loop` must outlive
  // this object.
  RunLoopSource(ScheduledRunLoop& loop, GMainContext* context, std::function<void()> afterRun);
  ~RunLoopSource();
  RunLoopSource(const RunLoopSource&) = delete;
  RunLoopSource& operator=(const RunLoopSource&) = delete;

  ScheduledRunLoop& loop() const { return loop_; }

 private:
  struct Source;
  static gboolean prepare(GSource* source, gint* timeout);
  static gboolean check(GSource* source);
  static gboolean dispatch(GSource* source, GSourceFunc, gpointer);
  // Milliseconds until the next block is due: 0 when one is due, -1 when none waits.
  int millisecondsUntilDue() const;

  ScheduledRunLoop& loop_;
  GMainContext* context_;
  std::function<void()> afterRun_;
  GSourcePtr source_;
};

}  // namespace lv
