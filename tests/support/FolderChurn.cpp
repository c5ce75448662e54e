/*
 * A thread started by the constructor repeatedly creates count nested folder chains and then
 * removes them, counting each round. stop sets a flag, joins the thread and removes any chains
 * left behind. kernelWatchCount reads the process's file-descriptor info to count inotify watches.
 */
#include "support/FolderChurn.h"

#include <fstream>
#include <string>

namespace lv::test {

namespace fs = std::filesystem;

FolderChurn::FolderChurn(fs::path inside, int count) : inside_(std::move(inside)), count_(count) {
  thread_ = std::thread([this] {
    // The flag is checked only between rounds, so stop can wait up to a full round.
    while (!stop_.load()) {
      // The error_code overloads keep failures from throwing, because an exception escaping the
      // thread would end the process.
      std::error_code ec;
      for (int i = 0; i < count_; ++i) fs::create_directories(inside_ / ("churn-" + std::to_string(i)) / "a" / "b", ec);
      for (int i = 0; i < count_; ++i) fs::remove_all(inside_ / ("churn-" + std::to_string(i)), ec);
      ++rounds_;
    }
  });
}

FolderChurn::~FolderChurn() { stop(); }

void FolderChurn::stop() {
  stop_ = true;
  // On a second call the thread is no longer joinable, and removing chains that are already gone
  // does nothing.
  if (thread_.joinable()) thread_.join();
  std::error_code ec;
  for (int i = 0; i < count_; ++i) fs::remove_all(inside_ / ("churn-" + std::to_string(i)), ec);
}

int kernelWatchCount() {
  int count = 0;
  std::error_code ec;
  // Each inotify watch shows as one "inotify wd:" line in its descriptor's fdinfo. Where that
  // folder cannot be read, ec is set, nothing is iterated and 0 is returned.
  for (const auto& entry : fs::directory_iterator("/proc/self/fdinfo", ec)) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("inotify wd:")) ++count;
  }
  return count;
}

}  // namespace lv::test
