#pragma once
// A rectangular area of the screen that draws, holds subviews and takes touches.
//
// Geometry follows the phone platform's model. A view has bounds (its own
// coordinate space: an origin and a size), a centre in its superview's
// coordinates and an affine transform applied about that centre. The frame is
// derived: the axis-aligned box, in the superview's coordinates, around the
// transformed bounds. Setting the frame sets the centre and the bounds size.
//
// Ownership: a superview owns its subviews (shared_ptr); the superview pointer is a
// plain back reference. Views are always made with std::make_shared (or one of the
// `create` helpers) so that the tree can hand out shared references.
//
// Drawing: the draw hook paints the view's own content in its bounds coordinates;
// the platform keeps what it painted and calls the hook again only after
// setNeedsDisplay (or a size change with content mode redraw). Rendering a view
// renders its subtree: background (rounded by the corner radius), content,
// subviews with their transforms and group alpha, border on top, clipped to the
// rounded bounds when clipsToBounds is on. What is rendered are the presentation
// values, which differ from the model values while an animation runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/geometry/AffineTransform.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Touch.h"

namespace lv {

class Window;
class GestureRecognizer;

// How a view lays out its content (an image view's picture, drawn content) in its
// bounds. The platform's numbering.
enum class ContentMode : int {
  ScaleToFill = 0,
  ScaleAspectFit = 1,
  ScaleAspectFill = 2,
  Redraw = 3,
  Center = 4,
  Top = 5,
  Bottom = 6,
  Left = 7,
  Right = 8,
  TopLeft = 9,
  TopRight = 10,
  BottomLeft = 11,
  BottomRight = 12,
};

// Which parts of a view's frame stretch when its superview's bounds size changes.
enum class Autoresizing : unsigned {
  None = 0,
  FlexibleLeftMargin = 1u << 0,
  FlexibleWidth = 1u << 1,
  FlexibleRightMargin = 1u << 2,
  FlexibleTopMargin = 1u << 3,
  FlexibleHeight = 1u << 4,
  FlexibleBottomMargin = 1u << 5,
};
constexpr Autoresizing operator|(Autoresizing a, Autoresizing b) {
  return static_cast<Autoresizing>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr Autoresizing operator&(Autoresizing a, Autoresizing b) {
  return static_cast<Autoresizing>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool hasFlag(Autoresizing mask, Autoresizing flag) { return (mask & flag) != Autoresizing::None; }

class View : public Responder, public std::enable_shared_from_this<View> {
 public:
  View();
  explicit View(const Rect& frame);
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  static std::shared_ptr<View> create(const Rect& frame = {}) { return std::make_shared<View>(frame); }

  // A short name of the view's kind for dumps of the view tree ("View",
  // "ImageView", "Button" …). Subclasses override it.
  virtual std::string kindName() const { return "View"; }

  // ---- Geometry (model values) ----
  Rect frame() const;
  virtual void setFrame(const Rect& frame);
  Rect bounds() const { return bounds_; }
  virtual void setBounds(const Rect& bounds);
  Point center() const { return center_; }
  void setCenter(Point center);
  // Applied about the centre.
  AffineTransform transform() const { return transform_; }
  void setTransform(const AffineTransform& transform);

  // ---- Appearance ----
  double alpha() const { return alpha_; }
  void setAlpha(double alpha);
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden);
  // Clear by default: nothing is painted behind the content.
  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const Color& color);
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool clips);
  // The layer's name for clipsToBounds.
  bool masksToBounds() const { return clipsToBounds_; }
  void setMasksToBounds(bool masks) { setClipsToBounds(masks); }
  // The layer's corner radius, border width and border colour. The background
  // always follows the corner radius; content and subviews only when clipping.
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width);
  Color borderColor() const { return borderColor_; }  // black by default
  void setBorderColor(const Color& color);
  ContentMode contentMode() const { return contentMode_; }
  void setContentMode(ContentMode mode);

  // ---- Identity ----
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // The view itself if it carries the tag, else the first match depth-first
  // through the subviews in order; nullptr when none does.
  View* viewWithTag(int tag);
  // What the script runner and assistive tools call the view (image-only buttons).
  const std::string& accessibilityLabel() const { return accessibilityLabel_; }
  void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }

  // ---- Hierarchy ----
  View* superview() const { return superview_; }
  // Subviews from back to front.
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
  // The window at the top of this view's tree, or nullptr.
  Window* window() const;
  // Adds on top; a view that already has a superview moves here.
  void addSubview(std::shared_ptr<View> view);
  // Index 0 is the back; an index past the end adds on top.
  void insertSubviewAtIndex(std::shared_ptr<View> view, std::size_t index);
  void insertSubviewAboveSubview(std::shared_ptr<View> view, const View* sibling);
  void insertSubviewBelowSubview(std::shared_ptr<View> view, const View* sibling);
  void bringSubviewToFront(const View* view);
  void sendSubviewToBack(const View* view);
  // Takes the view off its superview (which may drop the last reference to it).
  virtual void removeFromSuperview();
  // True when `view` is this view or lies in its subtree.
  bool isDescendantOfView(const View* view) const;

  // ---- Layout ----
  Autoresizing autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(Autoresizing mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
  void setNeedsLayout();
  // Runs layoutSubviews here and below wherever a layout is pending.
  void layoutIfNeeded();

  // ---- Drawing ----
  void setNeedsDisplay();
  void setNeedsDisplayInRect(const Rect& rect);
  bool needsDisplay() const { return needsDisplay_; }

  // Renders the view and its subtree into `gc` with the view's bounds at the
  // context's origin (its own centre and transform are not applied; its alpha is).
  void renderInContext(GraphicsContext& gc);
  // The view rendered into a new picture of its bounds size at `scale` (the
  // screen's scale when 0): the screenshot of a view.
  Image snapshotImage(double scale = 0);

  // ---- Conversions (through every transform; nullptr means the window) ----
  Point convertPointToView(Point point, const View* view) const;
  Point convertPointFromView(Point point, const View* view) const;
  Rect convertRectToView(const Rect& rect, const View* view) const;
  Rect convertRectFromView(const Rect& rect, const View* view) const;

  // ---- Touches ----
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  void setUserInteractionEnabled(bool on) { userInteractionEnabled_ = on; }
  bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
  void setMultipleTouchEnabled(bool on) { multipleTouchEnabled_ = on; }
  // The deepest view at `point` (in this view's bounds coordinates) that takes
  // touches, or nullptr. Skips hidden views, views with alpha below 0.01, views
  // that take no touches and views in an animation that does not allow them.
  virtual View* hitTest(Point point, const TouchEvent* event);
  // Whether `point` (bounds coordinates) lies in the view: the bounds, half open.
  virtual bool pointInside(Point point, const TouchEvent* event) const;

  // ---- Gesture recognisers (owned by the view) ----
  void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
  void removeGestureRecognizer(const GestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
  // Asked before a recogniser of this view or of a subview leaves the possible
  // state; returning false makes it fail (a scroll view that cannot scroll).
  virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);

  // ---- Responder chain ----
  // The owning controller (a non-owning reference) comes between a view and its
  // superview in the chain.
  void setOwningResponder(Responder* responder) { owningResponder_ = responder; }
  Responder* owningResponder() const { return owningResponder_; }
  Responder* nextResponder() const override;
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool isFirstResponder() const override;

  // ---- Animation ----
  // Animates the changes made in `changes` over `duration` seconds after `delay`
  // with the options' curve; `completion(true)` runs through the main run loop when
  // it ends. Animations may be started in completions.
  static void animate(double duration, double delay, AnimationOptions options, const Animation::Changes& changes,
                      Animation::Completion completion = {});
  static void animate(double duration, const Animation::Changes& changes, Animation::Completion completion = {});
  static void performWithoutAnimation(const Animation::Changes& changes) {
    Animation::performWithoutAnimation(changes);
  }
  // The values shown now (the model values when nothing animates).
  AnimatedValues presentation() const;
  AnimatedValues modelValues() const;
  bool hasRunningAnimations() const;
  // Stops this view's animations: what is shown jumps to the model values. Their
  // completions still run at their time.
  void removeAllAnimations();

  // A change counter of everything that is rendered; hosts redraw when it moves.
  static uint64_t displayGeneration();

  // Writes the subtree, one view a line, indented by depth: kind, frame, tag,
  // label and flags.
  void dumpTree(std::ostream& os, int depth = 0) const;

 protected:
  // Paints the view's own content in bounds coordinates; `dirty` is the part asked
  // for. Called only when the content is invalid. The default paints nothing (do
  // not call it from an override).
  virtual void draw(GraphicsContext& gc, const Rect& dirty);
  // Paints content that is not kept between renders (an image view's picture),
  // after the background and the kept content, in bounds coordinates.
  virtual void renderContent(GraphicsContext& gc, const Rect& bounds);
  virtual void layoutSubviews() {}
  virtual void willMoveToSuperview(View* newSuperview) { (void)newSuperview; }
  virtual void didMoveToSuperview() {}
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(View* subview) { (void)subview; }
  virtual void willRemoveSubview(View* subview) { (void)subview; }
  // Called after the bounds size changed (after autoresizing the subviews).
  virtual void boundsSizeDidChange(Size oldSize) { (void)oldSize; }

 private:
  friend class Animation;
  friend class Window;

  void insertSubviewImpl(std::shared_ptr<View> view, std::size_t index);
  void detachFromSuperview();
  void notifyMovedToWindow();
  void resizeSubviewsWithOldSize(Size oldSize);
  void autoresizeWithOldSuperviewSize(Size oldSuperSize, Size newSuperSize);
  void applyBoundsChange(const Rect& oldBounds);
  // Maps this view's bounds coordinates into its superview's bounds coordinates.
  AffineTransform toSuperviewTransform() const;
  AffineTransform toRootTransform(const View** root) const;
  void renderTree(GraphicsContext& gc, bool applyOwnGeometry);
  void renderLayerContents(GraphicsContext& gc, const AnimatedValues& shown);
  void displayIfNeeded(Size size);
  bool isAnimationBlockingTouches() const;
  static void markChanged();
  void recordAnimation(AnimatedProperty property, const AnimatedValues& to);

  // Model values.
  Rect bounds_;
  Point center_;
  AffineTransform transform_;
  double alpha_ = 1.0;
  bool hidden_ = false;
  Color backgroundColor_ = Color::clear();
  bool clipsToBounds_ = false;
  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  Color borderColor_ = Color::black();
  ContentMode contentMode_ = ContentMode::ScaleToFill;
  int tag_ = 0;
  std::string accessibilityLabel_;
  Autoresizing autoresizingMask_ = Autoresizing::None;
  bool autoresizesSubviews_ = true;
  bool userInteractionEnabled_ = true;
  bool multipleTouchEnabled_ = false;

  View* superview_ = nullptr;
  std::vector<std::shared_ptr<View>> subviews_;
  std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
  Responder* owningResponder_ = nullptr;

  bool needsLayout_ = true;
  bool needsDisplay_ = true;
  // What the draw hook painted last time, and whether the hook paints at all.
  Image contents_;
  double contentsScale_ = 0;
  bool drawHookProbed_ = false;
  bool drawHookPaints_ = true;
  bool baseDrawCalled_ = false;

  std::vector<PropertyAnimation> animations_;
};

}  // namespace lv
