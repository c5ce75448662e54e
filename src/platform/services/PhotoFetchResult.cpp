/*
 * Computes change details between two fetches by indexing each fetch's assets by path. Paths found
 * only in the old fetch are removed, paths found only in the new one are inserted, and surviving
 * assets whose values differ are changed.
 */
#include "platform/services/PhotoFetchResult.h"

#include <map>
#include <optional>
#include <string>

namespace lv {

std::optional<PhotoFetchResultChangeDetails> PhotoFetchResultChangeDetails::between(const PhotoFetchResult& before,
                                                                                    const PhotoFetchResult& after) {
  if (before == after) return std::nullopt;
  PhotoFetchResultChangeDetails d;
  d.fetchResultBeforeChanges = before;
  d.fetchResultAfterChanges = after;
  std::map<std::string, int64_t> oldIndex, newIndex;
  for (int64_t i = 0; i < before.count(); ++i) oldIndex[before.objectAtIndex(i).path.native()] = i;
  for (int64_t i = 0; i < after.count(); ++i) newIndex[after.objectAtIndex(i).path.native()] = i;
  for (const auto& [path, i] : oldIndex)
    if (!newIndex.count(path)) d.removedIndexes.insert(i);
  std::vector<int64_t> survivorsInOldOrder;
  for (int64_t i = 0; i < after.count(); ++i) {
    const PhotoAsset& a = after.objectAtIndex(i);
    auto old = oldIndex.find(a.path.native());
    if (old == oldIndex.end()) {
      d.insertedIndexes.insert(i);
      continue;
    }
    survivorsInOldOrder.push_back(old->second);
    if (!(before.objectAtIndex(old->second) == a)) d.changedIndexes.insert(i);
  }
  for (size_t i = 1; i < survivorsInOldOrder.size(); ++i)
    if (survivorsInOldOrder[i] < survivorsInOldOrder[i - 1]) d.hasIncrementalChanges = false;
  return d;
}

}  // namespace lv
