#pragma once
// The system clipboard for pictures and text. Hosts give it a backend: the
// desktop host the desktop's clipboard; without one it keeps what was copied in
// memory for the life of the process (the headless host, tests). Main thread
// only.
//
//   Status copied = Clipboard::general().setImage(picture);

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Result.h"
#include "platform/graphics/Image.h"

namespace lv {

class Clipboard {
 public:
  // Where copied things go. Setting one thing replaces whatever was there.
  class Backend {
   public:
    virtual ~Backend() = default;
    virtual Status setImage(const Image& image) = 0;
    virtual Image image() const = 0;
    virtual Status setString(const std::string& text) = 0;
    virtual std::optional<std::string> string() const = 0;
  };

  static Clipboard& general();

  // Replaces the backend; nullptr goes back to the in-memory one.
  void setBackend(std::unique_ptr<Backend> backend);

  Status setImage(const Image& image);
  // The copied picture, or no picture when the clipboard holds none.
  Image image() const;
  Status setString(const std::string& text);
  std::optional<std::string> string() const;
  // Counts every change made through this object (tests and hosts watch it).
  unsigned changeCount() const { return changeCount_; }

 private:
  Clipboard();
  std::unique_ptr<Backend> backend_;
  unsigned changeCount_ = 0;
};

}  // namespace lv
