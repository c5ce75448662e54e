/*
 * Counts each emptying of the one shared cache and runs the host's remover, when one is set.
 */
#include "platform/services/URLCache.h"

namespace lv {

URLCache& URLCache::shared() {
  static URLCache cache;
  return cache;
}

void URLCache::removeAllCachedResponses() {
  ++removals_;
  if (remover_) remover_();
}

}  // namespace lv
