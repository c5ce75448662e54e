/*
 * Carries out the share sheet's actions on a picture or a text: saving to the photo library,
 * saving to a file, copying to the clipboard and mailing. It also lists the actions that accept
 * given items. Slow file work goes through inBackground, which runs it on the background queue and
 * reports the outcome on the main run loop. Pictures for the files folder are first written whole
 * under a hidden name, then linked to the first free visible name. A file chooser the host
 * registers takes the place of that fixed folder for Save to Files.
 */
#include "platform/services/ShareSheetActivities.h"

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sstream>

#include "platform/core/Translate.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/Clipboard.h"
#include "platform/services/MailComposer.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/services/ShareSheetMail.h"
#include "platform/services/ShareTargets.h"

namespace lv {

namespace {

// Guards gChooser only; callers copy the chooser out and call it after the lock is released, so a
// chooser that calls back into setFileChooser does not deadlock.
std::mutex gChooserMutex;
SaveToFilesActivity::FileChooser gChooser;
// Together with the process id, gives each temporary file a name of its own across threads and
// processes sharing a folder.
std::atomic<unsigned> gTempCounter{0};

std::string timeStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  // Dots rather than colons between hour, minute and second.
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &tm);
  return stamp;
}

// Success becomes completed and a failure passes its error on.
Result<ShareActivityOutcome> completedOr(const Status& s) {
  if (!s) return s.error();
  return ShareActivityOutcome::completed;
}

// Runs `work` on the background queue and reports its status on the main thread;
// if the queue no longer takes work, reports that at the next turn of the loop.
void inBackground(std::function<Status()> work, ShareSheetActivity::Completion done) {
  // The completion is shared between the queue's callback and the shutdown path; only one of them
  // runs.
  auto shared = std::make_shared<ShareSheetActivity::Completion>(std::move(done));
  const bool queued =
      BackgroundQueue::global().async(std::move(work), [shared](Status s) { (*shared)(completedOr(s)); });
  // Refused work is still reported through the main loop, so the caller sees the same asynchronous
  // shape either way.
  if (!queued) RunLoop::main().async([shared] { (*shared)(Error{"The app is shutting down."}); });
}

// A private folder for a picture handed to another program.
Result<std::filesystem::path> privateTempFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  const std::filesystem::path base =
      runtime && *runtime == '/' ? std::filesystem::path(runtime) : std::filesystem::temp_directory_path(ec);
  if (ec) return Error{_("There is no folder for temporary files.")};
  std::string pattern = (base / "lorvane-mail-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place and creates the folder readable by the owner
  // only, so the string then holds the real path.
  if (!::mkdtemp(pattern.data()))
    return Error{substitute(_("A temporary folder cannot be made in %s."), base.string())};
  return std::filesystem::path(pattern);
}

}  // namespace

Result<std::filesystem::path> saveUniquePng(const Image& image, const std::filesystem::path& folder,
                                            const std::string& prefix) {
  if (!image) return Error{_("There is no picture to save.")};
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return Error{substitute(_("The folder %s cannot be created: %s."), {folder.string(), ec.message()})};
  // A complete file under a hidden name first; link() then gives it the first
  // free name and fails rather than overwrite.
  const std::filesystem::path temp =
      folder / (".lorvane-share-" + std::to_string(::getpid()) + "-" + std::to_string(gTempCounter++) + ".png");
  // The picture is written under a dot-prefixed name first, so the visible name only appears once
  // the file is complete.
  Status saved = ImageCodec::savePng(image, temp.string());
  if (!saved) return Error{substitute(_("The picture cannot be saved in %s: %s"), {folder.string(), saved.reason()})};
  const std::string stamp = timeStamp();
  for (int n = 0; n < 10000; ++n) {
    std::ostringstream name;
    name << prefix << " " << stamp;
    // Names run "<prefix> <stamp>.png", then "<prefix> <stamp> (1).png" up to " (9999)".
    if (n > 0) name << " (" << n << ")";
    name << ".png";
    const std::filesystem::path target = folder / name.str();
    // link fails with EEXIST when the name is taken, so two savers cannot take the same name or
    // overwrite a file.
    if (::link(temp.c_str(), target.c_str()) == 0) {
      // Both names refer to the same file after link, so removing the hidden one leaves the
      // picture under its new name.
      std::filesystem::remove(temp, ec);
      return target;
    }
    // Any error other than a taken name ends the search at once.
    if (errno != EEXIST) break;
  }
  // errno is read before remove, which could change it; after 10000 taken names the reason is that
  // of EEXIST.
  const std::string reason = std::strerror(errno);
  std::filesystem::remove(temp, ec);
  return Error{substitute(_("The picture cannot be saved in %s: %s."), {folder.string(), reason})};
}

Status savePictureFile(const Image& image, const std::filesystem::path& file) {
  // The name's extension picks the format: JPEG for .jpg and .jpeg, PNG otherwise.
  std::string ext = file.extension().string();
  // Lowered first, so ".JPG" and ".Jpeg" also give JPEG.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == ".jpg" || ext == ".jpeg") return ImageCodec::saveJpeg(image, file.string());
  return ImageCodec::savePng(image, file.string());
}

void ShareSheetActivity::performWithText(const std::string&, Completion done) {
  // By default a text is refused, through the main loop like every outcome here.
  RunLoop::main().async(
      [done = std::move(done), title = activityTitle()] { done(Error{"\"" + title + "\" cannot share a text."}); });
}

// ---- Save Image ----

void SaveImageActivity::perform(const std::vector<Image>& items, Completion done) {
  // Only the first item is saved.
  const Image image = items.empty() ? Image() : items.front();
  inBackground(
      [image]() -> Status {
        LV_TRY(PhotoLibrary::saveImage(image));
        return ok();
      },
      std::move(done));
}

// ---- Save to Files ----

void SaveToFilesActivity::setFileChooser(FileChooser chooser) {
  std::lock_guard lock(gChooserMutex);
  gChooser = std::move(chooser);
}

bool SaveToFilesActivity::hasFileChooser() {
  std::lock_guard lock(gChooserMutex);
  return static_cast<bool>(gChooser);
}

bool SaveToFilesActivity::askForFile(const std::string& suggestedName,
                                     std::function<void(std::optional<std::filesystem::path> chosen)> chosen) {
  FileChooser chooser;
  {
    std::lock_guard lock(gChooserMutex);
    chooser = gChooser;
  }
  // False without calling anything, so the caller can fall back to the fixed folder.
  if (!chooser) return false;
  chooser(suggestedName, std::move(chosen));
  return true;
}

bool SaveToFilesActivity::canPerformWithActivityItems(const std::vector<Image>& items) const {
  // Offered when there is something to save and either a chooser or a files folder.
  return !items.empty() && (hasFileChooser() || ShareTargets::filesFolder().has_value());
}

void SaveToFilesActivity::perform(const std::vector<Image>& items, Completion done) {
  const Image image = items.empty() ? Image() : items.front();
  FileChooser chooser;
  {
    std::lock_guard lock(gChooserMutex);
    chooser = gChooser;
  }
  if (chooser) {
    auto shared = std::make_shared<Completion>(std::move(done));
    chooser("Picture " + timeStamp() + ".png", [image, shared](std::optional<std::filesystem::path> file) {
      if (!file) {
        // A closed chooser reports cancelled, not an error.
        RunLoop::main().async([shared] { (*shared)(ShareActivityOutcome::cancelled); });
        return;
      }
      const std::filesystem::path target = *file;
      // The save runs only after a file was chosen, with the completion copied from the shared
      // holder.
      inBackground([image, target] { return savePictureFile(image, target); }, *shared);
    });
    return;
  }
  const auto folder = ShareTargets::filesFolder();
  if (!folder) {
    // No chooser and no folder: the failure is still reported through the main loop.
    RunLoop::main().async([done = std::move(done)] { done(Error{_("There is no folder to save the picture in.")}); });
    return;
  }
  inBackground(
      [image, target = *folder]() -> Status {
        // Here the name is picked by saveUniquePng, not by the user.
        LV_TRY(saveUniquePng(image, target, "Picture"));
        return ok();
      },
      std::move(done));
}

// ---- Copy ----

void CopyActivity::perform(const std::vector<Image>& items, Completion done) {
  // The clipboard is set on the calling thread; only the report waits for the main loop.
  const Status copied = Clipboard::general().setImage(items.empty() ? Image() : items.front());
  RunLoop::main().async([done = std::move(done), copied] { done(completedOr(copied)); });
}

void CopyActivity::performWithText(const std::string& text, Completion done) {
  const Status copied = Clipboard::general().setString(text);
  RunLoop::main().async([done = std::move(done), copied] { done(completedOr(copied)); });
}

// ---- Mail ----

bool MailActivity::canPerformWithActivityItems(const std::vector<Image>& items) const {
  if (items.empty()) return false;
  // The mail program is looked up once per activity; later calls reuse the cached answer.
  if (!available_) available_ = ShareSheetMail::isMailHandlerAvailable();
  return *available_;
}

void MailActivity::perform(const std::vector<Image>& items, Completion done) {
  const Image image = items.empty() ? Image() : items.front();
  inBackground(
      [image]() -> Status {
        // The mail program reads the file when the message is sent, so it stays.
        const std::filesystem::path file = LV_TRY(privateTempFolder()) / "Picture.png";
        Status saved = ImageCodec::savePng(image, file.string());
        if (!saved) return Error{"The picture cannot be prepared for mail: " + saved.reason()};
        // The temporary folder is left in place, as the comment above explains.
        return ShareSheetMail::composeMailWithAttachment(file);
      },
      std::move(done));
}

bool MailActivity::canPerformWithText(const std::string& text) const {
  return !text.empty() && MailComposer::canSendMail();
}

void MailActivity::performWithText(const std::string& text, Completion done) {
  // The text goes in as the message body, with no recipients and an empty subject.
  MailComposer::compose({{}, "", text}, [done = std::move(done)](Status opened) { done(completedOr(opened)); });
}

std::vector<std::shared_ptr<ShareSheetActivity>> standardShareSheetActivitiesForText(const std::string& text) {
  // The order of this list is the order the usable actions are returned in; each one stays only if
  // it accepts the text.
  std::vector<std::shared_ptr<ShareSheetActivity>> all = {std::make_shared<CopyActivity>(),
                                                          std::make_shared<MailActivity>()};
  std::vector<std::shared_ptr<ShareSheetActivity>> usable;
  for (auto& a : all)
    if (a->canPerformWithText(text)) usable.push_back(a);
  return usable;
}

std::vector<std::shared_ptr<ShareSheetActivity>> standardShareSheetActivities(const std::vector<Image>& items) {
  // Each action is asked with the same items; those that refuse them are left out and the rest
  // keep this order.
  std::vector<std::shared_ptr<ShareSheetActivity>> all = {
      std::make_shared<SaveImageActivity>(), std::make_shared<SaveToFilesActivity>(), std::make_shared<CopyActivity>(),
      std::make_shared<MailActivity>()};
  std::vector<std::shared_ptr<ShareSheetActivity>> usable;
  for (auto& a : all)
    if (a->canPerformWithActivityItems(items)) usable.push_back(a);
  return usable;
}

}  // namespace lv
