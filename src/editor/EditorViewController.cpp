/*
 * Runs the picture editor screen: a zoomable picture area holds the picture view, and a scrolling
 * bar of tool buttons sits below it. A tool tap is dispatched by its catalogue entry, which opens
 * a pad placed over the screen, over or inside the picture, or below the navigation bar. Each pad
 * is kept in pads_ under its slot. Results from Apply, Undo, strokes and closing pads go into
 * session_, and the picture is refitted after each change. After each edit, a copy of the unsaved
 * picture is kept for recovery on a delayed, coalescing timer. When the editor opens from a
 * reduced first frame, taps are queued until receivePicture delivers the whole picture.
 */
#include "editor/EditorViewController.h"

#include <iostream>
#include <vector>

#include "base/InitialSetupHelper.h"
#include "base/PreferencesHelper.h"
#include "editor/CommonMethodsHelper.h"
#include "editor/EditorNavigationItems.h"
#include "editor/EditorRecovery.h"
#include "editor/EditorToolBar.h"
#include "editor/SharedModel.h"
#include "editor/ToolCatalog.h"
#include "platform/core/Translate.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/RunLoop.h"
#include "platform/screens/ShareSheetController.h"
#include "platform/services/Clipboard.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/services/ShareSheetActivities.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace lv {

namespace {

// The picture area. While a drawing canvas is open the area lies above the
// colour panel's surround; a touch on its own empty band (outside the picture)
// then goes through to what lies below, so a tap there still closes the panel.
class PictureArea final : public ScrollView {
 public:
  // Turned on by layCanvasesOverPicture whenever a canvas lies in the area, and off when none
  // does.
  void setPassesTouchesOutsidePicture(bool passes) { passesOutsidePicture_ = passes; }
  View* hitTest(Point point, const TouchEvent* event) override {
    View* hit = ScrollView::hitTest(point, event);
    // A hit on the area itself becomes no hit, so the touch goes to views behind. Hits on the
    // picture or a canvas inside the area are returned unchanged.
    return passesOutsidePicture_ && hit == this ? nullptr : hit;
  }

 private:
  bool passesOutsidePicture_ = false;
};

// The navigation bar ends here; the picture area and the full-screen pads start
// below it.
constexpr double kNavigationBarBottom = 64;
// The zoom limit of the area while no tool sets its own; resetEditorComponents restores it.
constexpr double kMaximumZoom = 5;
constexpr double kHideBarDuration = 0.2;

bool isPad() { return Device::current().isPad(); }
double bottomInset() { return SharedModel::sharedInstance().edgeInset().bottom; }

// The height of the picture area above a tool bar whose top is at `toolBarTop`.
double pictureAreaHeight(double toolBarTop) {
  // For example, a tool bar top at 700 and a doubled gap of 20 leave 700 - (20 + 64) = 616 points.
  return toolBarTop - (SharedModel::sharedInstance().doubleTheGapForMainImage() + kNavigationBarBottom);
}

ToolPad* asToolPad(View* view) { return dynamic_cast<ToolPad*>(view); }

}  // namespace

// ---- Creation ----

std::shared_ptr<EditorViewController> EditorViewController::create(
    const Image& image, std::shared_ptr<EditorViewControllerDelegate> delegate) {
  return std::make_shared<EditorViewController>(image, std::move(delegate));
}

EditorViewController::EditorViewController(const Image& image, std::shared_ptr<EditorViewControllerDelegate> delegate)
    : delegate_(std::move(delegate)), session_(image) {
  // The title shown while the navigation bar is visible; hideNavigationBar clears it and sets it
  // back.
  setTitle(_(kTitle));
}

std::shared_ptr<EditorViewController> EditorViewController::create(
    const FirstFrame& frame, std::shared_ptr<EditorViewControllerDelegate> delegate) {
  return std::make_shared<EditorViewController>(frame, std::move(delegate));
}

EditorViewController::EditorViewController(const FirstFrame& frame,
                                           std::shared_ptr<EditorViewControllerDelegate> delegate)
    : delegate_(std::move(delegate)), session_(Image()), firstFrame_(frame) {
  setTitle(kTitle);
}

EditorViewController::~EditorViewController() {
  // A keep still waiting on the main loop is cancelled, so it cannot run for an editor that is
  // going away.
  cancelKeeping();
  // The popover's delegate is cleared only while it still points at this editor.
  if (popoverController_ && popoverController_->delegate() == this) popoverController_->setDelegate(nullptr);
  if (mainContainerScrollView_) mainContainerScrollView_->setDelegate(nullptr);
  // Each kept pad is taken out of the view tree and released before the editor's own views are
  // removed.
  for (auto& kept : pads_) {
    if (kept.second) kept.second->removeFromSuperview();
    kept.second.reset();
  }
  if (imageView_) imageView_->removeFromSuperview();
  if (mainContainerScrollView_) mainContainerScrollView_->removeFromSuperview();
  if (tabbarScrollView_) tabbarScrollView_->removeFromSuperview();
}

// ---- Building the screen ----

void EditorViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setAutomaticallyAdjustsScrollViewInsets(false);
  updateNavigationItemsWithEditingModeWithUndo(false, false);
  addMainContainerScrollView();
  addImageViewOnContainerScrollView();
  addBottomOptionScrollView();
  // The picture is fitted only after the tool bar exists, since the area's height runs down to the
  // bar's top. The stored tool opens last, over the fitted picture.
  loadImageInContainer();
  openDefaultSelectionControl();
}

void EditorViewController::addMainContainerScrollView() {
  // A PictureArea, not a plain scroll view, so that its touches can pass through while a canvas is
  // open.
  mainContainerScrollView_ = std::make_shared<PictureArea>();
  ScrollView& area = *mainContainerScrollView_;
  area.setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
  area.setBackgroundColor(Color::clear());
  area.setDelegate(this);
  area.setMinimumZoomScale(1);
  area.setMaximumZoomScale(kMaximumZoom);
  // Zoom runs from 1 to kMaximumZoom and starts unzoomed; tools may lower the limit through
  // prepareAreaForTool.
  area.setZoomScale(1);
  area.setClipsToBounds(true);
  area.setContentMode(ContentMode::ScaleAspectFit);
  view()->addSubview(mainContainerScrollView_);
}

void EditorViewController::addImageViewOnContainerScrollView() {
  // The picture view is the view the area zooms (see viewForZoomingInScrollView). Pads placed
  // inside the picture become its subviews.
  imageView_ = std::make_shared<ImageView>();
  imageView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
  imageView_->setBackgroundColor(Color::clear());
  imageView_->setUserInteractionEnabled(true);
  imageView_->setContentMode(ContentMode::ScaleAspectFill);
  imageView_->setClipsToBounds(true);
  mainContainerScrollView_->addSubview(imageView_);
}

void EditorViewController::addBottomOptionScrollView() {
  tabbarScrollView_ = ScrollView::create();
  tabbarScrollView_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
  // A near-black grey: each channel is 28/255, about 0.11.
  tabbarScrollView_->setBackgroundColor(Color(28 / 255.0, 28 / 255.0, 28 / 255.0, 1));
  tabbarScrollView_->setShowsHorizontalScrollIndicator(false);
  view()->addSubview(tabbarScrollView_);
  // The buttons are built once the bar is in the view; their row width sets the bar's content
  // size.
  buildBottomTabbarOnBottomScrollView();
}

Rect EditorViewController::toolBarFrame() {
  const Rect screen = Device::current().screenBounds();
  const double barHeight = SharedModel::sharedInstance().bottomViewHeight();
  // The bar reaches the screen's bottom and includes the inset. For example, a screen 812 high
  // with a bar of 60 and an inset of 34 gives y 718 and a height of 94.
  return {0, screen.height() - barHeight - bottomInset(), screen.width(), bottomInset() + barHeight};
}

double EditorViewController::pictureAreaTop() const {
  // Half the bottom inset is added. For example, a gap of 10 and an inset of 34 give 10 + 64 + 17
  // = 91.
  return (SharedModel::sharedInstance().gapForMainImage() + kNavigationBarBottom) + bottomInset() * 0.5;
}

// ---- Fitting and zooming ----

void EditorViewController::loadImageInContainer() {
  // Nothing to fit until viewDidLoad has built all three views.
  if (!mainContainerScrollView_ || !imageView_ || !tabbarScrollView_) return;
  const double screenWidth = Device::current().screenBounds().width();
  const Rect area(0, pictureAreaTop(), screenWidth, pictureAreaHeight(tabbarScrollView_->frame().y()));
  mainContainerScrollView_->setFrame(area);
  // The content is as big as the area, so at zoom 1 there is nothing to scroll.
  mainContainerScrollView_->setContentSize(area.size);

  const Image target = getTargetImage();
  // Until the whole picture is in, its reduced decode stands in for it at the
  // place and size the picture will have.
  const bool waiting = awaitsPicture();
  const Size fitted =
      CommonMethodsHelper::modifiedSizeScaledToSize(waiting ? firstFrame_.pictureSize : target.size(), area.size);
  showInPictureView(waiting ? firstFrame_.displayCopy : session_.displayCopy(target, fitted), target);
  const Rect shown(0, 0, fitted.width, fitted.height);
  imageView_->setFrame(shown);
  // Views inside the picture, such as an inside-picture pad, take the picture's new size at its
  // own origin.
  for (const auto& sub : imageView_->subviews()) sub->setFrame(shown);

  const double x = area.width() > fitted.width ? (area.width() - fitted.width) / 2 : 0;
  const double y = area.height() > fitted.height ? (area.height() - fitted.height) / 2 : 0;
  // The fitted picture is centred on each axis where the area is larger. For example, a 375 × 281
  // picture in a 375 × 616 area lands at x 0, y (616 - 281) / 2 = 167.5.
  imageView_->setFrame(Rect(x, y, fitted.width, fitted.height));

  // Runs after the frame is final, since it reads the area's current zoom against the picture view
  // as now laid out.
  sharpenZoomedPicture();

  // The device turned: bring an open tool back over the re-fitted picture. On
  // the tablet the crop view is rebuilt on the new geometry; on the phone it
  // follows the picture view's new size and keeps covering the same part. A
  // canvas over the picture follows it on every device.
  if (isPad()) {
    for (const ToolCatalogEntry& tool : ToolCatalog::entries()) {
      View* pad = padFor(tool);
      // Only a pad whose tool is marked for reopening, and which sits inside the picture view, is
      // rebuilt.
      if (!pad || !tool.reopenOnRefit || pad->superview() != imageView_.get()) continue;
      pad->removeFromSuperview();
      // The slot is emptied so openToolPad makes a new pad with a request carrying the new frame
      // and size. Only the first such tool found is rebuilt, and openToolPad lays the canvases
      // itself, which is why the method returns here.
      pads_.erase(ToolCatalog::padSlot(tool));
      openToolPad(tool);
      return;
    }
  }
  layCanvasesOverPicture();
  // The waiting indicator, if any, is moved to the area's new centre.
  if (pictureIndicator_) pictureIndicator_->setCenter(mainContainerScrollView_->center());
}

void EditorViewController::layCanvasesOverPicture() {
  if (!imageView_ || !mainContainerScrollView_) return;
  bool canvasOpen = false;
  for (const ToolCatalogEntry& tool : ToolCatalog::entries()) {
    if (tool.placement != PadPlacement::overPicture) continue;
    View* canvas = padFor(tool);
    // A pad counts as an open canvas only while it is a direct subview of the picture area.
    if (!canvas || canvas->superview() != mainContainerScrollView_.get()) continue;
    canvasOpen = true;
    // The canvas keeps the size the picture is shown at, so what it draws maps
    // onto the picture as at zoom 1, and takes the picture's zoom and place.
    canvas->setTransform(AffineTransform::identity());
    canvas->setFrame(Rect(Point(), imageView_->bounds().size));
    canvas->setTransform(imageView_->transform());
    canvas->setCenter(imageView_->center());
  }
  // Over a canvas one finger draws; two fingers move and zoom the picture.
  mainContainerScrollView_->panGestureRecognizer().setMinimumNumberOfTouches(canvasOpen ? 2 : 1);
  // The static_cast holds because addMainContainerScrollView always makes the area a PictureArea.
  static_cast<PictureArea&>(*mainContainerScrollView_).setPassesTouchesOutsidePicture(canvasOpen);
  // A canvas lies above the colour panel's surround, as a pad opened over the
  // screen does; the picture area and the panel never overlap.
  if (View* screen = view().get()) {
    // The area is brought forward only while a canvas is open; otherwise it goes behind the bar
    // and any pads opened on the screen.
    if (canvasOpen)
      screen->bringSubviewToFront(mainContainerScrollView_.get());
    else
      screen->sendSubviewToBack(mainContainerScrollView_.get());
  }
}

Size EditorViewController::openingPictureArea() {
  // Needs no views, only the screen bounds and the computed bar frame, so it can be asked before
  // the screen is built.
  return {Device::current().screenBounds().width(), pictureAreaHeight(toolBarFrame().y())};
}

Size EditorViewController::openingShownSize(Size pictureSize) {
  return CommonMethodsHelper::modifiedSizeScaledToSize(pictureSize, openingPictureArea());
}

void EditorViewController::showInPictureView(const Image& picture, const Image& source) {
  imageView_->setImage(picture);
  // The picture is remembered as the source of what is shown. Clearing shownIsTarget_ makes
  // sharpenZoomedPicture use this source rather than the session's target.
  shownPicture_ = source;
  shownIsTarget_ = false;
}

void EditorViewController::sharpenZoomedPicture() {
  if (!imageView_ || !mainContainerScrollView_ || !Device::current().screenIsWindow()) return;
  const double zoom = mainContainerScrollView_->zoomScale();
  // Unzoomed, the display copy serves and the picture itself is not needed: the
  // session's own is not taken then, so the next stroke can be drawn into it.
  const Image picture = shownIsTarget_ ? (zoom > 1 ? session_.target() : Image()) : shownPicture_;
  zoomedCopy_.update(*imageView_, picture, zoom);
}

// Only the picture view zooms; canvases copy its transform in layCanvasesOverPicture.
View* EditorViewController::viewForZoomingInScrollView(ScrollView&) { return imageView_.get(); }

void EditorViewController::scrollViewDidZoom(ScrollView& scrollView) {
  const Size b = scrollView.bounds().size;
  const Size c = scrollView.contentSize();
  // The picture is centred while the zoomed content is smaller than the area. For example, bounds
  // 375 × 616 and content 375 × 281 give a centre of (187.5, 140.5 + 167.5 = 308).
  imageView_->setCenter({c.width * 0.5 + std::max(0.0, (b.width - c.width) * 0.5),
                         c.height * 0.5 + std::max(0.0, (b.height - c.height) * 0.5)});
  layCanvasesOverPicture();
  sharpenZoomedPicture();
}

// Canvases follow the picture as it scrolls, not only as it zooms.
void EditorViewController::scrollViewDidScroll(ScrollView&) { layCanvasesOverPicture(); }

// ---- Navigation bar ----

void EditorViewController::updateNavigationItemsWithEditingModeWithUndo(bool editing, bool undo) {
  NavigationItem& item = navigationItem();
  // Both sides are cleared first, so no button from the previous mode remains.
  item.setLeftBarButtonItem(nullptr);
  item.setRightBarButtonItems({});
  // redo() reads this flag: redo is refused outside editing mode.
  editingMode_ = editing;
  const bool pad = isPad();
  // The titles of the bar's buttons are as wide as the English words need (60
  // points on a tablet): a translation may be shorter there ("editor bar") than
  // elsewhere, while the buttons keep the usual word as their label.
  if (editing) {
    // TRANSLATORS: the button that closes the open tool and returns to the editor.
    item.setLeftBarButtonItem(
        EditorNavigationItems::titled(_("Editor"), pad, [this](Control& b) { onClickEditor(b); }));
    auto apply = EditorNavigationItems::titled(
        C_("editor bar", "Apply"), pad, [this](Control& b) { onClickApply(b); }, _("Apply"));
    if (undo) {
      auto undoItem = EditorNavigationItems::titled(
          C_("editor bar", "Undo"), pad, [this](Control& b) { onClickUndo(b); }, _("Undo"));
      // Apply, a fixed gap of kUndoSpace, then Undo, all on the right.
      item.setRightBarButtonItems({apply, BarButtonItem::fixedSpace(EditorNavigationItems::kUndoSpace), undoItem});
    } else {
      item.setRightBarButtonItems({apply});
    }
    // The editing branch ends here; the non-editing buttons below are not added.
    return;
  }
  item.setLeftBarButtonItem(EditorNavigationItems::titled(
      C_("editor bar", "Cancel"), pad, [this](Control& b) { onClickCancel(b); }, _("Cancel")));
  auto share = EditorNavigationItems::pictured("action.png", _("Share"), pad, [this](Control& b) { onClickAction(b); });
  auto reset = EditorNavigationItems::pictured("reset", _("Reset"), pad, [this](Control& b) { onClickReset(b); });
  // Tablets put a spacer item between Share and Reset; phones place them side by side.
  if (pad)
    item.setRightBarButtonItems({share, EditorNavigationItems::spacer(), reset});
  else
    item.setRightBarButtonItems({share, reset});
}

void EditorViewController::hideNavigationBar(bool hide) {
  NavigationItem& item = navigationItem();
  if (hide) {
    item.setLeftBarButtonItem(nullptr);
    item.setRightBarButtonItems({});
    setTitle("");
  } else {
    // Showing the bar again always restores the editing buttons without Undo, whatever was shown
    // before it was hidden.
    updateNavigationItemsWithEditingModeWithUndo(true, false);
    setTitle(_(kTitle));
  }
  NavigationController* nav = navigationController();
  if (!nav) return;
  NavigationBar* bar = nav->navigationBar();
  const Rect f = bar->frame();
  // Hidden, the bar moves above the screen by the inset plus 24; shown, it sits at the inset plus
  // 20. For example, with an inset of 0 it goes to -24 or 20, animated over kHideBarDuration.
  const double y = hide ? -(bottomInset() + 24) : bottomInset() + 20;
  View::animate(kHideBarDuration, [bar, f, y] { bar->setFrame({f.x(), y, f.width(), f.height()}); });
}

// ---- Session actions ----

void EditorViewController::startNewStep() {
  // Pads are closed before undo restarts, so a result a closing pad hands over goes into the
  // session first. The picture is then refitted and a keep scheduled.
  resetEditorComponents();
  session_.restartUndo();
  loadImageInContainer();
  keepUnsavedPicture();
}

void EditorViewController::keepUnsavedPicture() {
  // Nothing is kept unless the screen is a window and a delegate is set, the same guard endSession
  // uses before dropping the kept copy.
  if (!Device::current().screenIsWindow() || !delegate_) return;
  if (!session_.hasUnsavedEdits()) {
    cancelKeeping();
    // With no unsaved edits, any kept copy is dropped instead of refreshed.
    EditorRecovery::drop();
    return;
  }
  EditorRecovery::willKeep();
  RunLoop& loop = RunLoop::main();
  // Each edit pushes the keep back by kKeepDelay, but never past kKeepAtLatest after the first
  // unkept edit. With, say, a 2 s delay and a 10 s limit: an edit at 0 schedules 2; an edit at 1
  // moves it to 3; an edit at 9 would need 11 > 10, so the keep waiting stays.
  if (!keepTimer_)
    firstUnkeptEdit_ = loop.now();
  else if (loop.now() + kKeepDelay > firstUnkeptEdit_ + kKeepAtLatest)
    return;  // Edits keep coming: the keep already waiting goes first.
  loop.cancel(keepTimer_);
  keepPictureAfter(kKeepDelay);
}

void EditorViewController::keepPictureAfter(double seconds) {
  // A weak reference is passed, so a waiting keep does not hold the editor alive.
  keepTimer_ = RunLoop::main().after(seconds, weak_from_this(), [](ViewController& self) {
    static_cast<EditorViewController&>(self).keepPictureNow();
  });
}

void EditorViewController::keepPictureNow() {
  // Cleared first, so an edit after this point starts a new delay window in keepUnsavedPicture.
  keepTimer_ = 0;
  if (ended_ || !delegate_) return;
  if (session_.hasPendingStrokes()) {
    // Not waited for: tried again once they are drawn.
    keepPictureAfter(0.1);
    return;
  }
  if (!session_.hasUnsavedEdits()) {
    EditorRecovery::drop();
    return;
  }
  const EditorSession::Still still = session_.stillTarget();
  // A still that carries a drawing is kept as the drawing; otherwise its picture is kept.
  if (still.drawing)
    EditorRecovery::keep(still.drawing, session_.sourceFile());
  else
    EditorRecovery::keep(still.picture, session_.sourceFile());
}

void EditorViewController::cancelKeeping() {
  if (keepTimer_) RunLoop::main().cancel(keepTimer_);
  keepTimer_ = 0;
}

void EditorViewController::onClickEditor(Control&) { startNewStep(); }

void EditorViewController::onClickApply(Control&) {
  // The open pad of the lowest apply priority gives the result; with none open,
  // the work in progress (a canvas's composite) does.
  if (ToolPad* resultPad = padForApply())
    session_.apply(resultPad->resultForApply().value_or(Image()));
  else
    session_.apply(session_.workInProgress());
  // Apply is followed by a fresh step: pads closed, undo restarted, picture refitted, keep
  // scheduled.
  startNewStep();
}

ToolPad* EditorViewController::padForApply() const {
  ToolPad* first = nullptr;
  int firstPriority = 0;
  for (const auto& [slot, pad] : pads_) {
    // A pad is kept under the tag of the row that owns it.
    const ToolCatalogEntry* owner = ToolCatalog::entryForTag(slot);
    ToolPad* open = asToolPad(pad.get());
    // Entries with a priority of zero or less never give the result, nor does a pad that is not a
    // ToolPad.
    if (!owner || owner->applyPriority <= 0 || !open) continue;
    // The lowest positive priority wins. For example, open pads with priorities 3 and 1 give the
    // pad with 1; on a tie, the one met first stays.
    if (!first || owner->applyPriority < firstPriority) {
      first = open;
      firstPriority = owner->applyPriority;
    }
  }
  return first;
}

void EditorViewController::onClickUndo(Control&) {
  // Every open pad hears Undo before the session steps back, then the picture is refitted to the
  // restored state.
  for (const auto& kept : pads_)
    if (ToolPad* open = asToolPad(kept.second.get())) open->undoTapped();
  session_.undo();
  loadImageInContainer();
  keepUnsavedPicture();
}

bool EditorViewController::redo() {
  // Returns false, doing nothing, outside editing mode or when the session has nothing to redo.
  if (!editingMode_ || !session_.canRedo()) return false;
  // The pads hear it as they hear "Undo": the picture under them changes.
  for (const auto& kept : pads_)
    if (ToolPad* open = asToolPad(kept.second.get())) open->undoTapped();
  session_.redo();
  loadImageInContainer();
  keepUnsavedPicture();
  return true;
}

void EditorViewController::onClickReset(Control&) {
  // While the whole picture is still awaited, the reset is queued and run by receivePicture;
  // otherwise it runs now.
  if (waitForPicture([](EditorViewController& self) {
        self.session_.reset();
        self.startNewStep();
      }))
    return;
  session_.reset();
  startNewStep();
}

void EditorViewController::onClickCancel(Control&) {
  // A strong reference keeps the editor alive until the dismissal finishes; the delegate is told
  // before the session ends.
  auto self = std::static_pointer_cast<EditorViewController>(shared_from_this());
  dismissViewController(true, [self] {
    if (auto owner = self->delegate_) owner->editImageCancelAction(nullptr);
    self->endSession();
  });
}

void EditorViewController::endSession() {
  // Shared, or closed with "Cancel": a normal end, nothing to recover.
  cancelKeeping();
  if (Device::current().screenIsWindow()) EditorRecovery::drop();
  // Set early: keepPictureNow, waitForPicture, receivePicture and pictureCouldNotBeDecoded all
  // stop once it is true.
  ended_ = true;
  // Taps queued while waiting for the picture are dropped, not run.
  waitingTaps_.clear();
  showPictureIndicator(false);
  session_.reset();
  resetEditorComponents();
  // The session is reset and its pads cleared before it is ended.
  session_.end();
  activityViewController_.reset();
  if (popoverController_ && popoverController_->delegate() == this) popoverController_->setDelegate(nullptr);
  popoverController_.reset();
  // The owner presented this editor and is held by it: let go, so neither keeps
  // the other alive once the session is over.
  delegate_.reset();
}

void EditorViewController::resetEditorComponents() {
  // Work in progress is discarded before the pads close, so only a result a pad hands over on
  // closing survives.
  session_.discardWorkInProgress();
  if (imageView_) imageView_->setHidden(false);
  if (mainContainerScrollView_) {
    mainContainerScrollView_->setMaximumZoomScale(kMaximumZoom);
    // Restores the default zoom limit and returns to zoom 1, undoing any prepareAreaForTool.
    mainContainerScrollView_->setZoomScale(1);
  }
  hideColorPanel();
  updateNavigationItemsWithEditingModeWithUndo(false, false);
  // Runs last; closePad may put a closing pad's result into the session and refit the picture.
  removeAllToolsFromContainer();
}

void EditorViewController::closePad(int slot) {
  auto it = pads_.find(slot);
  if (it == pads_.end()) return;
  std::shared_ptr<View> pad = it->second;
  // An empty entry is just removed.
  if (!pad) {
    pads_.erase(it);
    return;
  }
  pad->removeFromSuperview();
  if (ToolPad* closing = asToolPad(pad.get())) {
    // Only a non-empty result becomes the work in progress; it is shown and kept at once.
    if (std::optional<Image> kept = closing->resultOnClose(); kept && *kept) {
      session_.setWorkInProgress(*kept);
      loadImageInContainer();
      keepUnsavedPicture();
    }
  }
  // Erased by slot rather than through the iterator, since loadImageInContainer above can change
  // pads_.
  pads_.erase(slot);
  // When the last canvas goes, the area returns to one-finger panning and stops passing touches.
  layCanvasesOverPicture();
}

void EditorViewController::removeAllToolsFromContainer() {
  std::vector<int> open;
  // The slots are copied first because closePad erases from pads_.
  for (const auto& kept : pads_) open.push_back(kept.first);
  for (int slot : open) closePad(slot);
  if (imageView_) {
    // A copy of the subview list is walked, since each removal changes the live list.
    const auto rest = imageView_->subviews();
    for (const auto& sub : rest) sub->removeFromSuperview();
  }
}

// ---- Share ----

void EditorViewController::onClickAction(Control& sender) {
  // The share sheet points at the share button shown when the picture is in
  // (none when a tool that waited with it has opened since).
  if (waitForPicture([](EditorViewController& self) {
        for (const auto& item : self.navigationItem().rightBarButtonItems())
          if (auto* button = dynamic_cast<Control*>(item->view()); button && button->accessibilityLabel() == "Share")
            return self.onClickAction(*button);
      }))
    return;
  // The picture shared is the session's, not an open pad's unapplied result (compare
  // currentPicture).
  const Image target = session_.pictureToShare();
  if (InitialSetupHelper::getSaveImageAutomaticallyValue()) {
    // Fire and forget: the user is not told of a failed write (the share sheet
    // still offers the picture), and the library writes atomically, so it never
    // leaves a partial file; the reason goes to standard error.
    BackgroundQueue::global().async(
        [target] { logIfFailed(PhotoLibrary::saveImage(target), "saving the picture to the photo library"); });
  }

  // Any earlier sheet and its popover are let go before the new one is made.
  activityViewController_.reset();
  if (popoverController_ && popoverController_->delegate() == this) popoverController_->setDelegate(nullptr);
  popoverController_.reset();
  auto sheet = ShareSheetController::create({target});
  activityViewController_ = sheet;
  std::weak_ptr<ViewController> weak = weak_from_this();
  // Held weakly: the sheet's handler does not keep the editor alive.
  sheet->setCompletionWithItemsHandler([weak](const std::string&, bool completed) {
    if (auto self = std::static_pointer_cast<EditorViewController>(weak.lock())) self->shareSheetFinished(completed);
  });

  if (!isPad()) {
    // On phones the sheet is presented on a later turn of the main loop, and only if the editor
    // still exists.
    RunLoop::main().async([weak, sheet] {
      if (auto self = weak.lock()) self->presentViewController(sheet, true);
    });
    return;
  }
  sheet->setModalPresentationStyle(ModalPresentationStyle::Popover);
  NavigationController* nav = navigationController();
  View* anchorView = nav ? nav->view().get() : view().get();
  PopoverPresentationController* popover = sheet->popoverPresentationController();
  popover->setSourceView(anchorView);
  // The popover points at the tapped control's bounds, converted into the anchor view's
  // coordinates.
  popover->setSourceRect(sender.convertRectToView(sender.bounds(), anchorView));
  presentViewController(sheet, true);
  // The popover controller is held so it can be detached and released later; the editor becomes
  // its delegate so repositioning goes through
  // popoverPresentationControllerWillRepositionPopoverToRectInView.
  popoverController_ = std::static_pointer_cast<PopoverPresentationController>(popover->shared_from_this());
  popover->setDelegate(this);
  popover->setPermittedArrowDirections(PopoverArrowDirection::Any);
}

// ---- Copy and save that keep the session ----

Image EditorViewController::currentPicture() {
  // An open pad's result is preferred when it is non-empty; an empty or missing result falls back
  // to the session's picture.
  if (ToolPad* resultPad = padForApply())
    if (std::optional<Image> taken = resultPad->resultForApply(); taken && *taken) return *taken;
  return session_.pictureToShare();
}

void EditorViewController::copyPicture() {
  // While the whole picture is awaited, the copy is queued and retried later.
  if (waitForPicture([](EditorViewController& self) { self.copyPicture(); })) return;
  const Image picture = currentPicture();
  const Status copied = Clipboard::general().setImage(picture);
  if (!copied) {
    logIfFailed(copied, "copying the picture");
    showFailure(substitute(_("The picture could not be copied: %s"), copied.reason()));
    return;
  }
  // Recorded only after the clipboard took the picture.
  session_.setCopied(picture);
  showConfirmation(_("Copied"));
}

void EditorViewController::savePicture(bool askAlways, std::function<void()> saved) {
  if (waitForPicture([askAlways, saved](EditorViewController& self) { self.savePicture(askAlways, saved); })) return;
  const Image picture = currentPicture();
  // Unless askAlways is set, a picture saved once before is written to the same file without
  // asking.
  if (!askAlways && !session_.savedFile().empty()) {
    writePicture(picture, session_.savedFile(), std::move(saved));
    return;
  }
  const std::string suggested =
      session_.savedFile().empty() ? std::string("Picture.png") : session_.savedFile().filename().string();
  std::weak_ptr<ViewController> weak = weak_from_this();
  const bool asked = SaveToFilesActivity::askForFile(
      suggested, [weak, picture, saved = std::move(saved)](std::optional<std::filesystem::path> file) {
        auto self = std::static_pointer_cast<EditorViewController>(weak.lock());
        // No file means the chooser was dismissed: nothing is written.
        if (self && file) self->writePicture(picture, *file, saved);
      });
  if (!asked) showFailure(_("There is no file chooser to ask where to save the picture."));
}

void EditorViewController::writePicture(const Image& picture, const std::filesystem::path& file,
                                        std::function<void()> saved) {
  std::weak_ptr<ViewController> weak = weak_from_this();
  // Runs with the write's status. On success the session records the file and picture, the keep
  // state is refreshed, a confirmation shows and saved runs; on failure only the alert shows.
  auto written = [weak, file, picture, saved = std::move(saved)](const Status& status) {
    auto self = std::static_pointer_cast<EditorViewController>(weak.lock());
    if (!self) return;
    if (!status) {
      logIfFailed(status, "saving " + file.string());
      self->showFailure(
          substitute(_("The picture could not be saved to %s: %s"), {file.filename().string(), status.reason()}));
      return;
    }
    self->session_.setSaved(file, picture);
    self->keepUnsavedPicture();
    self->showConfirmation(substitute(_("Saved to %s"), file.filename().string()));
    if (saved) saved();
  };
  const bool queued =
      BackgroundQueue::global().async([picture, file] { return savePictureFile(picture, file); }, std::move(written));
  if (!queued) showFailure(_("The app is shutting down."));
}

bool EditorViewController::hasUnkeptEdits() const { return session_.hasUnkeptEdits(Clipboard::general().image()); }

bool EditorViewController::hasUnsavedEdits() const { return session_.hasUnsavedEdits(); }

void EditorViewController::askToDiscardChanges(std::function<void()> close) {
  auto alert =
      AlertController::create(_(kDiscardTitle), _("The picture has edits that were neither saved nor shared."));
  std::weak_ptr<ViewController> weak = weak_from_this();
  alert->addAction({_("Cancel"), AlertActionStyle::Cancel, nullptr});
  // Discard drops any kept copy and closes; the alert's Cancel closes nothing.
  alert->addAction({_("Discard"), AlertActionStyle::Destructive, [weak, close](const AlertAction&) {
                      // Discarded on purpose: nothing to offer back at the next start.
                      if (auto self = std::static_pointer_cast<EditorViewController>(weak.lock()))
                        self->cancelKeeping();
                      EditorRecovery::drop();
                      close();
                    }});
  // Save always asks for a file, and passes close as the callback run after a successful write.
  alert->addAction({_("Save\u2026"), AlertActionStyle::Default, [weak, close](const AlertAction&) {
                      // After the alert has gone, so the chooser's answer finds the editor uncovered.
                      RunLoop::main().async([weak, close] {
                        if (auto self = std::static_pointer_cast<EditorViewController>(weak.lock()))
                          self->savePicture(true, close);
                      });
                    }});
  ViewController* over = navigationController() ? static_cast<ViewController*>(navigationController()) : this;
  while (over->presentedViewController()) over = over->presentedViewController();
  (void)over->presentViewController(alert, true);
}

void EditorViewController::showConfirmation(const std::string& text) {
  Window* window = view() ? view()->window() : nullptr;
  if (!window) return;
  constexpr double kAboveToolBar = 12;
  // The toast sits 12 points above the bar's top. For example, a bar at y 718 puts it at 706.
  Toast::show(*window, text, toolBarFrame().minY() - kAboveToolBar);
}

void EditorViewController::showFailure(const std::string& message) {
  auto alert = AlertController::create(_(kSorryTitle), message);
  alert->addAction({_("OK"), AlertActionStyle::Default, nullptr});
  // Over whatever lies over the editor now (the file chooser's answer may come
  // while another alert shows).
  ViewController* over = navigationController() ? static_cast<ViewController*>(navigationController()) : this;
  while (over->presentedViewController()) over = over->presentedViewController();
  // When the alert cannot be presented, the message goes to standard error instead.
  if (!over->presentViewController(alert, true)) std::cerr << "lorvane: " << message << "\n";
}

void EditorViewController::shareSheetFinished(bool completed) {
  // Only a completed share closes the editor; a dismissed sheet leaves it open.
  if (!completed) return;
  auto self = std::static_pointer_cast<EditorViewController>(shared_from_this());
  dismissViewController(true, [self] {
    // The delegate is told the edit is done, with an empty image, before the session ends.
    if (auto owner = self->delegate_) owner->editImageDoneActionResultImage(nullptr, Image());
    self->endSession();
  });
}

void EditorViewController::popoverPresentationControllerWillRepositionPopoverToRectInView(
    PopoverPresentationController&, Rect& rect, View*& inView) {
  NavigationController* nav = navigationController();
  const auto& items = navigationItem().rightBarButtonItems();
  // Without a navigation controller or a first right button with a view, the popover keeps its
  // rect.
  if (!nav || items.empty() || !items.front()->view()) return;
  View* button = items.front()->view();
  View* navView = nav->view().get();
  const Rect b = button->bounds();
  // The popover is moved to a 1 × 1 point at the bottom middle of the first right button. For
  // example, a 44 × 44 button gives (22, 44, 1, 1) in the navigation view's coordinates.
  rect = button->convertRectToView(Rect(b.midX(), b.maxY(), 1, 1), navView);
  inView = navView;
}

void EditorViewController::popoverPresentationControllerDidDismissPopover(PopoverPresentationController&) {}

// ---- Rotation ----

void EditorViewController::viewWillTransitionToSizeWithTransitionCoordinator(Size size,
                                                                             TransitionCoordinator& coordinator) {
  std::weak_ptr<ViewController> weak = weak_from_this();
  // The picture is refitted once the rotation finishes, and only if the editor still exists.
  coordinator.animateAlongsideTransitionCompletion([weak] {
    if (auto self = std::static_pointer_cast<EditorViewController>(weak.lock())) self->loadImageInContainer();
  });
  BaseViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
}

// ---- Tool bar and dispatch ----

void EditorViewController::buildBottomTabbarOnBottomScrollView() {
  const ToolOrder order = InitialSetupHelper::getToolOrder();
  const double width = EditorToolBar::addToolButtons(*tabbarScrollView_, order.activeTools, isPad(),
                                                     InitialSetupHelper::getColorPadDrawingColor(),
                                                     [this](Control& sender) { tabbarOptionClick(sender); });
  tabbarScrollView_->setFrame(toolBarFrame());
  // A content height of 0 lets the bar scroll only sideways, across the width the row needs.
  tabbarScrollView_->setContentSize({width, 0});
}

void EditorViewController::openDefaultSelectionControl() {
  // Not a tap: it opens quietly once the whole picture is in.
  if (waitForPicture([](EditorViewController& self) { self.openDefaultSelectionControl(); }, false)) return;
  const int64_t stored =
      PreferencesHelper::getSharedUserPreferences().integerForKey(PreferenceKey::editorSelectedControl);
  // A stored tag that matches no button opens nothing.
  if (View* button = tabbarScrollView_->viewWithTag(static_cast<int>(stored))) tabbarOptionClick(*button);
}

void EditorViewController::tabbarOptionClick(View& sender) {
  const int tag = sender.tag();
  if (waitForPicture([tag](EditorViewController& self) {
        // A queued tap looks its button up again by tag when it runs.
        if (View* button = self.tabbarScrollView_ ? self.tabbarScrollView_->viewWithTag(tag) : nullptr)
          self.tabbarOptionClick(*button);
      }))
    return;
  PreferencesStore& prefs = PreferencesHelper::getSharedUserPreferences();
  const ToolCatalogEntry* tool = ToolCatalog::entryForTag(sender.tag());
  // An unknown tag changes nothing but still flushes the preferences.
  if (!tool) {
    PreferencesHelper::savedPreferences();
    return;
  }
  switch (tool->dispatch) {
    case ToolDispatch::overlay:
      // An overlay leaves the other pads open and does not change the stored selection.
      updateNavigationItemsWithEditingModeWithUndo(true, true);
      openToolPad(*tool);
      break;
    case ToolDispatch::drawing:
      // A drawing tool closes the others and becomes the selection opened at the next start.
      removeAllToolsFromContainer();
      updateNavigationItemsWithEditingModeWithUndo(true, true);
      prefs.setIntegerForKey(tool->tag, PreferenceKey::editorSelectedControl);
      openToolPad(*tool);
      break;
    case ToolDispatch::guarded:
      // Refused: nothing changes, not even a flush.
      if (isEditingMarkerOn()) return;
      [[fallthrough]];
    case ToolDispatch::unguarded:
      removeAllToolsFromContainer();
      updateNavigationItemsWithEditingModeWithUndo(true, false);
      // Other tools close the open pads and store 0 as the selection.
      prefs.setIntegerForKey(0, PreferenceKey::editorSelectedControl);
      openToolPad(*tool);
      break;
  }
  PreferencesHelper::savedPreferences();
}

bool EditorViewController::isEditingMarkerOn() {
  View* screen = view().get();
  bool toolOpen = false;
  bool unapplied = false;
  for (const ToolCatalogEntry& tool : ToolCatalog::entries()) {
    if (tool.placement == PadPlacement::overScreen) continue;
    View* pad = padFor(tool);
    if (!pad) continue;
    View* home = tool.placement == PadPlacement::insidePicture ? imageView_.get() : screen;
    // Both conditions are gathered over all pads, not necessarily from the same one. A pad counts
    // as open only while it lies within its home: the picture view for inside-picture tools, the
    // screen for the rest.
    toolOpen = toolOpen || (home && pad->isDescendantOfView(home));
    const ToolPad* open = asToolPad(pad);
    unapplied = unapplied || (open && open->holdsUnappliedDrawing());
  }
  // The alert is shown, and true returned, only when both hold.
  if (!toolOpen || !unapplied) return false;
  auto alert = AlertController::create(_("Alert"), _("Please apply these changes before use this control."));
  alert->addAction({_("OK"), AlertActionStyle::Default, nullptr});
  presentViewController(alert, true);
  return true;
}

// ---- Opening the pads ----

Rect EditorViewController::imagePadFrame() const {
  const double width = mainContainerScrollView_->frame().width();
  const double height = Device::current().screenBounds().height();
  // Everything below the navigation bar at the area's width. For example, a screen 812 high gives
  // (0, 64, width, 748).
  return {0, kNavigationBarBottom, width, height - kNavigationBarBottom};
}

Rect EditorViewController::canvasFrame() const { return imageView_->frame(); }

void EditorViewController::prepareAreaForTool(double maximumZoom) {
  mainContainerScrollView_->setMaximumZoomScale(maximumZoom);
  mainContainerScrollView_->setZoomScale(1);
}

Rect EditorViewController::padFrame(PadPlacement placement) const {
  switch (placement) {
    case PadPlacement::overScreen:
      return Device::current().screenBounds();
    case PadPlacement::overPicture:
      return canvasFrame();
    case PadPlacement::belowNavigationBar:
      return imagePadFrame();
    case PadPlacement::insidePicture:
      // An inside-picture pad takes the picture view's size at that view's own origin.
      return Rect(Point(), imageView_->frame().size);
  }
  return {};
}

void EditorViewController::openToolPad(const ToolCatalogEntry& tool) {
  const int slot = ToolCatalog::padSlot(tool);
  if (tool.placement == PadPlacement::overScreen) {
    // Made once; a later tap shows its panel again.
    if (!padFor(tool) && tool.make) {
      auto pad = tool.make(request(tool));
      if (!pad) return;
      view()->insertSubviewAtIndex(pad, 2);
      pads_[slot] = pad;
    }
    if (ToolPad* open = asToolPad(padFor(tool))) open->colorSelectionPadShow(true);
    layCanvasesOverPicture();
    return;
  }
  // The zoom is reset even when no pad is made.
  prepareAreaForTool(tool.maximumZoom);
  if (!tool.make) return;
  auto pad = tool.make(request(tool));
  if (!pad) return;
  // A padTag of zero leaves the pad's tag unchanged.
  if (tool.padTag) pad->setTag(tool.padTag);
  if (tool.blueBackdrop) imageView_->setBackgroundColor(canvasBackdropColor());
  if (tool.placement == PadPlacement::insidePicture)
    imageView_->addSubview(pad);
  else if (tool.placement == PadPlacement::overPicture)
    mainContainerScrollView_->addSubview(pad);
  else
    view()->addSubview(pad);
  // A pad below the navigation bar hides the picture view; resetEditorComponents shows it again.
  if (tool.placement == PadPlacement::belowNavigationBar) imageView_->setHidden(true);
  // A new pad replaces whatever the slot held before.
  pads_[slot] = pad;
  layCanvasesOverPicture();
}

PadRequest EditorViewController::request(const ToolCatalogEntry& tool) {
  PadRequest r;
  r.frame = padFrame(tool.placement);
  r.image = getTargetImage();
  r.color = InitialSetupHelper::getColorPadDrawingColor();
  r.width = InitialSetupHelper::getColorPadDrawingWidth();
  r.toolTag = tool.tag;
  // The pad may not exceed the size the picture is shown at.
  r.maxSize = imageView_->frame().size;
  // An aliasing pointer that shares the editor's ownership while pointing at its EditorPadHost
  // part.
  r.editor = std::shared_ptr<EditorPadHost>(shared_from_this(), static_cast<EditorPadHost*>(this));
  return r;
}

// ---- What the pads report ----

View* EditorViewController::padFor(const ToolCatalogEntry& tool) const {
  // Pads are keyed by the tool's slot, not its tag; padForApply and
  // updatePadsWithStoredColorAndWidth read those keys as entry tags.
  auto it = pads_.find(ToolCatalog::padSlot(tool));
  return it == pads_.end() ? nullptr : it->second.get();
}

View* EditorViewController::padForTool(const std::string& toolName) const {
  const ToolCatalogEntry* tool = ToolCatalog::entryForToolName(toolName);
  return tool ? padFor(*tool) : nullptr;
}

ToolPad* EditorViewController::toolPadForTool(const std::string& toolName) const {
  return asToolPad(padForTool(toolName));
}

void EditorViewController::hideColorPanel() {
  const ToolCatalogEntry* colorPanel = ToolCatalog::colorPanel();
  ToolPad* panel = colorPanel ? asToolPad(padFor(*colorPanel)) : nullptr;
  // Only a panel that is showing is told to hide.
  if (panel && panel->isColorPadVisible()) panel->colorSelectionPadShow(false);
}

void EditorViewController::updatePadsWithStoredColorAndWidth() {
  const Color color = InitialSetupHelper::getColorPadDrawingColor();
  const float width = InitialSetupHelper::getColorPadDrawingWidth();
  for (const auto& [slot, pad] : pads_) {
    const ToolCatalogEntry* owner = ToolCatalog::entryForTag(slot);
    // Only pads whose owning entry takes colour and width hear the change.
    if (!owner || !owner->takesColorAndWidth) continue;
    if (ToolPad* canvas = asToolPad(pad.get())) canvas->drawingColorWidthChanged(color, width);
  }
}

void EditorViewController::colorSelectedDelegateAction(const Color& color) {
  InitialSetupHelper::setColorDrawingColor(color);
  const ToolCatalogEntry* colorPanel = ToolCatalog::colorPanel();
  if (colorPanel)
    if (auto* colorButton = dynamic_cast<Button*>(tabbarScrollView_->viewWithTag(colorPanel->tag)))
      colorButton->setTintColor(InitialSetupHelper::getColorPadDrawingColor());
  updatePadsWithStoredColorAndWidth();
}

void EditorViewController::widthSelectedDelegateAction(float width) {
  InitialSetupHelper::setColorDrawingWidth(width);
  updatePadsWithStoredColorAndWidth();
}

void EditorViewController::successfullyDrawnTextureDrawnLayer(const Texture_Image*, const Image& layer) {
  // The layer has the size the picture is shown at, at the screen's scale. The
  // picture with the stroke is not held here (it is being drawn off the main
  // thread, and the next stroke goes into it in place while no one holds it).
  showInPictureView(session_.addLayer(layer, imageView_->bounds().size), Image());
  // Set after showInPictureView, which clears it, so a zoomed view is sharpened from the session's
  // target.
  shownIsTarget_ = true;
  sharpenZoomedPicture();
  keepUnsavedPicture();
}

void EditorViewController::touchDelegateAction() { hideColorPanel(); }

void EditorViewController::successfullyDrawnCureve(const Image& image) {
  // The picture goes into the session without refitting the view; only a keep is scheduled.
  session_.addPicture(image);
  keepUnsavedPicture();
}

void EditorViewController::updateImageAfterRotation(const Image& image) {
  // Shown at the picture view's current size, with the rotated image as the source for sharpening.
  showInPictureView(session_.displayCopy(image, imageView_->bounds().size), image);
  sharpenZoomedPicture();
  session_.discardWorkInProgress();
  keepUnsavedPicture();
}

}  // namespace lv

namespace lv {

// ---- A photo shown before its whole picture is decoded ----

bool EditorViewController::waitForPicture(std::function<void(EditorViewController&)> tap, bool indicate) {
  // Returns false when the picture is not awaited or the session has ended, and the caller goes
  // ahead; otherwise the tap is queued for receivePicture.
  if (!awaitsPicture() || ended_) return false;
  waitingTaps_.push_back(std::move(tap));
  if (indicate) showPictureIndicator(true);
  return true;
}

void EditorViewController::showPictureIndicator(bool show) {
  if (!show) {
    // Hiding only stops the animation; receivePicture also removes the indicator from the view.
    if (pictureIndicator_) pictureIndicator_->stopAnimating();
    return;
  }
  if (!isViewLoaded() || !mainContainerScrollView_) return;
  // Made once and reused; it takes no touches.
  if (!pictureIndicator_) {
    pictureIndicator_ = ActivityIndicator::create(ActivityIndicatorStyle::Large);
    pictureIndicator_->setAccessibilityLabel(kPictureIndicatorLabel);
    pictureIndicator_->setUserInteractionEnabled(false);
  }
  // Added again on each show, centred on the picture area.
  view()->addSubview(pictureIndicator_);
  pictureIndicator_->setCenter(mainContainerScrollView_->center());
  pictureIndicator_->startAnimating();
}

View* EditorViewController::pictureIndicator() const { return pictureIndicator_.get(); }

void EditorViewController::receivePicture(const Image& picture) {
  // Ignored when nothing is awaited, the session has ended, or the picture is empty.
  if (!awaitsPicture() || ended_ || !picture) return;
  session_.receiveOriginal(picture);
  // The reduced decode was made for the size the picture opens at: it stays
  // the copy shown, so the whole picture is not shrunk again.
  session_.seedDisplayCopy(picture, firstFrame_.displayCopy);
  // Cleared only after its reduced copy has seeded the session.
  firstFrame_ = {};
  // Before the view is loaded, viewDidLoad does the fitting instead.
  if (isViewLoaded()) loadImageInContainer();
  showPictureIndicator(false);
  if (pictureIndicator_) pictureIndicator_->removeFromSuperview();
  // The queue is moved out before any tap runs, so a tap cannot change the list being run.
  std::vector<std::function<void(EditorViewController&)>> taps = std::move(waitingTaps_);
  waitingTaps_.clear();
  // A strong reference keeps the editor alive while the taps run, even if one ends the session and
  // its owner lets go.
  auto self = std::static_pointer_cast<EditorViewController>(shared_from_this());
  for (auto& tap : taps) {
    // Once a tap has ended the session, the taps after it are skipped.
    if (ended_) break;
    tap(*self);
  }
}

void EditorViewController::pictureCouldNotBeDecoded(std::function<void()> gone) {
  if (ended_) return;
  auto self = std::static_pointer_cast<EditorViewController>(shared_from_this());
  // Dismissed without animation; the delegate hears a cancel, the session ends, and then gone
  // runs.
  dismissViewController(false, [self, gone = std::move(gone)] {
    if (auto owner = self->delegate_) owner->editImageCancelAction(nullptr);
    self->endSession();
    if (gone) gone();
  });
}

}  // namespace lv
