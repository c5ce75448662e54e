#pragma once
// The spinning wheel shown while something loads: twelve spokes whose brightness
// runs round once a second while it animates. Hidden while stopped unless told
// otherwise.

#include "platform/runtime/RunLoop.h"
#include "platform/ui/View.h"

namespace lv {

enum class ActivityIndicatorStyle { Medium = 0, Large = 1 };

class ActivityIndicator : public View {
 public:
  explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::Medium);
  ~ActivityIndicator() override;

  static std::shared_ptr<ActivityIndicator> create(ActivityIndicatorStyle style = ActivityIndicatorStyle::Medium) {
    return std::make_shared<ActivityIndicator>(style);
  }
  std::string kindName() const override { return "ActivityIndicator"; }

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool on);

  // Light grey by default (the interface is dark).
  Color color() const { return color_; }
  void setColor(const Color& color);

  // Spokes per turn and turns per second.
  static constexpr int kSpokes = 12;
  static constexpr double kTurnsPerSecond = 1.0;
  // Which spoke is brightest now (0 … 11), from the main run loop's clock.
  int leadingSpoke() const;

 protected:
  void draw(GraphicsContext& gc, const Rect& dirty) override;

 private:
  void scheduleTick();

  bool animating_ = false;
  bool hidesWhenStopped_ = true;
  Color color_;
  double startedAt_ = 0;
  RunLoop::TimerId tick_ = 0;
};

}  // namespace lv
