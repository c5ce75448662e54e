#pragma once
// The desktop's clipboard for the app (GDK): a copied picture goes out as a
// texture, which GDK offers as PNG and the other picture types it can write, so
// any program can paste it. Pasting reads the first picture type on offer as the
// file's own bytes, so the picture opens upright as any picture file does.

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/services/Clipboard.h"

namespace lv {

class DesktopClipboard : public Clipboard::Backend {
 public:
  explicit DesktopClipboard(GdkClipboard* clipboard);

  Status setImage(const Image& image) override;
  // What this process put there while it still owns the clipboard (GDK reads
  // another program's clipboard only asynchronously: see readPicture).
  Image image() const override;
  Status setString(const std::string& text) override;
  std::optional<std::string> string() const override;

  // The picture types read back, best first.
  static const std::vector<std::string>& pictureTypes();

  // Reads the picture on the clipboard as its file bytes: `done` gets them, or an
  // error that says why there are none.
  static void readPicture(GdkClipboard* clipboard, std::function<void(Result<std::vector<uint8_t>>)> done);

 private:
  GdkClipboard* clipboard_;
  Image image_;
  std::optional<std::string> text_;
};

}  // namespace lv
