/*
 * Checks that the option table, the key table and the script command list agree with README.md,
 * the help text and the generated manual page. It also checks that parsing accepts the listed
 * options and refuses the others with exact reasons. Each test reloads the README, so the tests do
 * not depend on each other.
 */
#include "host/common/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/headless/ScriptRunner.h"

namespace lv {
namespace {

// README.md as text, with the table's escaped bars ("\|") plain again.
std::string readme() {
  std::ifstream in(std::filesystem::path(LV_TEST_DATA) / ".." / ".." / "README.md");
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  // Erasing only the backslash leaves the bar at `at`, so the next search moves on from there; for
  // example "a\|b" becomes "a|b".
  for (size_t at = s.find("\\|"); at != std::string::npos; at = s.find("\\|", at)) s.erase(at, 1);
  return s;
}

TEST(CommandLine, ReadmeAndHelpListEveryOptionAndScriptCommand) {
  const std::string doc = readme();
  ASSERT_FALSE(doc.empty());
  const std::string help = CommandLine::helpText();
  for (const CommandLine::Option& o : CommandLine::options()) {
    // The value is a C string, and an empty one adds nothing, so an option named N with value V is
    // searched for as "N V", and one with no value as plain "N".
    const std::string written = std::string(o.name) + (*o.value ? std::string(" ") + o.value : "");
    EXPECT_NE(doc.find("`" + written + "`"), std::string::npos) << written << " is not in README.md";
    EXPECT_NE(help.find(written), std::string::npos) << written << " is not in the help";
    // The alias is looked for only in README.md, not in the help text.
    if (*o.alias) {
      EXPECT_NE(doc.find(std::string("`") + o.alias + "`"), std::string::npos) << o.alias;
    }
  }
  for (const ScriptRunner::Command& c : ScriptRunner::commands()) {
    const std::string usage = c.usage();
    EXPECT_NE(doc.find("`" + usage + "`"), std::string::npos) << usage << " is not in README.md";
    // The two leading spaces and the trailing space make the usage match an indented help entry,
    // not a mention inside other text.
    EXPECT_NE(help.find("  " + usage + " "), std::string::npos) << usage << " is not in the help";
  }
}

// The manual page is made from the same tables: every option, key and script
// command is in it, and in README's key table.
TEST(CommandLine, ManualPageAndReadmeListEveryKeyOptionAndCommand) {
  const std::string doc = readme();
  const std::string page = CommandLine::manualPage();
  const std::string help = CommandLine::helpText();
  auto roff = [](std::string text) {
    // A backslash goes before each dash, and the search then skips past both, so a dash is never
    // escaped twice; "--out" becomes "\-\-out".
    for (size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 2)) text.insert(at, "\\");
    return text;
  };
  // A match from position 0 with rfind means the page begins with this title request.
  EXPECT_EQ(page.rfind(".TH LORVANE 1 ", 0), 0u);
  for (const CommandLine::Key& k : CommandLine::keys()) {
    // Each key must fill a whole cell of a README table row.
    EXPECT_NE(doc.find(std::string("| ") + k.keys + " |"), std::string::npos) << k.keys << " is not in README.md";
    EXPECT_NE(page.find(std::string("\\fB") + roff(k.keys) + "\\fR"), std::string::npos) << k.keys;
    EXPECT_NE(help.find(k.keys), std::string::npos) << k.keys << " is not in the help";
  }
  for (const CommandLine::Option& o : CommandLine::options())
    EXPECT_NE(page.find("\\fB" + roff(o.name) + "\\fR"), std::string::npos) << o.name;
  for (const ScriptRunner::Command& c : ScriptRunner::commands())
    EXPECT_NE(page.find(".TP\n\\fB" + roff(c.name) + "\\fR"), std::string::npos) << c.name;
  // A line that starts with a dot or quote is one of the requests the page
  // means; a text starting so is escaped.
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || (line[0] != '.' && line[0] != '\'')) continue;
    // The request runs up to the first space, or is the whole line when it has no space, as with
    // ".br".
    const std::string request = line.substr(0, line.find(' '));
    EXPECT_TRUE(request == ".TH" || request == ".SH" || request == ".TP" || request == ".B" || request == ".br")
        << line;
  }
}

TEST(CommandLine, ParsesTheListedOptionsAndRefusesOthers) {
  auto parsed = CommandLine::parse({"-h"});
  ASSERT_TRUE(parsed);
  EXPECT_TRUE(parsed->help);
  // "--" ends the options, so "-odd.png" is taken as the picture file, and --script makes the run
  // headless.
  parsed = CommandLine::parse({"--script", "s.lvs", "--out", "shots", "--", "-odd.png"});
  ASSERT_TRUE(parsed) << parsed.reason();
  EXPECT_TRUE(parsed->headless);
  EXPECT_EQ(parsed->out, std::filesystem::path("shots"));
  EXPECT_EQ(parsed->file, "-odd.png");
  parsed = CommandLine::parse({"-", "--output", "-", "--copy-on-close"});
  ASSERT_TRUE(parsed) << parsed.reason();
  EXPECT_EQ(parsed->file, "-");
  EXPECT_EQ(parsed->output, "-") << "a lone - after --output is its value, not a second picture";
  EXPECT_TRUE(parsed->copyOnClose);

  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const Case refused[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x", "picture.png"}, "unknown option -x"},
      {{"--zoom"}, "option --zoom needs a value"},
      {{"--zoom", "9"}, "--zoom needs a number between 0.1 and 8"},
      {{"--headless"}, "--headless needs --script FILE"},
      {{"--camera", "front"}, "--camera needs test, none or auto"},
      {{"--screenshot", "picture.png"}, "--screenshot opens the screenshot: name no FILE with it"},
      {{"--output", ""}, "--output needs a file name, or - for standard output"},
      {{"--script", "s.lvs", "--output", "o.png"},
       "--screenshot, --output and --copy-on-close belong to the window, not to --headless"},
  };
  // Each refused case must fail, and its reason must match the expected message word for word.
  for (const Case& c : refused) {
    auto r = CommandLine::parse(c.args);
    ASSERT_FALSE(r) << c.args[0];
    EXPECT_EQ(r.reason(), c.reason);
  }
}

}  // namespace
}  // namespace lv
