/*
 * A touch's locations are stored in window coordinates. They are converted into a view's
 * coordinates through that view's chain up to the root, and nullptr returns them unchanged.
 * TouchSet membership compares pointers.
 */
#include "platform/ui/Touch.h"

#include <algorithm>

#include "platform/ui/View.h"

namespace lv {

Touch::Touch(int id, Point windowPoint, TouchKind kind, double timestamp, int tapCount)
    : id_(id),
      kind_(kind),
      timestamp_(timestamp),
      tapCount_(tapCount),
      location_(windowPoint),
      previous_(windowPoint) {}

Point Touch::locationInView(const View* view) const {
  return view ? view->convertPointFromView(location_, nullptr) : location_;
}

Point Touch::previousLocationInView(const View* view) const {
  return view ? view->convertPointFromView(previous_, nullptr) : previous_;
}

bool TouchSet::contains(const Touch* t) const {
  return std::any_of(touches_.begin(), touches_.end(), [t](const auto& p) { return p.get() == t; });
}

// A touch matches by the view it went down on, not by where it is now.
TouchSet TouchEvent::touchesForView(const View* view) const {
  TouchSet out;
  for (const auto& t : all_)
    if (t->view() == view) out.add(t);
  return out;
}

}  // namespace lv
