/*
 * Shows modal GTK native file dialogs for saving and opening a picture, and delivers the chosen
 * path to an Answer, or nullopt when the dialog is cancelled. Both dialogs share the responded
 * handler through a heap Pending that holds the answer and whether this is a save. For saves, a
 * name without a picture extension gets ".png" added. The handler frees the Pending, releases and
 * destroys the dialog, and only then calls the answer.
 */
#include "host/desktop/DesktopFileChooser.h"

#include <algorithm>
#include <cctype>

#include "host/desktop/DesktopClipboard.h"
#include "platform/core/Translate.h"
#include "platform/runtime/GLibHandles.h"

namespace lv {

namespace {

struct Pending {
  DesktopFileChooser::Answer answer;
  bool saving = false;
};

void responded(GtkNativeDialog* dialog, int response, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  // Stays empty on cancel, and also when the chosen file has no local path.
  std::optional<std::filesystem::path> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    const auto file = GObjectPtr<GFile>::adopt(gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog)));
    if (file)
      if (const GCharPtr path{g_file_get_path(file.get())}) chosen = std::filesystem::path(path.get());
  }
  if (chosen && pending->saving) chosen = DesktopFileChooser::withPictureExtension(*chosen);
  auto answer = std::move(pending->answer);
  delete pending;
  // The reference the dialog was made with (save, open) comes back here.
  const auto made = GObjectPtr<GtkNativeDialog>::adopt(dialog);
  gtk_native_dialog_destroy(dialog);
  // The answer runs last, after the Pending and the dialog are gone, so it may open another
  // dialog.
  answer(std::move(chosen));
}

GtkFileFilter* pictureFilter(const char* name, std::initializer_list<const char*> types) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, name);
  for (const char* type : types) gtk_file_filter_add_mime_type(filter, type);
  return filter;
}

}  // namespace

std::filesystem::path DesktopFileChooser::withPictureExtension(const std::filesystem::path& chosen) {
  std::string ext = chosen.extension().string();
  // Characters go through unsigned char so that std::tolower never sees a negative value.
  // "Shot.JPG" gives ".jpg", which is kept.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return chosen;
  std::filesystem::path out = chosen;
  // operator+= appends, so "photo" becomes "photo.png" and "shot.webp" becomes "shot.webp.png".
  out += ".png";
  return out;
}

void DesktopFileChooser::save(GtkWindow* parent, const std::string& suggestedName, Answer answer) {
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(_("Save Picture"), parent, GTK_FILE_CHOOSER_ACTION_SAVE, _("_Save"), _("_Cancel"));
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), suggestedName.c_str());
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog),
                              pictureFilter(_("PNG or JPEG pictures"), {"image/png", "image/jpeg"}));
  // saving is true here, so responded applies withPictureExtension to the chosen path.
  auto* pending = new Pending{std::move(answer), true};
  g_signal_connect(dialog, "response", G_CALLBACK(&responded), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void DesktopFileChooser::open(GtkWindow* parent, const std::filesystem::path& startFolder, Answer answer) {
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(_("Open Picture"), parent, GTK_FILE_CHOOSER_ACTION_OPEN, _("_Open"), _("_Cancel"));
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  std::error_code ec;
  // The error_code overload makes an unreadable folder count as "not a directory" instead of
  // throwing; the dialog then opens in its default folder.
  if (!startFolder.empty() && std::filesystem::is_directory(startFolder, ec)) {
    const auto folder = GObjectPtr<GFile>::adopt(g_file_new_for_path(startFolder.c_str()));
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), folder.get(), nullptr);
  }
  GtkFileFilter* pictures = gtk_file_filter_new();
  gtk_file_filter_set_name(pictures, _("Pictures"));
  for (const std::string& type : DesktopClipboard::pictureTypes())
    gtk_file_filter_add_mime_type(pictures, type.c_str());
  // HEIC is added to the types readPicture accepts from the clipboard.
  gtk_file_filter_add_mime_type(pictures, "image/heic");
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), pictures);
  auto* pending = new Pending{std::move(answer), false};
  g_signal_connect(dialog, "response", G_CALLBACK(&responded), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace lv
