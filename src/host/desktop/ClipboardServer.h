#pragma once
// `--copy-on-close`: the picture stays on the desktop's clipboard after the
// window has closed. On X11 a clipboard is served by the program that owns it,
// so a small child process (this program again, started with
// kServeArgument) takes the picture, claims the clipboard and serves it until
// another program takes the clipboard; the window's process returns as soon as
// the child holds the clipboard, so a pipeline that exits can still paste.
// Wayland gives the clipboard only to a focused window: not tried there.

#include "platform/core/Result.h"
#include "platform/graphics/Image.h"

namespace lv {

class ClipboardServer {
 public:
  // The first argument that makes `lorvane` the serving child.
  static constexpr const char* kServeArgument = "--serve-clipboard";

  // Starts the child with `image` and waits (up to 10 seconds) until it holds
  // the clipboard. Fails, with the child's reason, when it cannot.
  static Status handOver(const Image& image);

  // The child: reads a PNG from standard input, claims the clipboard with it,
  // says "ready" on standard output (a reason on failure) and from then on
  // serves it detached until another program takes the clipboard. The exit
  // status.
  static int serve();
};

}  // namespace lv
