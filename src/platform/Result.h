#pragma once
// Failures as values: a Result<T> holds either a value or an Error with a reason
// that can be shown to the user. A Result cannot be dropped unread: the caller
// handles the failure, passes it up (LV_TRY), or logs it with logIfFailed.
//
//   Result<Image> loadThumbnail(const std::string& path) {
//     Image full = LV_TRY(ImageCodec::loadFile(path));
//     return full.scaledToSize({80, 80});
//   }

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace lv {

struct Error {
  std::string reason;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}      // NOLINT(google-explicit-constructor)
  Result(Error error) : v_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return std::holds_alternative<T>(v_); }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<T>(v_); }
  const T& value() const& { return std::get<T>(v_); }
  T&& value() && { return std::get<T>(std::move(v_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const { return std::get<Error>(v_); }
  const std::string& reason() const { return error().reason; }

 private:
  std::variant<T, Error> v_;
};

// For operations that give nothing back but may fail.
struct Done {};
using Status = Result<Done>;
inline Status ok() { return Done{}; }

// Writes "lorvane: WHAT: REASON" to standard error: for failures that nobody can
// be shown (a background write, a preference flush) but must not vanish either.
void logError(std::string_view what, const Error& error);

template <class T>
void logIfFailed(const Result<T>& result, std::string_view what) {
  if (!result) logError(what, result.error());
}

}  // namespace lv

// Evaluates `expr`, a Result; on failure returns its Error from the enclosing
// function (which returns a Result or Status), else gives the value.
//   Image picture = LV_TRY(ImageCodec::loadFile(path));
//   LV_TRY(store.synchronize());
#define LV_TRY(expr)                                     \
  ({                                                     \
    auto lvTryResult_ = (expr);                          \
    if (!lvTryResult_.ok()) return lvTryResult_.error(); \
    std::move(lvTryResult_).value();                     \
  })
