#pragma once
// One thing the share sheet offers to do with the shared pictures (save them in
// the photo library, save them as files, copy them, mail them) or with a shared
// text (copy it, mail it). An activity does
// its work (on a background thread where it is slow) and reports once, on the
// main thread: completed, cancelled by the user (a file chooser closed), or
// failed with a reason the user can read.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/graphics/Image.h"

namespace lv {

enum class ShareActivityOutcome { completed, cancelled };

class ShareSheetActivity {
 public:
  using Completion = std::function<void(Result<ShareActivityOutcome> outcome)>;

  virtual ~ShareSheetActivity() = default;

  // A stable name of the activity, passed to the sheet's completion handler.
  virtual std::string activityType() const = 0;
  // What the sheet shows under the activity's icon, and what scripts press.
  virtual std::string activityTitle() const = 0;
  // The artwork of the activity's icon.
  virtual std::string activityImageName() const = 0;
  // Whether the activity can act on these pictures on this machine now.
  virtual bool canPerformWithActivityItems(const std::vector<Image>& items) const { return !items.empty(); }
  // Does the work; `done` runs once, on the main thread, later than this call.
  virtual void perform(const std::vector<Image>& items, Completion done) = 0;

  // Whether the activity can act on a shared text (none can by default).
  virtual bool canPerformWithText(const std::string& text) const {
    (void)text;
    return false;
  }
  // Does the work on a shared text; reports as perform does.
  virtual void performWithText(const std::string& text, Completion done);
};

}  // namespace lv
