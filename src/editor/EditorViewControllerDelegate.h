#pragma once
// What the owner of an editor session (the screen that opened the editor) hears
// when the session ends. Both operations are optional, by the convention written
// at TextFieldDelegate: the defaults do nothing.
//
// The owner receives no picture: sharing and auto-saving have already happened
// inside the editor, which passes no sender and no picture.

#include "platform/graphics/Image.h"

namespace lv {

class EditorViewController;

class EditorViewControllerDelegate {
 public:
  virtual ~EditorViewControllerDelegate() = default;
  // A share completed and the editor has been dismissed.
  virtual void editImageDoneActionResultImage(EditorViewController* sender, const Image& resultImage) {
    (void)sender;
    (void)resultImage;
  }
  // "Cancel" dismissed the editor.
  virtual void editImageCancelAction(EditorViewController* sender) { (void)sender; }
};

}  // namespace lv
