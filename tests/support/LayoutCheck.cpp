/*
 * Walks the window's view tree once for each check. Each walk carries down the clip rect and a
 * path of kind names. A view that is hidden, nearly transparent or clipped to nothing is skipped
 * along with all its subviews. The clip narrows only at views that clip to their bounds. Each
 * fault becomes one line in a string, and layoutFaults joins the three checks.
 */
#include "support/LayoutCheck.h"

#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/graphics/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace lv::test {

namespace {

// Half a point either way is rounding, not a fault.
constexpr double kSlack = 0.5;

// Alpha below 0.01 counts as invisible.
bool isShown(const View& view) { return !view.isHidden() && view.alpha() >= 0.01; }

// The part of `view` on the screen once the views that clip it have clipped it.
Rect shownPart(const View& view, const Rect& clip) {
  // The bounds are converted into the same space as the clip rect, which starts as the window's
  // bounds, so they can be intersected.
  const Rect whole = view.convertRectToView(view.bounds(), nullptr);
  return whole.intersection(clip);
}

void describe(std::ostringstream& where, const std::string& path, const View& view, const Rect& r) {
  where << path;
  if (!view.accessibilityLabel().empty()) where << " \"" << view.accessibilityLabel() << "\"";
  where << " at (" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

void collectOffScreen(View* view, Rect clip, Rect screen, const std::string& path, std::ostringstream& where) {
  if (!isShown(*view)) return;
  const Rect shown = shownPart(*view, clip);
  // isNull catches rects that do not meet at all; isEmpty catches a zero width or height.
  if (shown.isNull() || shown.isEmpty()) return;
  const std::string here = path + "/" + view->kindName();
  // With a 390-wide screen, a view reaching 390.4 passes and one reaching 390.6 is reported.
  if (shown.minX() < screen.minX() - kSlack || shown.minY() < screen.minY() - kSlack ||
      shown.maxX() > screen.maxX() + kSlack || shown.maxY() > screen.maxY() + kSlack) {
    describe(where, here, *view, shown);
    where << "\n";
  }
  // A non-clipping view passes on its parent's clip, so subviews sticking out of it are still
  // checked against the screen.
  const Rect inner = view->clipsToBounds() ? shown : clip;
  for (const auto& sub : view->subviews()) collectOffScreen(sub.get(), inner, screen, here, where);
}

void collectOverlaps(View* view, Rect clip, const std::string& path, std::ostringstream& where) {
  if (!isShown(*view)) return;
  const Rect shown = shownPart(*view, clip);
  if (shown.isNull() || shown.isEmpty()) return;
  const std::string here = path + "/" + view->kindName();
  const Rect inner = view->clipsToBounds() ? shown : clip;
  struct Placed {
    const View* view;
    Rect shown;
  };
  std::vector<Placed> controls;
  for (const auto& sub : view->subviews()) {
    // Only Control subviews of the same parent are compared. Each one is checked against those
    // placed before it, so each pair is reported once, with the later subview named first.
    if (!dynamic_cast<const Control*>(sub.get()) || !isShown(*sub)) continue;
    const Rect r = shownPart(*sub, inner);
    if (r.isNull() || r.isEmpty()) continue;
    // Two 44-wide buttons at x 0 and x 30 overlap by 14, but neither contains the other's center
    // (22 and 52), so they pass.
    for (const Placed& other : controls) {
      // Frames may overlap where the drawn controls do not (round buttons in a
      // fan): a fault is a control lying over the middle of another, where a
      // user would aim.
      if (!r.contains(other.shown.center()) && !other.shown.contains(r.center())) continue;
      describe(where, here + "/" + sub->kindName(), *sub, r);
      where << " overlaps ";
      describe(where, other.view->kindName(), *other.view, other.shown);
      where << "\n";
    }
    controls.push_back({sub.get(), r});
  }
  // The walk recurses into every subview, controls included, so nested controls are compared
  // within their own parents.
  for (const auto& sub : view->subviews()) collectOverlaps(sub.get(), inner, here, where);
}

// The size a view's text needs beyond its own, or nothing when it fits (or the
// view shows no text).
std::optional<Size> textOverflow(const View& view) {
  const Size own = view.bounds().size;
  if (const auto* label = dynamic_cast<const Label*>(&view); label && !label->text().empty()) {
    // One line: as wide as the text; more: every line of the wrapped text shown.
    if (label->numberOfLines() == 1) {
      const Size needed = label->sizeThatFits();
      if (needed.width > own.width + kSlack) return needed;
    } else {
      const Size needed = measureText(label->text(), label->font(), own.width, 0);
      if (needed.height > own.height + kSlack) return needed;
    }
  }
  if (const auto* button = dynamic_cast<const Button*>(&view)) {
    const std::string title = button->currentTitle();
    // Buttons with no title, or with an image, are not checked.
    if (title.empty() || button->currentImage()) return std::nullopt;
    // The title is measured on one line of unbounded width to get the full width it needs.
    const Size needed = measureText(title, button->titleFont(), std::numeric_limits<double>::infinity(), 1);
    if (needed.width > own.width + kSlack) return needed;
  }
  return std::nullopt;
}

void collectCutTexts(View* view, Rect clip, const std::string& path, std::ostringstream& where) {
  if (!isShown(*view)) return;
  const Rect shown = shownPart(*view, clip);
  if (shown.isNull() || shown.isEmpty()) return;
  const std::string here = path + "/" + view->kindName();
  if (const std::optional<Size> needed = textOverflow(*view)) {
    describe(where, here, *view, shown);
    where << " cuts its text short: it needs " << needed->width << " x " << needed->height << "\n";
  }
  const Rect inner = view->clipsToBounds() ? shown : clip;
  for (const auto& sub : view->subviews()) collectCutTexts(sub.get(), inner, here, where);
}

}  // namespace

std::string cutTexts(Window& window) {
  std::ostringstream where;
  collectCutTexts(&window, window.bounds(), "", where);
  return where.str();
}

std::string offScreenViews(Window& window) {
  std::ostringstream where;
  const Rect screen = window.bounds();
  collectOffScreen(&window, screen, screen, "", where);
  return where.str();
}

std::string overlappingControls(Window& window) {
  std::ostringstream where;
  collectOverlaps(&window, window.bounds(), "", where);
  return where.str();
}

std::string layoutFaults(Window& window) {
  // The faults come in a fixed order: off-screen views, then overlaps, then cut texts. The result
  // is "" only when all three are empty.
  return offScreenViews(window) + overlappingControls(window) + cutTexts(window);
}

}  // namespace lv::test
