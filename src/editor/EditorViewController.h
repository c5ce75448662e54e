#pragma once
// The editor screen: one editing session over one picture. It shows the target
// picture fitted into a zoomable picture area above the tool bar, switches its
// navigation bar between idle mode ("Cancel", share, reset) and editing mode
// ("Editor", "Apply", "Undo"), opens the tools of the catalogue, shares the
// finished picture (auto-saving it first when the user asked for that) and tells
// its owner when the session ends.
//
// The pictures, "Apply", "Undo", "Reset" and the undo stack belong to its
// EditorSession: `originalImage`, `resultImage` and `modifiedImage` (work in
// progress) are the session's, and every tool opens on its target picture.
//
// Ownership: the editor owns its session, its views and one open pad per tool
// tag, and holds its owner strongly while the session lasts. The owner usually
// presents the editor, so the two hold each other; the editor lets go of its owner
// when the session ends (after "Cancel" or a completed share), which breaks the
// cycle.
//
//   auto editor = EditorViewController::create(picture, owner);
//   home->presentViewController(NavigationController::create(editor), true);

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/BaseViewController.h"
#include "editor/EditorPadDelegates.h"
#include "editor/EditorSession.h"
#include "editor/EditorViewControllerDelegate.h"
#include "editor/ToolPad.h"
#include "editor/ZoomedDisplayCopy.h"
#include "platform/core/Translate.h"
#include "platform/runtime/RunLoop.h"
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/ScrollView.h"

namespace lv {

class ActivityIndicator;
class Button;
class Control;
class ImageView;
class ShareSheetController;
struct ToolCatalogEntry;

class EditorViewController : public BaseViewController,
                             public EditorPadHost,
                             public ScrollViewDelegate,
                             public PopoverPresentationControllerDelegate {
 public:
  // The screen's title in both navigation modes.
  static constexpr const char* kTitle = N_("Edit Mode");

  // initWithImage:withDelegate: — keeps a copy of `image` as the original picture
  // and pushes it on the undo stack (the previous session emptied the stack).
  static std::shared_ptr<EditorViewController> create(const Image& image,
                                                      std::shared_ptr<EditorViewControllerDelegate> delegate);
  EditorViewController(const Image& image, std::shared_ptr<EditorViewControllerDelegate> delegate);
  ~EditorViewController() override;

  // ---- A photo shown before its whole picture is decoded ----
  // The photo's size as shown (upright, in pixels: the whole picture's size at
  // scale 1) and a reduced decode of it at the screen's scale, shown meanwhile.
  struct FirstFrame {
    Size pictureSize;
    Image displayCopy;
  };
  // An editor that shows `frame` at once and waits for the whole picture: every
  // tap that needs the picture (a tool, share, reset, copy, save) waits for it,
  // in order, with the activity indicator over the picture.
  static std::shared_ptr<EditorViewController> create(const FirstFrame& frame,
                                                      std::shared_ptr<EditorViewControllerDelegate> delegate);
  EditorViewController(const FirstFrame& frame, std::shared_ptr<EditorViewControllerDelegate> delegate);
  bool awaitsPicture() const { return session_.awaitsOriginal(); }
  // The whole picture is in: it becomes the original picture (pushed on the
  // undo stack), the reduced copy stays the picture view's copy, and the taps
  // that waited run in the order they came. Ignored once the session is over.
  void receivePicture(const Image& picture);
  // The whole picture could not be decoded: the editor goes away (without
  // animation) and the session ends; `gone` runs once it has.
  void pictureCouldNotBeDecoded(std::function<void()> gone);
  // The indicator over the picture while a tap waits for the whole picture
  // (hidden otherwise); none before the first such tap.
  View* pictureIndicator() const;
  static constexpr const char* kPictureIndicatorLabel = "Loading the picture";

  // ---- The session's pictures ----
  EditorSession& session() { return session_; }
  const Image& originalImage() const { return session_.original(); }
  const Image& resultImage() const { return session_.result(); }
  void setResultImage(const Image& image) { session_.setResult(image); }
  Image modifiedImage() const { return session_.workInProgress(); }
  void setModifiedImage(const Image& image) { session_.setWorkInProgress(image); }
  Image getTargetImage() const { return session_.target(); }
  EditorViewControllerDelegate* delegate() const { return delegate_.get(); }

  // ---- Views ----
  ImageView* imageView() const { return imageView_.get(); }
  ScrollView* mainContainerScrollView() const { return mainContainerScrollView_.get(); }
  ScrollView* tabbarScrollView() const { return tabbarScrollView_.get(); }
  ShareSheetController* activityViewController() const { return activityViewController_.get(); }
  PopoverPresentationController* popoverController() const { return popoverController_.get(); }

  // ---- Screen ----
  void viewDidLoad() override;
  void viewWillTransitionToSizeWithTransitionCoordinator(Size size, TransitionCoordinator& coordinator) override;

  // Lays out the picture area and shows the target picture fitted into it.
  void loadImageInContainer();
  // The size, in points, at which the picture area shows a picture of
  // `pictureSize` when the editor opens on this device.
  static Size openingShownSize(Size pictureSize);
  // The area (points) a picture is fitted into when the editor opens on this
  // device.
  static Size openingPictureArea();
  // Hands the picture view a display copy of `picture` made elsewhere (a reduced
  // decode of the picture's file, at the screen's scale), before the screen
  // loads. It is shown as long as `picture` is shown at the copy's size, also
  // after undoing back to it; any other picture or size makes its own copy.
  void seedDisplayCopy(const Image& picture, const Image& copy) { session_.seedDisplayCopy(picture, copy); }
  // The editor was made but never shown (another screen came first): its
  // picture comes off the undo stack again.
  void withdrawUnshown() { session_.withdraw(); }
  // Idle mode (editing false) or editing mode, with or without "Undo".
  void updateNavigationItemsWithEditingModeWithUndo(bool editing, bool undo);
  // Whether the bar shows editing mode now (for hosts and tests).
  bool isInEditingMode() const { return editingMode_; }

  // ---- Button actions ----
  void onClickEditor(Control& sender);
  void onClickApply(Control& sender);
  void onClickUndo(Control& sender);
  void onClickReset(Control& sender);
  void onClickCancel(Control& sender);
  void onClickAction(Control& sender);

  // ---- The desktop window's keys that have no button ----
  // Redo (Ctrl+Shift+Z, Ctrl+Y) while editing: the step "Undo" took back
  // returns, as the work in progress. False when there is nothing to redo.
  bool redo();
  // What copy and save hand on: the picture "Share" would share, with the open
  // tool's result laid in as "Apply" would take it (the session stays as it is).
  Image currentPicture();
  // Ctrl+C: the current picture goes to the clipboard; the session goes on and
  // "Copied" shows a moment.
  void copyPicture();
  // Ctrl+S (askAlways false): the current picture is written to the file it
  // was last saved to in this session, or to the one the file chooser gives the
  // first time; Ctrl+Shift+S (askAlways true) always asks. The session goes on;
  // "Saved to NAME" shows a moment once the file is written.
  // `saved`, when given, runs once the file is written.
  void savePicture(bool askAlways, std::function<void()> saved = {});
  // True while the editor holds edits that were neither shared nor saved: its
  // target picture is an edit of the original, not the picture last saved, and
  // not a picture copied that the clipboard still holds.
  bool hasUnkeptEdits() const;
  // As hasUnkeptEdits, but a copy to the clipboard does not count: only a save.
  bool hasUnsavedEdits() const;
  // On the desktop, after each committed edit and once a save is written: the
  // picture with unsaved edits is kept for recovery after a crash, or the kept
  // file goes at once when nothing is left unsaved (see EditorRecovery). The
  // picture is kept after a pause in the edits, kKeepDelay after the last one
  // and no later than kKeepAtLatest after the first not yet kept, once the
  // strokes handed over are drawn: keeping it never holds up a stroke.
  void keepUnsavedPicture();
  static constexpr double kKeepDelay = 1.5;
  static constexpr double kKeepAtLatest = 5;
  // The window is about to close with such edits: "Discard changes?" asks, with
  // "Cancel" (the window stays), "Discard" (`close` runs) and "Save…" (the
  // file chooser; `close` runs once the picture is written).
  void askToDiscardChanges(std::function<void()> close);
  static constexpr const char* kDiscardTitle = N_("Discard changes?");
  // A short confirmation over the screen, above the tool bar.
  void showConfirmation(const std::string& text);
  // The "We're Sorry" alert with `message`, over the editor.
  void showFailure(const std::string& message);
  static constexpr const char* kSorryTitle = N_("We're Sorry");

  // Ends the current tool and returns to idle mode.
  void resetEditorComponents();
  // Closes every pad.
  void removeAllToolsFromContainer();
  // hideNavigationBar (below, for the text pad) clears the navigation bar and
  // slides it away while the text pad needs the room, or brings it back in
  // editing mode.

  // ---- Tool bar and dispatch ----
  // Builds the tool bar's buttons from the stored tool order.
  void buildBottomTabbarOnBottomScrollView();
  // Reopens the drawing tool used last, if it is still in the tool bar.
  void openDefaultSelectionControl();
  // What a tap on a tool bar button does (by the sender's tag).
  void tabbarOptionClick(View& sender);
  // True, after an alert, when switching to another tool must wait because a
  // shape or curve drawing has not been applied.
  bool isEditingMarkerOn();

  // Opens the pad of a catalogue row (the catalogue's opener column): the
  // picture area prepared, the pad made by the row's factory with the frame and
  // picture its placement gives, and kept under its pad's tag.
  void openToolPad(const ToolCatalogEntry& tool);

  // ---- What the pads report (EditorPadHost) ----
  void colorSelectedDelegateAction(const Color& color) override;
  void widthSelectedDelegateAction(float width) override;
  void successfullyDrawnTextureDrawnLayer(const Texture_Image* texture, const Image& layer) override;
  void touchDelegateAction() override;
  void successfullyDrawnCureve(const Image& image) override;
  void updateImageAfterRotation(const Image& image) override;
  void hideNavigationBar(bool hide) override;

  // ---- Pads (none while closed) ----
  // The open pad of a tool (by its catalogue row), or nullptr.
  View* padFor(const ToolCatalogEntry& tool) const;
  // The same by tool name ("Rotate"), for hosts and tests.
  View* padForTool(const std::string& toolName) const;
  ToolPad* toolPadForTool(const std::string& toolName) const;

  // ---- Delegates ----
  View* viewForZoomingInScrollView(ScrollView& scrollView) override;
  void scrollViewDidZoom(ScrollView& scrollView) override;
  void scrollViewDidScroll(ScrollView& scrollView) override;
  void popoverPresentationControllerWillRepositionPopoverToRectInView(PopoverPresentationController& popover,
                                                                      Rect& rect, View*& view) override;
  void popoverPresentationControllerDidDismissPopover(PopoverPresentationController& popover) override;

  // The platform's blue, which the picture view takes behind a shape canvas.
  static Color canvasBackdropColor() { return Color(0, 0, 1, 1); }

 private:
  void addMainContainerScrollView();
  void addImageViewOnContainerScrollView();
  void addBottomOptionScrollView();
  // The tool bar's frame: the bottom of the screen, its height and the bottom
  // inset high, the screen wide.
  static Rect toolBarFrame();
  // The y of the picture area: below the navigation bar and the gap.
  double pictureAreaTop() const;
  // The frame the full-screen image pads are opened with.
  Rect imagePadFrame() const;
  // The frame the shape and curve canvases are opened with: over the shown
  // picture, in the picture area's coordinates.
  Rect canvasFrame() const;
  // Lays every open drawing canvas exactly over the picture as it shows now,
  // zoomed and scrolled with it: a touch lands on the picture point under it.
  void layCanvasesOverPicture();
  // Shows `picture` (a display copy of `source`) in the picture view; the
  // caller asks for the sharp copy once the view has its size.
  void showInPictureView(const Image& picture, const Image& source);
  // On the desktop, where the picture area zooms from the pointer and the keys:
  // the zoomed picture shows its own pixels once a copy for the zoom is made.
  void sharpenZoomedPicture();
  // Every opener but the colour pad's starts with this.
  void prepareAreaForTool(double maximumZoom);
  // "Editor", "Apply" and "Reset" end with this: the components reset, the undo
  // stack restarted with the target picture, the picture shown again.
  void startNewStep();
  // The open pad that gives "Apply" its picture: the lowest apply priority.
  ToolPad* padForApply() const;
  // The end of a session: the owner has been told; empty everything.
  void endSession();
  void shareSheetFinished(bool completed);
  // Writes `picture` to `file` off the main thread, then confirms or alerts;
  // the file becomes the session's saved file once written.
  void writePicture(const Image& picture, const std::filesystem::path& file, std::function<void()> saved);
  // The frame a placement gives a pad, and what a row's factory is handed.
  Rect padFrame(PadPlacement placement) const;
  PadRequest request(const ToolCatalogEntry& tool);
  // Takes the pad kept under `slot` off the screen and drops it; a pad that
  // hands a picture over on closing makes it the work in progress.
  void closePad(int slot);
  // Hides the colour pad's panel when it shows.
  void hideColorPanel();
  // Gives the open pads the stored colour and width.
  void updatePadsWithStoredColorAndWidth();
  // While the whole picture is still being decoded, keeps `tap` for when it is
  // in (showing the activity indicator when `indicate`) and returns true; else
  // returns false and the caller goes on at once.
  bool waitForPicture(std::function<void(EditorViewController&)> tap, bool indicate = true);
  void showPictureIndicator(bool show);
  // The timed half of keepUnsavedPicture: keeps the picture once no stroke is pending.
  void keepPictureNow();
  void keepPictureAfter(double seconds);
  void cancelKeeping();

  std::shared_ptr<EditorViewControllerDelegate> delegate_;
  EditorSession session_;
  // What shows until the whole picture is in, and the taps waiting for it.
  FirstFrame firstFrame_;
  std::vector<std::function<void(EditorViewController&)>> waitingTaps_;
  std::shared_ptr<ActivityIndicator> pictureIndicator_;
  bool ended_ = false;
  // The pending keep of the unsaved picture, and when the first edit it waits
  // to keep was made (on the main loop's clock).
  RunLoop::TimerId keepTimer_ = 0;
  double firstUnkeptEdit_ = 0;

  std::shared_ptr<ImageView> imageView_;
  std::shared_ptr<ScrollView> mainContainerScrollView_;
  std::shared_ptr<ScrollView> tabbarScrollView_;
  std::shared_ptr<ShareSheetController> activityViewController_;
  std::shared_ptr<PopoverPresentationController> popoverController_;
  bool editingMode_ = false;
  // The picture the picture view shows a display copy of, and its sharp copy
  // for the zoom (the desktop only).
  Image shownPicture_;
  // The picture shown is the session's target picture, asked for only when needed.
  bool shownIsTarget_ = false;
  ZoomedDisplayCopy zoomedCopy_;

  // The open pads by the tag they are kept under (ToolCatalog::padSlot), one
  // each; the editor closes them in tag order.
  std::map<int, std::shared_ptr<View>> pads_;
};

}  // namespace lv
