#pragma once
// A fetch of the photo library's assets (newest first) and what changed between
// two fetches, as a grid needs it to animate: removed indexes (in the old fetch),
// inserted and changed indexes (in the new one) and moves. When the surviving
// assets changed their order the details say there are no incremental changes,
// and the grid reloads as a whole.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/services/PhotoAsset.h"

namespace lv {

class PhotoFetchResult {
 public:
  PhotoFetchResult() : assets_(std::make_shared<const std::vector<PhotoAsset>>()) {}
  explicit PhotoFetchResult(std::vector<PhotoAsset> assets)
      : assets_(std::make_shared<const std::vector<PhotoAsset>>(std::move(assets))) {}

  int64_t count() const { return static_cast<int64_t>(assets_->size()); }
  const PhotoAsset& objectAtIndex(int64_t i) const { return (*assets_)[static_cast<size_t>(i)]; }
  const std::vector<PhotoAsset>& assets() const { return *assets_; }
  bool operator==(const PhotoFetchResult& o) const { return *assets_ == *o.assets_; }

 private:
  std::shared_ptr<const std::vector<PhotoAsset>> assets_;
};

struct PhotoFetchResultChangeDetails {
  PhotoFetchResult fetchResultBeforeChanges;
  PhotoFetchResult fetchResultAfterChanges;
  bool hasIncrementalChanges = true;
  std::set<int64_t> removedIndexes;
  std::set<int64_t> insertedIndexes;
  std::set<int64_t> changedIndexes;
  std::vector<std::pair<int64_t, int64_t>> moves;  // old index, new index
  bool hasMoves() const { return !moves.empty(); }

  // The details between two fetches; none when nothing differs.
  static std::optional<PhotoFetchResultChangeDetails> between(const PhotoFetchResult& before,
                                                              const PhotoFetchResult& after);
};

}  // namespace lv
