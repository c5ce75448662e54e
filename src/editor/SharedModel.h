#pragma once
// The process-wide holder of the undo stack and of the layout metrics that place
// the editor's picture area, tool bar and pads. Created once, on first use, from
// any thread; the metrics are fixed at creation.

#include <cstdint>

#include "editor/UndoImageStack.h"
#include "platform/geometry/Geometry.h"

namespace lv {

class SharedModel {
 public:
  static SharedModel& sharedInstance();

  // The undo stack: full pictures, the newest last.
  UndoImageStack& tempImages() { return tempImages_; }

  float bottomViewHeight() const { return bottomViewHeight_; }
  void setBottomViewHeight(float h) { bottomViewHeight_ = h; }
  int32_t gapForMainImage() const { return gapForMainImage_; }
  void setGapForMainImage(int32_t g) { gapForMainImage_ = g; }
  int32_t doubleTheGapForMainImage() const { return doubleTheGapForMainImage_; }
  void setDoubleTheGapForMainImage(int32_t g) { doubleTheGapForMainImage_ = g; }
  EdgeInsets edgeInset() const { return edgeInset_; }
  void setEdgeInset(const EdgeInsets& e) { edgeInset_ = e; }

  // Reads the metrics again from the current device (hosts and tests that switch
  // devices call this; the app itself never does).
  void resetForCurrentDevice();

 private:
  SharedModel();
  UndoImageStack tempImages_;
  float bottomViewHeight_ = 72;
  int32_t gapForMainImage_ = 7;
  int32_t doubleTheGapForMainImage_ = 14;
  EdgeInsets edgeInset_;
};

}  // namespace lv
