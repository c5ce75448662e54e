/*
 * Copies pictures and text to the desktop's GDK clipboard and reads pictures back from it.
 * setImage encodes the image as PNG and hands GDK a texture, while setString hands over plain
 * text; each keeps a local copy of what it set and clears the other kind. image() and string()
 * return that copy only while gdk_clipboard_is_local reports that this process still owns the
 * clipboard. readPicture picks the offered types in pictureTypes order, opens a stream through GDK
 * and reads it in 64 KiB chunks (streamOpened, then chunkRead repeatedly). A heap PasteRead
 * carries the state across those callbacks, and finish frees it.
 */
#include "host/desktop/DesktopClipboard.h"

#include "platform/core/Translate.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/GLibHandles.h"

namespace lv {

DesktopClipboard::DesktopClipboard(GdkClipboard* clipboard) : clipboard_(clipboard) {}

Status DesktopClipboard::setImage(const Image& image) {
  // An empty image is refused before anything is encoded or the clipboard is touched.
  if (!image) return Error{_("There is no picture to copy.")};
  auto png = ImageCodec::encodePng(image);
  if (!png) return png.error();
  const auto bytes = GBytesPtr::adopt(g_bytes_new(png->data(), png->size()));
  GError* rawError = nullptr;
  const auto texture = GObjectPtr<GdkTexture>::adopt(gdk_texture_new_from_bytes(bytes.get(), &rawError));
  // The wrapper takes rawError whether or not the call failed, so the error is freed on both
  // paths.
  const GErrorPtr error(rawError);
  if (!texture) {
    const std::string reason = error ? error->message : "unknown error";
    return Error{"The picture cannot be copied: " + reason + "."};
  }
  gdk_clipboard_set_texture(clipboard_, texture.get());
  // The local copy changes only once GDK holds the texture, so a failed encode leaves the earlier
  // copy and text as they were.
  image_ = image;
  text_.reset();
  return ok();
}

// Once another program takes the clipboard, is_local turns false and the stale copy stays hidden.
Image DesktopClipboard::image() const { return gdk_clipboard_is_local(clipboard_) ? image_ : Image(); }

Status DesktopClipboard::setString(const std::string& text) {
  gdk_clipboard_set_text(clipboard_, text.c_str());
  text_ = text;
  image_ = {};
  return ok();
}

std::optional<std::string> DesktopClipboard::string() const {
  return gdk_clipboard_is_local(clipboard_) ? text_ : std::nullopt;
}

const std::vector<std::string>& DesktopClipboard::pictureTypes() {
  // The order is the preference: readPicture asks GDK for these in this order, so PNG wins when
  // several are offered.
  static const std::vector<std::string> types{"image/png",  "image/jpeg", "image/webp", "image/heif",
                                              "image/avif", "image/tiff", "image/gif"};
  return types;
}

namespace {

struct PasteRead {
  std::function<void(Result<std::vector<uint8_t>>)> done;
  GObjectPtr<GInputStream> stream;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
};

// Pictures larger than this on the clipboard are refused rather than held.
constexpr size_t kMaxPastedBytes = 512u << 20;

void finish(PasteRead* read, Result<std::vector<uint8_t>> result) {
  // done is moved out before the struct is deleted, so the callback runs with no PasteRead left
  // behind.
  auto done = std::move(read->done);
  delete read;
  done(std::move(result));
}

void chunkRead(GObject* source, GAsyncResult* result, gpointer data) {
  auto* read = static_cast<PasteRead*>(data);
  GError* rawError = nullptr;
  const gssize n = g_input_stream_read_finish(G_INPUT_STREAM(source), result, &rawError);
  const GErrorPtr error(rawError);
  if (n < 0) {
    const std::string reason = error ? error->message : "unknown error";
    finish(read, Error{"The clipboard's picture cannot be read: " + reason + "."});
    return;
  }
  // A read of zero bytes ends the stream; a stream that ended with nothing read is an error, not
  // an empty success.
  if (n == 0) {
    if (read->bytes.empty())
      finish(read, Error{_("The clipboard's picture is empty.")});
    else
      finish(read, std::move(read->bytes));
    return;
  }
  read->bytes.insert(read->bytes.end(), read->chunk, read->chunk + n);
  // The limit is checked after appending, so up to one chunk past 512 MiB can be held before the
  // read is refused.
  if (read->bytes.size() > kMaxPastedBytes) {
    finish(read, Error{_("The clipboard's picture is too large.")});
    return;
  }
  g_input_stream_read_async(read->stream.get(), read->chunk, sizeof read->chunk, G_PRIORITY_DEFAULT, nullptr,
                            &chunkRead, read);
}

void streamOpened(GObject* source, GAsyncResult* result, gpointer data) {
  auto* read = static_cast<PasteRead*>(data);
  GError* rawError = nullptr;
  read->stream =
      GObjectPtr<GInputStream>::adopt(gdk_clipboard_read_finish(GDK_CLIPBOARD(source), result, nullptr, &rawError));
  const GErrorPtr error(rawError);
  if (!read->stream) {
    const std::string reason = error ? error->message : "unknown error";
    finish(read, Error{"The clipboard holds no picture (" + reason + ")."});
    return;
  }
  g_input_stream_read_async(read->stream.get(), read->chunk, sizeof read->chunk, G_PRIORITY_DEFAULT, nullptr,
                            &chunkRead, read);
}

}  // namespace

void DesktopClipboard::readPicture(GdkClipboard* clipboard, std::function<void(Result<std::vector<uint8_t>>)> done) {
  GdkContentFormats* offered = gdk_clipboard_get_formats(clipboard);
  std::vector<const char*> types;
  for (const std::string& type : pictureTypes())
    if (gdk_content_formats_contain_mime_type(offered, type.c_str())) types.push_back(type.c_str());
  if (types.empty()) {
    done(Error{_("The clipboard holds no picture.")});
    return;
  }
  // GDK takes a NULL-terminated list of types.
  types.push_back(nullptr);
  // From here the PasteRead belongs to the chain of callbacks until finish deletes it.
  auto* read = new PasteRead{std::move(done)};
  gdk_clipboard_read_async(clipboard, types.data(), G_PRIORITY_DEFAULT, nullptr, &streamOpened, read);
}

}  // namespace lv
