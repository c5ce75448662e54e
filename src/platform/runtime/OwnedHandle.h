#pragma once
// Owners for the handles of the C libraries under our platform (GLib, Cairo, Pango,
// libvips): each holder gives its handle back when it goes, so no code path can
// forget an unref. The per-library names (GObjectPtr, CairoSurfacePtr, ...) are
// made from these two templates.
//
//   RefHandle    one counted reference; copies take another one. Made with
//                adopt() for a reference the caller already owns ("transfer
//                full") or retain() for one it only borrows ("transfer none").
//   UniqueHandle sole ownership of a handle that is freed, not counted.

#include <memory>
#include <utility>

namespace lv {

template <class T, auto Ref, auto Unref>
class RefHandle {
 public:
  RefHandle() = default;
  // Takes over a reference the caller owns.
  [[nodiscard]] static RefHandle adopt(T* handle) { return RefHandle(handle); }
  // Adds a reference of its own to a handle the caller only borrows.
  [[nodiscard]] static RefHandle retain(T* handle) {
    if (handle) Ref(handle);
    return RefHandle(handle);
  }

  ~RefHandle() { reset(); }
  RefHandle(const RefHandle& o) : handle_(o.handle_) {
    if (handle_) Ref(handle_);
  }
  RefHandle(RefHandle&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  RefHandle& operator=(RefHandle o) noexcept {
    std::swap(handle_, o.handle_);
    return *this;
  }

  T* get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void reset() {
    if (handle_) Unref(std::exchange(handle_, nullptr));
  }
  // Hands the reference to a caller that takes it over ("transfer full" argument).
  [[nodiscard]] T* release() { return std::exchange(handle_, nullptr); }

 private:
  explicit RefHandle(T* handle) : handle_(handle) {}
  T* handle_ = nullptr;
};

// Calls `Free` on a handle that is not null.
template <auto Free>
struct FreeWith {
  template <class T>
  void operator()(T* handle) const {
    if (handle) Free(handle);
  }
};

template <class T, auto Free>
using UniqueHandle = std::unique_ptr<T, FreeWith<Free>>;

}  // namespace lv
