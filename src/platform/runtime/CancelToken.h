#pragma once
// Says that queued work is no longer wanted: the one who started it keeps a
// token and cancels it; the work (and the hand-back of its result) checks it.
// Copies share one flag, so a token can travel with the work it stands for:
//
//   decoding_.cancel();          // the picture asked for before is not wanted
//   decoding_ = CancelToken();
//   BackgroundQueue::global().async(decoding_, decode, show);

#include <atomic>
#include <memory>

namespace lv {

class CancelToken {
 public:
  CancelToken() : cancelled_(std::make_shared<std::atomic<bool>>(false)) {}

  void cancel() const { cancelled_->store(true, std::memory_order_release); }
  bool isCancelled() const { return cancelled_->load(std::memory_order_acquire); }

 private:
  std::shared_ptr<std::atomic<bool>> cancelled_;
};

}  // namespace lv
