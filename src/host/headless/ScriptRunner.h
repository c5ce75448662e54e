#pragma once
// Runs a script of user actions against the headless host: one command a line,
// `#` starts a comment. The command list is in README.md ("Scripts").
//
// A command that cannot be done stops the script with its line number and what
// was expected. Every command is a row of commands() (name, arguments, when it
// may come, what it does, its summary): a name missing there is an unknown
// command, and `lorvane --help` lists the rows.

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
  struct Options {
    // Where relative input paths (pictures, folders) are found.
    std::filesystem::path inputFolder = ".";
    // Where screenshots and saved pictures go when given as relative paths.
    std::filesystem::path outputFolder = ".";
  };
  struct Command;
  // One command being run: its words (the name first) and what it acts on.
  struct Call {
    const Command& command;
    const std::vector<std::string>& words;
    HeadlessHost& host;
    const Options& options;
    std::ostream& out;

    // Argument `i` (from 1) as a number, an error naming the argument when it
    // is not one.
    Result<double> number(size_t i) const;
    // The same within [low, high], an error naming the range otherwise.
    Result<double> number(size_t i, double low, double high) const;
    Result<int> integer(size_t i) const;
    // Argument `i` as a path: inputs count from the input folder, outputs from
    // the output folder, when relative.
    std::filesystem::path input(size_t i) const;
    std::filesystem::path output(size_t i) const;
    // "expected: " and the command's usage.
    Error expected() const;
  };
  using Handler = Status (*)(const Call& call);
  // One row of the command table, which feeds the runner, `lorvane --help` and
  // the README check.
  struct Command {
    const char* name;
    // The arguments as README.md and the help write them ("X Y"); one word each,
    // an optional one in brackets ("[STEPS]"). The runner checks their count.
    const char* arguments;
    When when;
    // Runs the command once its place (`when`) and argument count are right.
    Handler run;
    const char* summary;

    // The command as README.md and the help write it ("tap X Y").
    std::string usage() const;
  };
  static std::span<const Command> commands();

  ScriptRunner(HeadlessHost& host, Options options, std::ostream& out);

  // Runs every line; stops at the first failing one. The error names the line.
  Status run(const std::string& scriptText);
  Status runFile(const std::filesystem::path& file);

  // One command given as its words (the first is the command's name).
  Status runCommand(const std::vector<std::string>& words);

  // Splits a line into words; quoted strings ("...", with \" and \\) are one word.
  static Result<std::vector<std::string>> splitWords(const std::string& line);

 private:
  HeadlessHost& host_;
  Options options_;
  std::ostream& out_;
};

}  // namespace lv
