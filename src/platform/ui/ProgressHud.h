#pragma once
// An overlay shown over a view while something long runs: it covers the view
// with a faint solid colour and shows, in a dark rounded box, a ring that fills
// as the work advances and a short label under it. It takes the touches of the
// view it covers until it is hidden.

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace lv {

class Label;

class ProgressHud : public View {
 public:
  static constexpr double kBoxSide = 120;
  static constexpr double kRingRadius = 18;
  static constexpr double kFadeDuration = 0.3;

  explicit ProgressHud(const Rect& frame);
  std::string kindName() const override { return "ProgressHud"; }

  // A new overlay laid over the whole of `view`, faded in when animated.
  static std::shared_ptr<ProgressHud> showHUDAddedTo(View& view, bool animated);

  // From 0 to 1 (limited to that range).
  double progress() const { return progress_; }
  void setProgress(double progress);
  const std::string& labelText() const;
  void setLabelText(const std::string& text);
  // Fades out (when animated) and leaves its superview.
  void hideAnimated(bool animated);

 protected:
  void renderContent(GraphicsContext& gc, const Rect& bounds) override;
  void layoutSubviews() override;

 private:
  double progress_ = 0;
  std::shared_ptr<Label> label_;
};

}  // namespace lv
