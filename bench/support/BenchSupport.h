#pragma once
// What every benchmark shares: the synthetic photo it measures, the app in the
// headless host, a reporter that keeps each benchmark's median, and the table
// of ratios printed at the end.

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lv {
class EditorViewController;
class HeadlessHost;
class View;
}  // namespace lv

namespace lv::bench {

// How a benchmark's app starts.
struct AppSetup {
  // The folder under the build folder that holds the app's preferences and
  // library; emptied first.
  std::string home;
  std::string device = "phone";
  // Starts past the intro, as after an earlier run.
  bool introDone = false;
  // More set-up before the launch (a camera source, a library folder).
  std::function<void(HeadlessHost&)> beforeLaunch;
  // A picture to open in the editor once launched, and the time it is given.
  std::string openFile;
  double settleSeconds = 0.5;
};

// The app in the headless host, launched once, on the first call, as `setup`
// says; later calls return it as it is. Exits the process when it cannot start.
HeadlessHost& app(const AppSetup& setup);
// Ends the app (before the process ends, so its threads stop in order).
void closeApp();
// The editor on top of the app's screens, or null.
EditorViewController* visibleEditor();
// Ends the editing session at once (no animation), as "Cancel" does once the
// editor has gone, and drops the pictures it kept.
void closeEditor();
// Taps a tool of the open editor and returns its pad, or null (saying why).
View* openTool(HeadlessHost& host, const char* toolName);
// Leaves the tool ("Editor"), so the next benchmark finds the tool bar uncovered.
void closeTool(HeadlessHost& host);

// Makes a photo-like JPEG (quality 90) at `path` once: sky-to-ground shading lit
// from the left, colour detail at several scales and a little sensor grain, so it
// compresses like a camera picture. With an EXIF orientation the tag is written,
// as a camera held upright writes it; without one, no metadata at all.
void makeSyntheticPhoto(const std::string& path, int width, int height, std::optional<int> exifOrientation = {});
// Sets up the picture codec and makes the synthetic photo at `path` when no file
// is there yet (checked once a process for each path).
void ensureSyntheticPhoto(const std::string& path, int width, int height, std::optional<int> exifOrientation = {});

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
