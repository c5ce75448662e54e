#pragma once
// The activities the share sheet offers with a picture:
//  - "Save Image": a PNG into the photo library folder (PhotoLibrary);
//  - "Save to Files": a PNG into a folder: the host's file chooser when it has
//    one, else the share folder the host named (ShareTargets);
//  - "Copy": the picture onto the clipboard;
//  - "Mail": a new message in the desktop's mail program with the picture
//    attached, offered only where such a program is set up.
// With a text, "Copy" puts the text on the clipboard and "Mail" opens a new
// message with the text as its body (MailComposer).
// Saving runs on the background queue; every activity reports on the main thread.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Translate.h"
#include "platform/services/ShareSheetActivity.h"

namespace lv {

class SaveImageActivity : public ShareSheetActivity {
 public:
  std::string activityType() const override { return "lorvane.activity.save-to-library"; }
  std::string activityTitle() const override { return N_("Save Image"); }
  std::string activityImageName() const override { return "share_save_image"; }
  void perform(const std::vector<Image>& items, Completion done) override;
};

class SaveToFilesActivity : public ShareSheetActivity {
 public:
  // Asks the user where to save: `suggestedName` is the file name offered;
  // `chosen` gets the file to write, or nothing when the user closed the chooser.
  using FileChooser = std::function<void(const std::string& suggestedName,
                                         std::function<void(std::optional<std::filesystem::path> chosen)> chosen)>;
  // The host's file chooser (the desktop host); none: the share folder is used.
  static void setFileChooser(FileChooser chooser);
  static bool hasFileChooser();
  // Asks the host's file chooser where to save (the desktop's Ctrl+S asks it
  // too). False, and `chosen` is not called, when there is no chooser.
  static bool askForFile(const std::string& suggestedName,
                         std::function<void(std::optional<std::filesystem::path> chosen)> chosen);

  std::string activityType() const override { return "lorvane.activity.save-to-files"; }
  std::string activityTitle() const override { return N_("Save to Files"); }
  std::string activityImageName() const override { return "share_files"; }
  // Only with a file chooser or a share folder.
  bool canPerformWithActivityItems(const std::vector<Image>& items) const override;
  void perform(const std::vector<Image>& items, Completion done) override;
};

class CopyActivity : public ShareSheetActivity {
 public:
  std::string activityType() const override { return "lorvane.activity.copy"; }
  std::string activityTitle() const override { return N_("Copy"); }
  std::string activityImageName() const override { return "share_copy"; }
  void perform(const std::vector<Image>& items, Completion done) override;
  bool canPerformWithText(const std::string& text) const override { return !text.empty(); }
  void performWithText(const std::string& text, Completion done) override;
};

class MailActivity : public ShareSheetActivity {
 public:
  std::string activityType() const override { return "lorvane.activity.mail"; }
  std::string activityTitle() const override { return N_("Mail"); }
  std::string activityImageName() const override { return "share_mail"; }
  // Asks the desktop once per activity object whether a mail program is set up.
  bool canPerformWithActivityItems(const std::vector<Image>& items) const override;
  void perform(const std::vector<Image>& items, Completion done) override;
  // Where the desktop has a program for mailto: addresses (MailComposer).
  bool canPerformWithText(const std::string& text) const override;
  void performWithText(const std::string& text, Completion done) override;

 private:
  mutable std::optional<bool> available_;
};

// The built-in activities that can act on `items` here, in the sheet's order.
std::vector<std::shared_ptr<ShareSheetActivity>> standardShareSheetActivities(const std::vector<Image>& items);
// The built-in activities that can take `text` here, in the sheet's order.
std::vector<std::shared_ptr<ShareSheetActivity>> standardShareSheetActivitiesForText(const std::string& text);

// Writes `image` to `file`: a JPEG when its name ends in .jpg or .jpeg (any
// case), else a PNG.
Status savePictureFile(const Image& image, const std::filesystem::path& file);

// Writes `image` as a PNG into `folder` under "<prefix> <date> <time>.png" (with
// a counter when that name is taken) without ever overwriting a file or leaving
// a partial one. Returns the file written.
Result<std::filesystem::path> saveUniquePng(const Image& image, const std::filesystem::path& folder,
                                            const std::string& prefix);

}  // namespace lv
