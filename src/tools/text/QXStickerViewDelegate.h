#pragma once
// What a sticker reports to its owner. Every operation is optional (the
// convention of our delegates, see TextFieldDelegate): an answer of std::nullopt
// means "not implemented", and a report that is not implemented does nothing.

#include <optional>

namespace lv {

class QXStickerView;

class QXStickerViewDelegate {
 public:
  virtual ~QXStickerViewDelegate() = default;
  // A touch began on the sticker. The answer becomes the sticker's keyboardUp:
  // true keeps it from moving and from showing its handles.
  virtual std::optional<bool> stickerViewDidBeginEditing(QXStickerView& sticker) {
    (void)sticker;
    return std::nullopt;
  }
  // The touch on the sticker ended, or was cancelled.
  virtual void stickerViewDidEndEditing(QXStickerView& sticker) { (void)sticker; }
  virtual void stickerViewDidCancelEditing(QXStickerView& sticker) { (void)sticker; }
  // The delete handle was tapped. An implementation returns true, and the sticker
  // then takes itself off the picture; the default (false) means "not
  // implemented", and the sticker stays.
  virtual bool stickerViewDidClose(QXStickerView& sticker) {
    (void)sticker;
    return false;
  }
  // The sticker was tapped.
  virtual void stickerViewDidTap(QXStickerView& sticker) { (void)sticker; }
};

}  // namespace lv
