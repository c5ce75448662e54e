/*
 * Watches the editor's unsaved-edits notification and passes each change to a LogoutInhibitor,
 * which is made at the first unsaved edit. The observer is registered under this object and
 * removed in its destructor.
 */
#include "host/desktop/LogoutGuard.h"

#include "editor/EditorRecovery.h"
#include "host/desktop/LogoutInhibitor.h"
#include "host/desktop/WindowIdentifier.h"
#include "platform/runtime/NotificationCenter.h"

namespace lv {

LogoutGuard::LogoutGuard(GtkWindow* window, GDBusConnection* bus) : window_(window), bus_(bus) {
  NotificationCenter::defaultCenter().addObserver(this, EditorRecovery::kUnsavedEditsChanged,
                                                  [this](const Notification& n) {
                                                    if (const bool* unsaved = n.get<bool>(EditorRecovery::kUnsavedKey))
                                                      unsavedEditsChanged(*unsaved);
                                                  });
}

LogoutGuard::~LogoutGuard() { NotificationCenter::defaultCenter().removeObserver(this); }

void LogoutGuard::unsavedEditsChanged(bool unsaved) {
  // A false before any unsaved edit needs no inhibitor; once one is made, it gets every change,
  // true and false.
  if (!inhibitor_) {
    if (!unsaved) return;
    inhibitor_ = std::make_unique<LogoutInhibitor>(portalWindowIdentifier(window_), bus_);
  }
  inhibitor_->setInhibited(unsaved, kReason);
}

}  // namespace lv
