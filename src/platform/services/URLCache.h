#pragma once
// The shared cache of web responses. Its contents belong to the host's web
// engine, which installs the way to empty it; screens only ask for that.

#include <functional>

namespace lv {

class URLCache {
 public:
  static URLCache& shared();

  // Drops every cached response (what the host installed does the work).
  void removeAllCachedResponses();
  // How many times the cache was emptied since start-up (for tests).
  int removals() const { return removals_; }

  // Set by the host whose engine keeps the cache; none: there is nothing to drop.
  void setRemover(std::function<void()> remover) { remover_ = std::move(remover); }

 private:
  URLCache() = default;
  std::function<void()> remover_;
  int removals_ = 0;
};

}  // namespace lv
