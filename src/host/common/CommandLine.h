#pragma once
// The `lorvane` command line, shared by the desktop and headless hosts.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace lv {

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> out;
  std::optional<std::string> device;
  std::optional<double> zoom;
  std::optional<std::filesystem::path> prefs;
  std::optional<std::filesystem::path> library;
  // Seeds the random source (where number markers land), so a run repeats.
  std::optional<uint64_t> seed;
  // A picture to open at start; "-" reads it from standard input.
  std::optional<std::string> file;

  static Result<CommandLine> parse(const std::vector<std::string>& args);
  static std::string usageLine();
  static std::string helpText();
};

}  // namespace lv
