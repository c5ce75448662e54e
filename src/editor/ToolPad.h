#pragma once
// The tool contract: what the editor asks of any open tool pad, and what it
// hands a pad's factory when it opens one.
//
// A tool is its own files under src/tools/ plus one row of the tool catalogue
// (src/tools/ToolCatalogRows.cpp). The row says where the pad opens, its factory
// and how the editor treats it; the pad is a View that also implements ToolPad.
// The editor keeps the open pads by tool tag, closes them in tag order and asks
// them through this interface only, so it never names a tool's class.

#include <memory>
#include <optional>

#include "platform/core/Color.h"
#include "platform/geometry/Geometry.h"
#include "platform/graphics/Image.h"

namespace lv {

class EditorPadHost;
class View;

// Where a pad opens and how the editor's picture area is prepared for it.
enum class PadPlacement {
  // Over the whole screen, inserted above the picture area and the tool bar but
  // below any pad opened before it; made only once, and reopened while it exists.
  overScreen,
  // Exactly over the shown picture, in the picture area, following its zoom and
  // scrolling (the canvases).
  overPicture,
  // Over the screen below the navigation bar; hides the editor's picture view
  // (the image pads show their own fitted copy).
  belowNavigationBar,
  // Inside the editor's picture view, as large as it.
  insidePicture,
};

// What the editor hands a pad's factory.
struct PadRequest {
  // The frame the placement gives, in the coordinates of the view the pad goes into.
  Rect frame;
  // The target picture (work in progress, else the last result, else the original).
  Image image;
  // The stored drawing colour and width.
  Color color;
  float width = 0;
  // The tapped tool's tag (the shape canvas draws the shape of its tag).
  int toolTag = 0;
  // The size of the shown picture (the crop view's largest size).
  Size maxSize;
  // The editor, for the pads that report back (every delegate interface of
  // EditorPadDelegates.h). Views hold their delegates without owning them; the
  // text pad alone keeps the editor alive while it is open.
  std::shared_ptr<EditorPadHost> editor;
};

class ToolPad {
 public:
  virtual ~ToolPad() = default;

  // The picture "Apply" takes from this pad, or none when the pad hands its work
  // over as it goes (the canvases) or yields nothing (the colour pad).
  virtual std::optional<Image> resultForApply() { return std::nullopt; }
  // True while the pad holds a drawing that opening a guarded tool would drop.
  virtual bool holdsUnappliedDrawing() const { return false; }
  // Asked after the pad was taken off the screen while closing: a picture here
  // becomes the editor's work in progress (a curve survives leaving its tool).
  virtual std::optional<Image> resultOnClose() { return std::nullopt; }
  // "Undo" was tapped while the pad is open.
  virtual void undoTapped() {}
  // The stored drawing colour or width changed while the pad is open.
  virtual void drawingColorWidthChanged(const Color& color, float width) {
    (void)color;
    (void)width;
  }
  // The colour pad's sliding panel: shown or hidden while the pad stays open.
  // Pads without a panel ignore it.
  virtual void colorSelectionPadShow(bool show) { (void)show; }
  virtual bool isColorPadVisible() const { return false; }
};

// What a catalogue row's factory makes: the pad's view (which implements
// ToolPad), or none when the pad cannot be made.
using PadFactory = std::shared_ptr<View> (*)(const PadRequest& request);

}  // namespace lv
