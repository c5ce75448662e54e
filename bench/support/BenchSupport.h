#pragma once
// What every benchmark shares: the synthetic photo it measures, a reporter that
// keeps each benchmark's median, and the table of ratios printed at the end.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lv::bench {

// Makes a photo-like JPEG (quality 90) at `path` once: sky-to-ground shading lit
// from the left, colour detail at several scales and a little sensor grain, so it
// compresses like a camera picture. With an EXIF orientation the tag is written,
// as a camera held upright writes it; without one, no metadata at all.
void makeSyntheticPhoto(const std::string& path, int width, int height, std::optional<int> exifOrientation = {});

// Prints the usual table and remembers each benchmark's median time (milliseconds).
class MedianCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  std::map<std::string, double> medians;
};

// One printed ratio: ours ÷ reference, with its goal (0: for information only).
struct RatioPair {
  const char* what;
  const char* ours;
  const char* reference;
  double goal;
};

// Prints the ratios of the medians that were measured. The ratios are reported,
// not enforced: a busy machine should not fail a run.
void printRatioTable(const MedianCollector& collector, const std::vector<RatioPair>& pairs);

}  // namespace lv::bench
