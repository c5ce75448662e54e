/*
 * Runs a driver script under xvfb-run and dbus-run-session through the shell and reads back what
 * it left in the run's temporary folder. run builds one command line with every word single-quoted
 * and sends all of its output to xvfb.log. steps turns steps.txt into words by step name through
 * fields, and logs gathers the folder's files for a failing test.
 */
#include "e2e/desktop/DriverRun.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace lv::test {

namespace {

// Each single quote inside becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
std::string quoted(const std::string& word) {
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// rfind from position 0 matches only at the start of the line, so this keeps the lines that begin
// with prefix, in their order.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

std::map<std::string, std::string> fields(const std::string& line) {
  std::map<std::string, std::string> out;
  // A value is either a double-quoted run with no quote inside, kept with its quotes, or else a
  // run of non-spaces. For example, tip="Crop" x=3 gives tip → "Crop" and x → 3. A repeated name
  // keeps its last value.
  static const std::regex word(R"((\w+)=(\"[^\"]*\"|\S+))");
  for (auto it = std::sregex_iterator(line.begin(), line.end(), word); it != std::sregex_iterator(); ++it)
    out[(*it)[1]] = (*it)[2];
  return out;
}

// atoi gives 0 for a value that is not a number, and lines without = are skipped.
std::map<std::string, int> geometry(const std::filesystem::path& file) {
  std::map<std::string, int> out;
  std::istringstream in(readFile(file));
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) out[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
  }
  return out;
}

void DriverRun::run(const std::string& driver, const std::string& program, const std::vector<std::string>& args,
                    const std::string& env) {
  std::ostringstream cmd;
  cmd << env << (env.empty() ? "" : " ") << "xvfb-run -a -s '-screen 0 1400x1400x24' dbus-run-session -- bash "
      << quoted(std::string(LV_E2E_DRIVERS) + "/" + driver) << " " << quoted(program) << " " << quoted(dir().string());
  for (const std::string& a : args) cmd << " " << quoted(a);
  cmd << " >" << quoted((dir() / "xvfb.log").string()) << " 2>&1";
  const int status = std::system(cmd.str().c_str());
  // A run ended by a signal counts as 128, so status() is nonzero and each test fails with the
  // logs.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// A later line with the same step name replaces the earlier one.
std::map<std::string, std::map<std::string, std::string>> DriverRun::steps() const {
  std::map<std::string, std::map<std::string, std::string>> out;
  std::istringstream in(read("steps.txt"));
  for (std::string line; std::getline(in, line);) {
    const auto colon = line.find(':');
    if (colon != std::string::npos) out[line.substr(0, colon)] = fields(line.substr(colon + 1));
  }
  return out;
}

std::string DriverRun::logs() const {
  // The set puts the .out and .err files in path order, whatever order the directory lists them
  // in.
  std::set<std::filesystem::path> outputs;
  for (const auto& entry : std::filesystem::directory_iterator(dir()))
    if (entry.path().extension() == ".out" || entry.path().extension() == ".err") outputs.insert(entry.path());
  std::string text = "\n--- drive.log\n" + read("drive.log");
  for (const auto& file : outputs) text += "--- " + file.filename().string() + "\n" + readFile(file);
  return text + "--- steps.txt\n" + read("steps.txt") + "--- xvfb.log\n" + read("xvfb.log");
}

}  // namespace lv::test
