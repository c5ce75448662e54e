#pragma once
// Folders that come and go inside a photo library while a test runs: a thread
// makes `count` short chains of empty folders ("churn-N/a/b") and removes them
// again, over and over, until stopped. What it made is gone once it stops.

#include <atomic>
#include <filesystem>
#include <thread>

namespace lv::test {

class FolderChurn {
 public:
  explicit FolderChurn(std::filesystem::path inside, int count = 20);
  ~FolderChurn();
  FolderChurn(const FolderChurn&) = delete;
  FolderChurn& operator=(const FolderChurn&) = delete;

  // Waits for the thread and removes what it left; a second call does nothing.
  void stop();
  // Rounds of making and removing done so far.
  long rounds() const { return rounds_.load(); }

 private:
  std::filesystem::path inside_;
  int count_;
  std::atomic<bool> stop_{false};
  std::atomic<long> rounds_{0};
  std::thread thread_;
};

// The inotify watches this process holds, as the kernel counts them.
int kernelWatchCount();

}  // namespace lv::test
