/*
 * Keeps the user's answer on photo access as one word in a small file in the preferences folder.
 * storedStatus reads that word under gMutex and falls back to the host's starting value.
 * authorizationStatus then puts Restricted in its place when the library folder exists but cannot
 * be listed. requestAuthorization asks through an alert only while the status is NotDetermined,
 * stores the answer with setStatus and hands it to the handler through the main run loop.
 */
#include "platform/services/PhotoLibraryAuthorization.h"

#include <unistd.h>

#include <fstream>
#include <mutex>

#include "platform/core/Translate.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/PreferencesStore.h"
#include "platform/runtime/PrivateFolder.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"

namespace lv {

namespace {

// Guards both the record file and gDefault, so two writers do not interleave and a read does not
// race a change of the starting value.
std::mutex gMutex;
// Used whenever no valid word is stored; setDefaultStatus changes it.
PhotoAuthorizationStatus gDefault = PhotoAuthorizationStatus::NotDetermined;

std::filesystem::path recordFile() { return PreferencesStore::directory() / PhotoLibraryAuthorization::kRecordName; }

// The inverse of parse: each word written here parses back to the same status, and NotDetermined
// becomes "ask".
const char* wordFor(PhotoAuthorizationStatus s) {
  switch (s) {
    case PhotoAuthorizationStatus::Restricted:
      return "restricted";
    case PhotoAuthorizationStatus::Denied:
      return "denied";
    case PhotoAuthorizationStatus::Authorized:
      return "granted";
    default:
      return "ask";
  }
}

}  // namespace

// Exact, case-sensitive matches only, so a word such as "Granted" gives no status and the caller
// falls back.
std::optional<PhotoAuthorizationStatus> PhotoLibraryAuthorization::parse(const std::string& word) {
  if (word == "ask") return PhotoAuthorizationStatus::NotDetermined;
  if (word == "granted") return PhotoAuthorizationStatus::Authorized;
  if (word == "denied") return PhotoAuthorizationStatus::Denied;
  if (word == "restricted") return PhotoAuthorizationStatus::Restricted;
  return std::nullopt;
}

PhotoAuthorizationStatus PhotoLibraryAuthorization::storedStatus() {
  std::lock_guard lock(gMutex);
  std::ifstream in(recordFile());
  std::string word;
  // Only the first whitespace-separated word counts: "granted\n" gives Authorized, while a missing
  // file or the word "yes" gives gDefault.
  if (in >> word)
    if (auto s = parse(word)) return *s;
  return gDefault;
}

PhotoAuthorizationStatus PhotoLibraryAuthorization::authorizationStatus() {
  const PhotoAuthorizationStatus stored = storedStatus();
  const std::filesystem::path folder = PhotoLibrary::folder();
  std::error_code ec;
  // A folder that exists but cannot be listed: access is out of the user's hands.
  if (std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), R_OK | X_OK) != 0)
    return PhotoAuthorizationStatus::Restricted;
  return stored;
}

void PhotoLibraryAuthorization::setStatus(PhotoAuthorizationStatus status) {
  std::lock_guard lock(gMutex);
  const std::filesystem::path file = recordFile();
  // Without this the first answer on a new system would have no folder to go into.
  PrivateFolder::create(file.parent_path());
  // The user's answer is kept like a preference: flushed to the disk.
  logIfFailed(AtomicFile::write(file, std::string(wordFor(status)) + "\n", AtomicFile::Durability::Flushed,
                                AtomicFile::kUserFileMode),
              "the photo access answer is not remembered");
}

// Only the fallback changes; a stored word still wins.
void PhotoLibraryAuthorization::setDefaultStatus(PhotoAuthorizationStatus status) {
  std::lock_guard lock(gMutex);
  gDefault = status;
}

void PhotoLibraryAuthorization::requestAuthorization(std::function<void(PhotoAuthorizationStatus)> handler) {
  const PhotoAuthorizationStatus now = authorizationStatus();
  // An answer already known is still handed over later, so the handler does not run inside this
  // call.
  if (now != PhotoAuthorizationStatus::NotDetermined) {
    RunLoop::main().async([handler, now] { handler(now); });
    return;
  }
  // Both buttons go through here: the answer is stored before the handler sees it.
  auto answer = [handler](PhotoAuthorizationStatus s) {
    setStatus(s);
    RunLoop::main().async([handler, s] { handler(s); });
  };
  auto alert = AlertController::create(_(kAlertTitle), _(kAlertMessage));
  alert->addAction({_("Don't Allow"), AlertActionStyle::Default,
                    [answer](const AlertAction&) { answer(PhotoAuthorizationStatus::Denied); }});
  alert->addAction({_("Allow"), AlertActionStyle::Default,
                    [answer](const AlertAction&) { answer(PhotoAuthorizationStatus::Authorized); }});
  ViewController* top = Application::shared().topViewController();
  // With no screen to show the alert on, or when showing it fails, the request counts as Denied
  // and is stored, so once written later calls answer Denied without asking.
  if (!top || !top->presentViewController(alert, true)) answer(PhotoAuthorizationStatus::Denied);
}

}  // namespace lv
