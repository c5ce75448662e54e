#include "editor/SharedModel.h"

#include "platform/runtime/Device.h"

namespace lv {

SharedModel& SharedModel::sharedInstance() {
  // A function-local static is created exactly once, even when two threads ask
  // at the same time.
  static SharedModel instance;
  return instance;
}

SharedModel::SharedModel() { resetForCurrentDevice(); }

void SharedModel::resetForCurrentDevice() {
  tempImages_.clear();
  gapForMainImage_ = 7;
  doubleTheGapForMainImage_ = 2 * gapForMainImage_;
  edgeInset_ = EdgeInsets{};
  edgeInset_ = Device::current().safeAreaInsets();
  bottomViewHeight_ = Device::current().isPad() ? 88.0f : 72.0f;
}

}  // namespace lv
