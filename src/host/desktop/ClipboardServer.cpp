/*
 * handOver encodes the image as PNG, starts this program again with --serve-clipboard, writes the
 * PNG to the child's stdin, and waits for one line on the child's stdout. Only "ready\n" counts as
 * success; on anything else, the child is ended. serve() is the child's side. It reads stdin to
 * end of file, starts GTK, puts the picture on the display's clipboard and checks that it owns it.
 * It then says ready, points its standard streams at /dev/null and runs a main loop until another
 * owner takes the clipboard or the display closes.
 */
#include "host/desktop/ClipboardServer.h"

#include <fcntl.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "host/desktop/WriteAll.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/GLibHandles.h"

namespace lv {

namespace {

constexpr const char* kReady = "ready\n";

void say(const std::string& text) {
  (void)writeAll(STDOUT_FILENO, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// What the child said before it detached, read until end of file or 10 seconds.
std::string readAnswer(int fd) {
  std::string answer;
  char chunk[512];
  // This gives up to 100 silent polls of 100 ms, about 10 s. It stops at the first newline, at end
  // of file or on a read error.
  for (int waited = 0; waited < 100 && answer.find('\n') == std::string::npos;) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, 100);
    // An interrupted poll is retried without counting toward the wait.
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      ++waited;
      continue;
    }
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    answer.append(chunk, static_cast<size_t>(n));
  }
  return answer;
}

void clipboardChanged(GdkClipboard* clipboard, gpointer data) {
  // The signal also fires when this process sets the clipboard itself; the loop quits only once
  // ownership is lost.
  if (!gdk_clipboard_is_local(clipboard)) g_main_loop_quit(static_cast<GMainLoop*>(data));
}

void displayClosed(GdkDisplay*, gboolean, gpointer data) { g_main_loop_quit(static_cast<GMainLoop*>(data)); }

}  // namespace

Status ClipboardServer::handOver(const Image& image) {
  const Result<std::vector<uint8_t>> png = ImageCodec::encodePng(image);
  if (!png) return png.error();
  // picture feeds the child's stdin and answer carries its stdout. O_CLOEXEC keeps other spawned
  // processes from inheriting them, and dup2 in the child clears that flag on the copies.
  int picture[2], answer[2];
  if (::pipe2(picture, O_CLOEXEC) != 0) return Error{std::string("no pipe: ") + std::strerror(errno)};
  if (::pipe2(answer, O_CLOEXEC) != 0) {
    ::close(picture[0]);
    ::close(picture[1]);
    return Error{std::string("no pipe: ") + std::strerror(errno)};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    // Only what is safe between fork and exec: the child is this program again.
    ::dup2(picture[0], STDIN_FILENO);
    ::dup2(answer[1], STDOUT_FILENO);
    ::setsid();
    // Nothing else of ours stays open in it (a pipe held would keep a reader waiting).
    ::close_range(3, ~0U, 0);
    char name[] = "lorvane";
    char serve[] = "--serve-clipboard";
    char* argv[] = {name, serve, nullptr};
    ::execv("/proc/self/exe", argv);
    ::_exit(127);
  }
  ::close(picture[0]);
  ::close(answer[1]);
  // The child's ends are closed before the fork result is checked, so both paths release them.
  if (child < 0) {
    ::close(picture[1]);
    ::close(answer[0]);
    return Error{std::string("cannot start the clipboard's process: ") + std::strerror(errno)};
  }
  // With SIGPIPE ignored, a child that exits early makes writeAll fail with an error instead of
  // ending this process. The previous handler is put back right after.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  const Status sent = writeAll(picture[1], png->data(), png->size());
  ::sigaction(SIGPIPE, &previous, nullptr);
  ::close(picture[1]);
  // The write end was closed first, so the child sees end of file and can stop reading.
  const std::string said = readAnswer(answer[0]);
  ::close(answer[0]);
  if (said == kReady) return ok();
  // It failed or hangs: it is ours to end.
  ::kill(child, SIGTERM);
  ::waitpid(child, nullptr, 0);
  // A failed write is reported in preference to whatever the child said.
  if (!sent) return Error{"the clipboard's process did not take the picture: " + sent.reason()};
  // For example, "no display\n" becomes "the clipboard's process cannot serve the picture: no
  // display".
  std::string reason = said.empty() ? std::string("it did not answer") : said;
  while (!reason.empty() && reason.back() == '\n') reason.pop_back();
  return Error{"the clipboard's process cannot serve the picture: " + reason};
}

int ClipboardServer::serve() {
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      say(std::string("cannot read the picture: ") + std::strerror(errno) + "\n");
      return 1;
    }
    // End of file means the caller closed its end, and the whole picture has arrived.
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (!gtk_init_check()) {
    say("no display\n");
    return 1;
  }
  const auto data = GBytesPtr::adopt(g_bytes_new(bytes.data(), bytes.size()));
  GError* rawError = nullptr;
  const auto texture = GObjectPtr<GdkTexture>::adopt(gdk_texture_new_from_bytes(data.get(), &rawError));
  const GErrorPtr error(rawError);
  if (!texture) {
    say(std::string("not a picture: ") + (error ? error->message : "unknown error") + "\n");
    return 1;
  }
  GdkDisplay* display = gdk_display_get_default();
  GdkClipboard* clipboard = gdk_display_get_clipboard(display);
  gdk_clipboard_set_texture(clipboard, texture.get());
  // The sync makes the ownership claim reach the display server before it is checked.
  gdk_display_sync(display);
  if (!gdk_clipboard_is_local(clipboard)) {
    say("the clipboard was not given to us\n");
    return 1;
  }
  const auto loop = GMainLoopPtr::adopt(g_main_loop_new(nullptr, FALSE));
  g_signal_connect(clipboard, "changed", G_CALLBACK(&clipboardChanged), loop.get());
  g_signal_connect(display, "closed", G_CALLBACK(&displayClosed), loop.get());
  // This is said before stdout is redirected, so the line still reaches the caller's pipe.
  say(kReady);
  // Detached from here on: holding the caller's pipes open would keep a
  // pipeline that reads them from ending.
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  // If /dev/null cannot be opened, the caller's pipes stay attached.
  if (null >= 0) {
    ::dup2(null, STDIN_FILENO);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::close(null);
  }
  g_main_loop_run(loop.get());
  return 0;
}

}  // namespace lv
