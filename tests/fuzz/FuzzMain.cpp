// libFuzzer's entry for one target: LV_FUZZ_ENTRY names the entry function
// (FuzzEntries.h). A finding stops the run, as a crash does.

#include <cstdio>
#include <cstdlib>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string problem = LV_FUZZ_ENTRY(data, size);
  if (!problem.empty()) {
    std::fprintf(stderr, "fuzz finding: %s\n", problem.c_str());
    std::abort();
  }
  return 0;
}
