#pragma once
// The move handle of a table row in editing mode: three grey bars on the right
// of the row. A finger that goes down on it lifts the row, drags it up and down
// (between sections too) and drops it where it lifts; the handle hands its
// touches to the row's table, which does the moving.

#include "platform/ui/View.h"

namespace lv {

class TableViewCell;

class TableViewReorderControl : public View {
 public:
  explicit TableViewReorderControl(const Rect& frame);
  std::string kindName() const override { return "ReorderControl"; }

  void touchesBegan(const TouchSet& touches, const TouchEvent& event) override;
  void touchesMoved(const TouchSet& touches, const TouchEvent& event) override;
  void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
  void touchesCancelled(const TouchSet& touches, const TouchEvent& event) override;

 protected:
  void layoutSubviews() override;

 private:
  TableViewCell* cell() const;
  std::shared_ptr<View> grip_;
};

}  // namespace lv
