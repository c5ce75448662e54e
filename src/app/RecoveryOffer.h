#pragma once
// At a start on the desktop: a picture kept from a run that ended before its
// edits were saved (see EditorRecovery) is offered back. "Restore" opens it in
// the editor as unsaved edits; "Discard" removes it. A kept file that cannot be
// read is set aside and the user is told; it is never offered again.

#include <memory>

#include "platform/core/Translate.h"

namespace lv {

class HomeViewController;

class RecoveryOffer {
 public:
  static constexpr const char* kTitle = N_("Restore unsaved edits?");
  static constexpr const char* kRestore = N_("Restore");
  static constexpr const char* kDiscard = N_("Discard");

  // Looks for a kept picture off the main thread and, when there is one and
  // nothing covers the home screen, asks.
  static void offerAtLaunch(const std::shared_ptr<HomeViewController>& home);
};

}  // namespace lv
