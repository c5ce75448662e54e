#pragma once
// Handed to viewWillTransitionToSize when the screen changes size (the device
// turned): a controller adds work to run alongside the transition's animation
// (inside its animation block, after the views took the new size) and work to run
// when it has finished.

#include <functional>
#include <vector>

namespace lv {

class TransitionCoordinator {
 public:
  using Block = std::function<void()>;

  explicit TransitionCoordinator(double duration) : duration_(duration) {}

  double transitionDuration() const { return duration_; }
  void animateAlongsideTransitionCompletion(Block alongside, Block completion = {}) {
    if (alongside) alongside_.push_back(std::move(alongside));
    if (completion) completions_.push_back(std::move(completion));
  }

  // Run by the application at the two moments.
  void runAlongside() {
    const auto blocks = std::move(alongside_);
    alongside_.clear();
    for (const auto& b : blocks) b();
  }
  void runCompletions() {
    const auto blocks = std::move(completions_);
    completions_.clear();
    for (const auto& b : blocks) b();
  }

 private:
  double duration_;
  std::vector<Block> alongside_;
  std::vector<Block> completions_;
};

}  // namespace lv
