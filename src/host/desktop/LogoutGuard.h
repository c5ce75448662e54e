#pragma once
// The desktop window's guard against logging out with unsaved edits: while the
// editor holds edits that were not saved (EditorRecovery says when that starts
// and ends), the desktop is asked to wait before logging out (LogoutInhibitor),
// and let go once they are saved, shared or discarded.

#include <gtk/gtk.h>

#include <memory>

namespace lv {

class LogoutInhibitor;

class LogoutGuard {
 public:
  static constexpr const char* kReason = "A picture in Lorvane has edits that were not saved.";

  // `bus`: the connection to ask on (tests), else the session bus.
  explicit LogoutGuard(GtkWindow* window, GDBusConnection* bus = nullptr);
  ~LogoutGuard();
  LogoutGuard(const LogoutGuard&) = delete;
  LogoutGuard& operator=(const LogoutGuard&) = delete;

 private:
  void unsavedEditsChanged(bool unsaved);

  GtkWindow* window_;
  GDBusConnection* bus_;
  // Made at the first unsaved edit, when the window has its native surface.
  std::unique_ptr<LogoutInhibitor> inhibitor_;
};

}  // namespace lv
