#pragma once
// Handing a picture to the desktop's mail program: `xdg-email --attach FILE`
// opens a new message with the picture attached in whatever program handles
// mailto: addresses. Programs are started with an argument vector
// (posix_spawn), never through a shell, so no file name is ever interpreted.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace lv {

class ShareSheetMail {
 public:
  ShareSheetMail() = delete;

  // The program of that name in a folder of $PATH, if any (a name with a slash is
  // taken as it is, when executable).
  static std::optional<std::filesystem::path> findProgram(const std::string& name);

  // Whether mail can be offered: `xdg-email` is on the path and the desktop names
  // a handler for mailto: addresses (`xdg-mime query default
  // x-scheme-handler/mailto` prints one). Starts a program: call it when a sheet
  // is made, not on every frame.
  static bool isMailHandlerAvailable();

  // Opens a new message with `attachment` attached. Waits up to `patience`
  // seconds for xdg-email to return (it may stay with a mail program it started
  // until that closes; then the message counts as opened and the program is left
  // to run). Blocks: run it on a background thread.
  static Status composeMailWithAttachment(const std::filesystem::path& attachment, double patience = 3.0);

  // Runs `argv` (argv[0] a path to the program) with stdin from /dev/null and
  // waits for it. Gives what it printed on stdout (up to 64 KB) when it exited
  // with status 0, else an error that says how it ended.
  static Result<std::string> runProgram(const std::vector<std::string>& argv);
  // Starts argv (its first word found on PATH) with no input or output and waits
  // up to `patience` seconds: a program that ends well or is still running then
  // counts as started; one that fails says how it ended.
  static Status startAndWait(std::vector<std::string> argv, double patience);
};

}  // namespace lv
