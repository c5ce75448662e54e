#pragma once
// The sheet of the rating prompt: over a dimmed screen, a small panel with the
// app's icon, "Enjoying <app>?", a row of five stars and "Not Now". A tap on a
// star fills the stars up to it and turns "Not Now" into "Submit"; either button
// closes the sheet.

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/ViewController.h"

namespace lv {

class Button;
class Label;

class ReviewPromptSheet : public ViewController {
 public:
  static constexpr double kPanelWidth = 270;
  static constexpr int kStars = 5;

  ReviewPromptSheet(std::string appName, Image appIcon);

  static std::shared_ptr<ReviewPromptSheet> create(std::string appName, Image appIcon) {
    return std::make_shared<ReviewPromptSheet>(std::move(appName), std::move(appIcon));
  }

  // The stars the user gave, 0 before a star was tapped.
  int rating() const { return rating_; }
  // What a tap on the n-th star does (1 to 5).
  void rate(int stars);
  View* panel() const { return panel_.get(); }

  void viewDidLoad() override;

 private:
  void close();

  std::string appName_;
  Image appIcon_;
  int rating_ = 0;
  bool closing_ = false;
  std::shared_ptr<View> panel_;
  std::shared_ptr<Label> message_;
  std::vector<std::shared_ptr<Button>> stars_;
  std::shared_ptr<Button> closeButton_;
};

}  // namespace lv
