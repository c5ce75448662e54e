#pragma once
// A tool that is not in the app: "Stamp" presses a 10-point red square into the
// top left corner of the picture. It is what a new tool costs: a pad of its own
// and one catalogue row, and nothing else in the editor or the launch steps.

#include <memory>
#include <optional>

#include "editor/ToolCatalog.h"
#include "platform/graphics/ImageContext.h"
#include "platform/ui/View.h"

namespace lv::test {

// The pad: lies over the picture and, on "Apply", gives the picture it was
// opened on with the stamp pressed in.
class StampPad : public View, public ToolPad {
 public:
  StampPad(const Rect& frame, const Image& picture) : View(frame), picture_(picture) {}

  std::optional<Image> resultForApply() override {
    ImageContext ctx = ImageContext::screen(picture_.size());
    ctx.context().drawImage(picture_, Rect(Point(), picture_.size()));
    ctx.context().setFillColor(Color(1, 0, 0, 1));
    ctx.context().fillRect(Rect(0, 0, 10, 10));
    return ctx.takeImage();
  }

  static std::shared_ptr<View> makePad(const PadRequest& request) {
    return std::make_shared<StampPad>(request.frame, request.image);
  }

 private:
  Image picture_;
};

// Its row: tag 15, after the app's fourteen tools; brought by the update to 2.4.
inline constexpr ToolCatalogEntry kStampRow{.tag = 15,
                                            .toolName = "Stamp",
                                            .padIcon = "stamp.png",
                                            .phoneIcon = "stamp_iPhone.png",
                                            .spokenName = "Stamp",
                                            .dispatch = ToolDispatch::guarded,
                                            .placement = PadPlacement::insidePicture,
                                            .maximumZoom = 1,
                                            .make = &StampPad::makePad,
                                            .applyPriority = 7,
                                            .addedByUpdate = "2.4"};

}  // namespace lv::test
