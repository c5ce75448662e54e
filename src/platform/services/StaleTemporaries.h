#pragma once
// The sweep at start for hidden temporary files that writers killed half-way
// left behind (see AtomicFile): in the preferences folder, the downloaded
// copies, the thumbnail folders, the folder "Save to Files" writes to and the
// photo library's top folder. Only files of our own names over an hour old go.

namespace lv {

class StaleTemporaries {
 public:
  // Sweeps every folder on the calling thread; returns how many files went.
  static int removeAll();
};

}  // namespace lv
