#pragma once

#include "platform/core/Translate.h"
// The user's answer on photo library access, kept in its own small record beside
// the preferences (file "photos-access"), as the system keeps it apart from the
// app's own settings. Until the user has answered, the status is the host's
// starting value (not determined for the desktop window, authorised in the
// headless host); `lorvane --photos-access granted` or the script command
// `photos-access` set it. A library folder that cannot be read counts as
// restricted, whatever the answer.

#include <functional>
#include <optional>
#include <string>

namespace lv {

enum class PhotoAuthorizationStatus : int { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class PhotoLibraryAuthorization {
 public:
  static constexpr const char* kRecordName = "photos-access";
  static constexpr const char* kAlertTitle = N_("\u201CLorvane\u201D Would Like to Access Your Photos");
  static constexpr const char* kAlertMessage = N_("Lorvane shows your pictures so that you can pick one to mark up.");

  static PhotoAuthorizationStatus authorizationStatus();
  // The answer as stored (or the host's starting value), without the folder check.
  static PhotoAuthorizationStatus storedStatus();
  static void setStatus(PhotoAuthorizationStatus status);
  static void setDefaultStatus(PhotoAuthorizationStatus status);

  // "ask", "granted", "denied", "restricted".
  static std::optional<PhotoAuthorizationStatus> parse(const std::string& word);

  // Asks the user once with the system's alert ("Don't Allow" / "Allow"), over the
  // screen on top; the answer is stored and handed over on the main queue. When
  // the status is already decided, hands it over without asking.
  static void requestAuthorization(std::function<void(PhotoAuthorizationStatus)> handler);
};

}  // namespace lv
