/*
 * Runs the web engine test at most once per process and hands its outcome to every caller.
 * whenKnown() queues callbacks in a process-wide ProbeState and starts one child, which is this
 * same executable with kChildVariable set; the child's error output goes to a temporary log. A
 * timer on the parent's side forces the child to exit after kTimeLimitSeconds. When the child
 * ends, childEnded() turns the timeout, the exit status or the last useful log line into an
 * Outcome, and finish() stores it and calls the queued callbacks. In the child, a constructor
 * function runs runChild() before main() and exits with its status.
 */
#include "host/desktop/WebEngineProbe.h"

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "host/desktop/WebKitLibrary.h"
#include "platform/runtime/GLibHandles.h"

namespace lv {

namespace {

// The child: started with kChildVariable set, it probes and ends before the
// program's own main() runs.
__attribute__((constructor)) void runProbeChildIfAsked() {
  const char* asked = std::getenv(WebEngineProbe::kChildVariable);
  // Only the exact value "1" makes this process the child; any other value lets the program start
  // normally.
  if (!asked || std::strcmp(asked, "1") != 0) return;
  const int status = WebEngineProbe::runChild();
  std::fflush(stderr);
  // _exit skips static destructors and atexit handlers, which is why standard error is flushed by
  // hand first.
  _exit(status);
}

struct ProbeState {
  std::optional<WebEngineProbe::Outcome> outcome;
  std::vector<std::function<void(const WebEngineProbe::Outcome&)>> waiting;
  // While running is set, a further whenKnown() joins the queue instead of starting a second
  // child.
  bool running = false;
};

ProbeState& state() {
  static ProbeState s;
  return s;
}

// One run of the child, from its start to its end.
struct Run {
  GObjectPtr<GSubprocess> process;
  std::string logPath;
  SourceId timer;
  bool timedOut = false;
};

std::string readAndRemove(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::remove(path.c_str());
  return text.str();
}

void finish(WebEngineProbe::Outcome outcome) {
  ProbeState& s = state();
  s.running = false;
  s.outcome = std::move(outcome);
  // The queue is moved out first. A callback that calls whenKnown() then finds the outcome set and
  // is answered at once, rather than being added to the list that is being walked.
  auto waiting = std::move(s.waiting);
  s.waiting.clear();
  for (auto& done : waiting) done(*s.outcome);
}

void childEnded(GObject* source, GAsyncResult* result, gpointer data) {
  // start() released the Run to this callback, so owning it here frees it however the function
  // ends.
  std::unique_ptr<Run> run(static_cast<Run*>(data));
  run->timer.reset();
  // How the child ended is read from the process below; a failed wait adds nothing.
  GError* rawError = nullptr;
  g_subprocess_wait_finish(G_SUBPROCESS(source), result, &rawError);
  const GErrorPtr waitError(rawError);
  const std::string log = readAndRemove(run->logPath);

  WebEngineProbe::Outcome outcome;
  GSubprocess* p = run->process.get();
  // The timeout is checked first, because the forced exit would otherwise read as a death by
  // signal.
  if (run->timedOut) {
    outcome.reason = "the web engine did not load an empty page within " +
                     std::to_string(WebEngineProbe::kTimeLimitSeconds) + " seconds";
  } else if (g_subprocess_get_if_exited(p) && g_subprocess_get_exit_status(p) == 0) {
    outcome.usable = true;
  } else {
    // A failed child is described by its own last error line when it wrote one, otherwise by its
    // signal or its exit status.
    std::string reason = WebEngineProbe::reasonFromLog(log);
    if (reason.empty())
      reason = g_subprocess_get_if_signaled(p)
                   ? "the web engine stopped with signal " + std::to_string(g_subprocess_get_term_sig(p))
                   : "the web engine ended with status " + std::to_string(g_subprocess_get_exit_status(p));
    outcome.reason = reason;
  }
  finish(std::move(outcome));
}

gboolean timeLimitPassed(gpointer data) {
  auto* run = static_cast<Run*>(data);
  // Returning G_SOURCE_REMOVE ends this timer, so the handle only forgets its id.
  run->timer.forget();
  run->timedOut = true;
  g_subprocess_force_exit(run->process.get());
  return G_SOURCE_REMOVE;
}

void start() {
  state().running = true;
  auto run = std::make_unique<Run>();
  char* rawLogPath = nullptr;
  const int fd = g_file_open_tmp("lorvane-web-probe-XXXXXX.log", &rawLogPath, nullptr);
  const GCharPtr logPath(rawLogPath);
  // Only the path is needed, since the launcher opens it again for the child's error output.
  // Without a log file, the child's error output stays the parent's, and the reason comes only
  // from the exit status.
  if (fd >= 0) close(fd);
  run->logPath = logPath ? logPath.get() : "";

  auto launcher = GObjectPtr<GSubprocessLauncher>::adopt(g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDOUT_SILENCE));
  g_subprocess_launcher_setenv(launcher.get(), WebEngineProbe::kChildVariable, "1", TRUE);
  if (!run->logPath.empty()) g_subprocess_launcher_set_stderr_file_path(launcher.get(), run->logPath.c_str());
  GError* rawError = nullptr;
  // This very program: its probe side runs before its main().
  const char* argv[] = {"/proc/self/exe", nullptr};
  run->process = GObjectPtr<GSubprocess>::adopt(g_subprocess_launcher_spawnv(launcher.get(), argv, &rawError));
  const GErrorPtr error(rawError);
  if (!run->process) {
    WebEngineProbe::Outcome outcome;
    outcome.reason = std::string("the web engine's test process could not start: ") +
                     (error && error->message ? error->message : "unknown error");
    if (!run->logPath.empty()) std::remove(run->logPath.c_str());
    finish(std::move(outcome));
    return;
  }
  // The timer and the wait share the same Run. release() passes its ownership to childEnded.
  run->timer = SourceId(g_timeout_add_seconds(WebEngineProbe::kTimeLimitSeconds, &timeLimitPassed, run.get()));
  GSubprocess* process = run->process.get();
  g_subprocess_wait_async(process, nullptr, &childEnded, run.release());
}

// ---- The child ----

void childLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer loop) {
  if (event == WEBKIT_LOAD_FINISHED) g_main_loop_quit(static_cast<GMainLoop*>(loop));
}

gboolean childLoadFailed(WebKitWebView*, WebKitLoadEvent, const char*, GError* error, gpointer) {
  std::fprintf(stderr, "ERROR: the empty page did not load: %s\n", error && error->message ? error->message : "?");
  std::fflush(stderr);
  // Each failure in the child exits with its own status: 3 with no display, 6 with no web library,
  // 4 on a failed load, 5 on time out. The parent still prefers the logged line.
  _exit(4);
}

gboolean childTimeLimit(gpointer) {
  std::fprintf(stderr, "ERROR: the empty page did not load in time\n");
  std::fflush(stderr);
  // The child's own limit equals the parent's, so a child that hangs in its loop still reports the
  // reason itself.
  _exit(5);
}

}  // namespace

void WebEngineProbe::whenKnown(std::function<void(const Outcome&)> done) {
  ProbeState& s = state();
  if (s.outcome) {
    done(*s.outcome);
    return;
  }
  s.waiting.push_back(std::move(done));
  // Only a call that finds no probe running starts a child.
  if (!s.running) start();
}

const WebEngineProbe::Outcome* WebEngineProbe::known() {
  const ProbeState& s = state();
  // Once set, the outcome is never replaced, because a child starts only while none is known; so
  // the pointer stays valid.
  return s.outcome ? &*s.outcome : nullptr;
}

int WebEngineProbe::runChild() {
  if (!gtk_init_check()) {
    std::fprintf(stderr, "ERROR: there is no display to show web pages on\n");
    return 3;
  }
  const WebKitLibrary* wk = WebKitLibrary::get();
  if (!wk) {
    std::fprintf(stderr, "ERROR: %s\n", WebKitLibrary::reason().c_str());
    return 6;
  }
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  GtkWidget* web = wk->webViewNew();
  // The view is never put into a window, so the sink takes its floating reference and keeps it
  // alive.
  g_object_ref_sink(web);
  g_signal_connect(web, "load-changed", G_CALLBACK(&childLoadChanged), loop);
  g_signal_connect(web, "load-failed", G_CALLBACK(&childLoadFailed), nullptr);
  g_timeout_add_seconds(kTimeLimitSeconds, &childTimeLimit, nullptr);
  wk->loadHtml(WebKitLibrary::asWebView(web), "<!doctype html><title>probe</title>", "about:blank");
  // The loop returns only on WEBKIT_LOAD_FINISHED. A failed load and the time limit leave through
  // _exit instead.
  g_main_loop_run(loop);
  // The process ends right after this: no tidying up.
  return 0;
}

std::string WebEngineProbe::reasonFromLog(const std::string& log) {
  std::istringstream in(log);
  std::string last, lastError;
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    // GLib's messages: "** (process:12): ERROR **: 18:54:20.371: what happened".
    if (const auto mark = line.find("**: "); mark != std::string::npos) {
      std::string rest = line.substr(mark + 4);
      // This detects a leading timestamp. In "18:54:20.371: what happened" there is a ':' at
      // positions 2 and 5, so only the text after the first ": " is kept, which is "what
      // happened".
      const bool timed = rest.size() > 14 && rest[2] == ':' && rest[5] == ':' && rest.find(": ") != std::string::npos;
      if (timed) rest = rest.substr(rest.find(": ") + 2);
      // A GLib line counts as an error when ERROR or CRITICAL appears anywhere in it; other
      // messages update only last.
      if (line.find("ERROR") != std::string::npos || line.find("CRITICAL") != std::string::npos) lastError = rest;
      last = rest;
      continue;
    }
    // Lines the child writes itself start with "ERROR: ", and that prefix is cut off.
    if (line.rfind("ERROR: ", 0) == 0) {
      lastError = line.substr(7);
      last = lastError;
      continue;
    }
    last = line;
  }
  // The last error wins over the last line of any kind. An empty log gives an empty reason, which
  // childEnded replaces with the status.
  return lastError.empty() ? last : lastError;
}

}  // namespace lv
