/*
 * Sends clipboard calls to an installed backend, falling back to an in-memory one, and counts each
 * change that succeeds.
 */
#include "platform/services/Clipboard.h"

#include "platform/core/Translate.h"

namespace lv {

namespace {

// Holds the latest copied thing in memory.
class MemoryClipboard : public Clipboard::Backend {
 public:
  // An empty image is refused and leaves any held text as it was; a picture replaces any text.
  Status setImage(const Image& image) override {
    if (!image) return Error{_("There is no picture to copy.")};
    image_ = image;
    text_.reset();
    return ok();
  }
  Image image() const override { return image_; }
  Status setString(const std::string& text) override {
    // Any string, even an empty one, replaces the picture.
    text_ = text;
    image_ = {};
    return ok();
  }
  std::optional<std::string> string() const override { return text_; }

 private:
  Image image_;
  std::optional<std::string> text_;
};

}  // namespace

Clipboard::Clipboard() : backend_(std::make_unique<MemoryClipboard>()) {}

Clipboard& Clipboard::general() {
  static Clipboard clipboard;
  return clipboard;
}

void Clipboard::setBackend(std::unique_ptr<Backend> backend) {
  // A null backend brings back a fresh in-memory one, which starts empty.
  backend_ = backend ? std::move(backend) : std::make_unique<MemoryClipboard>();
}

Status Clipboard::setImage(const Image& image) {
  Status s = backend_->setImage(image);
  // Only successful sets count, so a refused empty picture leaves changeCount unchanged.
  if (s) ++changeCount_;
  return s;
}

Image Clipboard::image() const { return backend_->image(); }

Status Clipboard::setString(const std::string& text) {
  Status s = backend_->setString(text);
  if (s) ++changeCount_;
  return s;
}

std::optional<std::string> Clipboard::string() const { return backend_->string(); }

}  // namespace lv
