#pragma once
// A cell of a collection view: reused under its identifier once it scrolls out
// of sight, so whatever a cell shows must be set each time it is handed out.

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace lv {

class CollectionViewCell : public View {
 public:
  using View::View;
  std::string kindName() const override { return "CollectionViewCell"; }

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  // Called before the cell is handed out again; the base does nothing.
  virtual void prepareForReuse() {}

 private:
  friend class CollectionView;
  std::string reuseIdentifier_;
};

}  // namespace lv
