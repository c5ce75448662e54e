#pragma once
// Runs a script of user actions against the headless host: one command a line,
// `#` starts a comment. The command list is in README.md ("Scripts").
//
// A command that cannot be done stops the script with its line number and what
// was expected. Every command is a row of commands(): a name missing there is an
// unknown command, and `lorvane --help` lists the rows.

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "host/headless/HeadlessHost.h"

namespace lv {

class ScriptRunner {
 public:
  // When a command may come: before `launch`, only once the app runs, or either.
  enum class When { beforeLaunch, launched, always };
  struct Command {
    const char* name;
    // The command as README.md and the help write it ("tap X Y").
    const char* usage;
    const char* summary;
    When when;
  };
  static std::span<const Command> commands();

  struct Options {
    // Where relative input paths (pictures, folders) are found.
    std::filesystem::path inputFolder = ".";
    // Where screenshots and saved pictures go when given as relative paths.
    std::filesystem::path outputFolder = ".";
  };

  ScriptRunner(HeadlessHost& host, Options options, std::ostream& out);

  // Runs every line; stops at the first failing one. The error names the line.
  Status run(const std::string& scriptText);
  Status runFile(const std::filesystem::path& file);

  // One command given as its words (the first is the command's name).
  Status runCommand(const std::vector<std::string>& words);

  // Splits a line into words; quoted strings ("...", with \" and \\) are one word.
  static Result<std::vector<std::string>> splitWords(const std::string& line);

 private:
  std::filesystem::path input(const std::string& path) const;
  std::filesystem::path output(const std::string& path) const;
  HeadlessHost& host_;
  Options options_;
  std::ostream& out_;
};

}  // namespace lv
