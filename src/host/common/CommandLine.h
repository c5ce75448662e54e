#pragma once
// The `lorvane` command line, shared by the desktop and headless hosts.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Result.h"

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
  std::optional<std::filesystem::path> cache;
  // "ask", "granted", "denied" or "restricted".
  std::optional<std::string> photosAccess;
  // A folder treated as on another machine (for trying the download path).
  std::optional<std::filesystem::path> remoteFolder;
  // Seeds the random source (where number markers land), so a run repeats.
  std::optional<uint64_t> seed;
  // The device's camera: "test", "none" or "auto" (default: auto in the window,
  // none headless).
  std::optional<std::string> camera;
  // A picture to open at start; "-" reads it from standard input.
  std::optional<std::string> file;
  // Takes a screenshot through the desktop at start and opens it in the editor.
  bool screenshot = false;
  // Where the window's picture goes without asking: "Save" and "Save to Files"
  // write this file, and closing the window after an edit writes it too; "-"
  // writes the picture to standard output when the window closes.
  std::optional<std::string> output;
  // Puts the editor's picture on the clipboard when the window closes.
  bool copyOnClose = false;

  // One option as README.md and the help list it. An option missing here is
  // an unknown option.
  struct Option {
    const char* name;
    const char* alias;  // a short form ("-h"), or ""
    const char* value;  // what follows it ("NAME"), or "" for a switch
    const char* summary;
  };
  static std::span<const Option> options();

  // One key of the window as README.md, the help and the manual page list it.
  struct Key {
    const char* keys;  // "Ctrl+Z", or two keys "Ctrl+Left, Ctrl+Right"
    const char* action;
  };
  static std::span<const Key> keys();

  static Result<CommandLine> parse(const std::vector<std::string>& args);
  static std::string usageLine();
  // The options, the window's keys, then the script commands.
  static std::string helpText();
  // The manual page lorvane(1) in roff: the same options, keys and commands,
  // the files the app keeps and the environment it reads.
  static std::string manualPage();
};

}  // namespace lv
