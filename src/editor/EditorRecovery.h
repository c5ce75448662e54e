#pragma once
// Keeps the desktop editor's unsaved picture safe from a crash. While the
// editing session holds edits that were not saved, its picture is kept as a
// recovery file in the app's cache folder (`recovery/PID.png`, with
// `recovery/PID.txt` naming the file the session opened, if any); it goes when
// the session ends normally. A start that finds the file of a run that is over
// offers it back.
//
//   EditorRecovery::willKeep();                                    // an edit: unsaved now
//   EditorRecovery::keep(session.target(), session.sourceFile());  // a moment later
//   EditorRecovery::drop();                                        // saved, shared, closed
//
// Writing never holds up the main thread: each picture is encoded and written
// atomically on the background queue, one write at a time, and a write that a
// newer keep or drop has overtaken before it started is skipped, so the newest
// request always wins.
//
// Several windows of the app may run at once: each process keeps its own file
// and holds a lock on `recovery/PID.lock` for its life, so a start offers only
// files whose process is gone (the kernel lets go of a dead process's lock).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Result.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"

namespace lv {

class EditorRecovery {
 public:
  // Posted on the main thread when the editor starts or stops holding unsaved
  // edits; the user information's `kUnsavedKey` is a bool.
  static constexpr const char* kUnsavedEditsChanged = "EditorUnsavedEditsChanged";
  static constexpr const char* kUnsavedKey = "unsaved";

  // The folder the recovery files live in: `recovery` in the app's cache folder.
  static std::filesystem::path folder();

  // ---- This run's file (main thread) ----
  // The session's picture, with unsaved edits, is `picture`; `original` is the
  // file the session opened (empty when none).
  static void keep(const Image& picture, const std::filesystem::path& original);
  // The same for a picture still being drawn into, read as it was when taken;
  // it is let go as soon as it is written (or overtaken).
  static void keep(std::shared_ptr<const ImageCodec::PixelSource> picture, const std::filesystem::path& original);
  // There are unsaved edits now, kept a moment later (the editor waits for a
  // pause in the edits): they count as kept from here on.
  static void willKeep();
  // The session has no unsaved edits any more, or ended normally: the file goes.
  static void drop();
  // Whether unsaved edits are being kept now.
  static bool isKeeping();
  // The app goes without a normal end (a host's teardown): the file stays for
  // the next start, which may then offer it, even in this process.
  static void releaseForExit();

  // ---- What an earlier run left (any thread unless said) ----
  struct Leftover {
    std::filesystem::path picture;
    // The file that run's session opened, or empty.
    std::filesystem::path original;
  };
  // The newest file of a run that is over, if any.
  static std::optional<Leftover> findLeftover();
  // Its picture; fails with the reason when the file cannot be decoded.
  static Result<Image> load(const Leftover& leftover);
  // The user declined it: its files go.
  static void discard(const Leftover& leftover);
  // It cannot be read: it is renamed out of the way (never offered again, kept
  // for whoever wants to look) and the new name is returned.
  static std::filesystem::path setAside(const Leftover& leftover);
  // The user restores it (main thread): it becomes this run's file, kept until
  // the restored session ends normally.
  static Status adopt(const Leftover& leftover);
};

}  // namespace lv
