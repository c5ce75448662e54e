#pragma once
// Asks the desktop not to end the session (log out) while the editor holds
// unsaved edits, through the desktop portal's Inhibit call
// (org.freedesktop.portal.Inhibit on the session bus), and lets go once they
// are saved, shared or discarded. The desktop then warns before a log-out and
// names the reason. Where no portal answers (no session bus, no portal
// service) nothing is asked, and standard error says so once.
//
//   LogoutInhibitor inhibitor(portalWindowIdentifier(window));
//   inhibitor.setInhibited(true, "The picture has edits that were not saved.");
//   inhibitor.setInhibited(false, {});
//
// Calls never block: the portal answers on the main loop. Asking and letting
// go before the answer has come ends with the request closed once it comes.

#include <gio/gio.h>

#include <memory>
#include <string>

namespace lv {

class LogoutInhibitor {
 public:
  // The portal's flag for logging out.
  static constexpr unsigned kLogoutFlag = 1;

  // `window` is the portal's name for the window asking ("x11:XID", or empty);
  // `bus` the connection to ask on (tests), else the session bus, reached at
  // the first inhibition.
  explicit LogoutInhibitor(std::string window, GDBusConnection* bus = nullptr);
  // Lets go of an inhibition still held.
  ~LogoutInhibitor();
  LogoutInhibitor(const LogoutInhibitor&) = delete;
  LogoutInhibitor& operator=(const LogoutInhibitor&) = delete;

  void setInhibited(bool inhibited, const std::string& reason);
  // Whether the portal has answered and the inhibition holds now.
  bool isHeld() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace lv
