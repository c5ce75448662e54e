/*
 * Runs a headless script line by line. Each line is split into words, and the first word picks a
 * row in the command table. That row's timing rule (before launch, after launch or always) and its
 * argument count are checked before its function runs, with a Call that bundles the words, the
 * host, the options and the output stream. The first failing line stops the run, and its error is
 * prefixed with the line number. Call's helpers parse numbers against the Limits bounds, naming
 * the argument in messages, and resolve relative paths against the input or output folder.
 */
#include "host/headless/ScriptRunner.h"

#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>

#include "host/headless/ScriptSyntax.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/Random.h"
#include "platform/services/CachingImageManager.h"

namespace lv {

namespace {

using Call = ScriptRunner::Call;
using When = ScriptRunner::When;

// The bounds of script numbers: a script is input like any file, and a number
// beyond what a screen or a test run can use is a mistake to report, not hours
// of virtual time or gigabytes of window.
struct Limits {
  // Virtual time one wait may pass.
  static constexpr double waitSeconds = 3600;
  // A point on or beside the screen.
  static constexpr double coordinate = 100'000;
  // Moves of one drag or pinch.
  static constexpr double steps = 10'000;
  // Wheel steps of one turn.
  static constexpr double wheelSteps = 1'000;
  // The desktop window: sides in points, its monitor's scale, and the pixels a
  // side may have at that scale.
  static constexpr double windowSide = 7680;
  static constexpr double windowScale = 4;
  // Checked together with windowScale: the longer side times the scale must not pass this.
  static constexpr double windowPixels = 16384;
};

// STEPS, argument 5 of drag and pinch: 10 when not given.
Result<int> steps(const Call& c) {
  // words[0] is the command name, so STEPS is there only when there are more than 5 words. A
  // fractional count is cut down, so 2.7 becomes 2.
  if (c.words.size() <= 5) return 10;
  auto n = c.number(5, 1, Limits::steps);
  if (!n) return n.error();
  return static_cast<int>(*n);
}

// X and Y from arguments `at` and `at` + 1.
Result<Point> point(const Call& c, size_t at, double low = -Limits::coordinate, double high = Limits::coordinate) {
  // The bounds default to ±Limits::coordinate; callers pass narrower ones, as the window command
  // does for its sides.
  auto x = c.number(at, low, high);
  if (!x) return x.error();
  auto y = c.number(at + 1, low, high);
  if (!y) return y.error();
  return Point{*x, *y};
}

// Uses default stream formatting, so 0.25 prints as 0.25 and 16384 as 16384, without to_string's
// six decimals.
std::string shortNumber(double v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

// The path goes under the output folder when relative, and missing folders are made first. A
// failure to make them shows up as the write error.
Status saveImage(const Call& c, const Image& image) {
  const std::filesystem::path file = c.output(1);
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::string ext = file.extension().string();
  // Only .jpg and .jpeg, in lower case as written, choose JPEG; any other extension, or none,
  // gives PNG.
  Status saved = (ext == ".jpg" || ext == ".jpeg") ? ImageCodec::saveJpeg(image, file.string())
                                                   : ImageCodec::savePng(image, file.string());
  if (!saved) return Error{"cannot write " + file.string() + ": " + saved.reason()};
  return ok();
}

// Every script command, one row each: name, arguments, when it may come, what it
// does, and its summary for the help (README.md's table says more).
constexpr ScriptRunner::Command kCommands[] = {
    {"device", "NAME", When::beforeLaunch, [](const Call& c) { return c.host.setDevice(c.words[1]); },
     "the device to run (default phone; the names of --device)"},
    // Before launch it gives the first size; after it, the window is resized.
    {"window", "W H [SCALE]", When::always,
     [](const Call& c) -> Status {
       // W and H reuse point() with bounds of 1 to 7680 points.
       auto size = point(c, 1, 1, Limits::windowSide);
       if (!size) return size.error();
       std::optional<double> scale;
       // Four words means the name, W, H and SCALE.
       if (c.words.size() == 4) {
         auto s = c.number(3, 0.25, Limits::windowScale);
         if (!s) return s.error();
         // E.g. a side of 7680 at scale 3 is 23040 pixels and is refused, while scale 2 gives
         // 15360 and passes.
         if (std::max(size->x, size->y) * *s > Limits::windowPixels)
           return Error{"the window would be more than " + shortNumber(Limits::windowPixels) +
                        " pixels across at scale " + shortNumber(*s)};
         scale = *s;
       }
       return c.host.setWindowSize({size->x, size->y}, scale);
     },
     "the desktop window's size in points (W H at least 1), and its monitor's scale"},
    {"prefs", "DIR", When::beforeLaunch,
     [](const Call& c) {
       // prefs, library, remote-folder and open resolve their folder or file under the input
       // folder. cache, share, file-chooser and the image commands use the output folder.
       c.host.setPreferencesFolder(c.input(1));
       return ok();
     },
     "keep preferences in DIR"},
    {"library", "DIR", When::beforeLaunch,
     [](const Call& c) {
       c.host.setPhotoLibraryFolder(c.input(1));
       return ok();
     },
     "the photo library folder"},
    {"cache", "DIR", When::beforeLaunch,
     [](const Call& c) {
       c.host.setCacheFolder(c.output(1));
       return ok();
     },
     "keep the library index and thumbnails in DIR"},
    {"photos-access", "ask|granted|denied|restricted", When::beforeLaunch,
     [](const Call& c) { return c.host.setPhotosAccess(c.words[1]); }, "the answer on photo library access"},
    {"remote-folder", "DIR [BYTES_PER_SECOND]", When::always,
     [](const Call& c) -> Status {
       double rate = 0;
       if (c.words.size() == 3) {
         // The rate has no upper bound; only its sign is checked. Left out, it is 0.
         auto r = c.number(2);
         if (!r) return r.error();
         if (*r < 0) return Error{"BYTES_PER_SECOND must not be negative"};
         rate = *r;
       }
       CachingImageManager::markFolderRemote(c.input(1).string(), rate);
       return ok();
     },
     "treat DIR as on another machine (for trying downloads), copies from it slowed to the rate"},
    {"share", "DIR", When::beforeLaunch,
     [](const Call& c) {
       c.host.setShareFolder(c.output(1));
       return ok();
     },
     "where the share sheet's \"Save to Files\" writes"},
    {"camera", "test|none|auto", When::beforeLaunch,
     [](const Call& c) -> Status {
       const auto source = CameraSources::parse(c.words[1]);
       // An unrecognised word fails with the command's usage line.
       if (!source) return c.expected();
       c.host.setCameraSource(*source);
       return ok();
     },
     "the device's camera: colour bars at 1920 x 1080, none (the default), or the first real camera"},
    // Before or after launch: the markers placed from there on repeat.
    {"seed", "N", When::always,
     [](const Call& c) -> Status {
       // Anything parseSeed rejects, such as a negative or a word that is not a number, gets the
       // range message.
       const std::optional<uint64_t> seed = Random::parseSeed(c.words[1]);
       if (!seed)
         return Error{"expected a whole number from 0 to 18446744073709551615 for N, got \"" + c.words[1] + "\""};
       Random::seed(*seed);
       return ok();
     },
     "start the random source from N, so number markers land alike every run"},
    {"launch", "", When::always, [](const Call& c) { return c.host.launch(); }, "start the app"},
    {"open", "FILE", When::launched, [](const Call& c) { return c.host.app()->openPictureFile(c.input(1)); },
     "hand a picture file to the app as the image picker would"},
    {"tap", "X Y", When::launched,
     [](const Call& c) -> Status {
       // Points may lie off the screen, within ±100000 points.
       auto p = point(c, 1);
       if (!p) return p.error();
       c.host.tap(*p);
       return ok();
     },
     "one finger taps once"},
    {"double-tap", "X Y", When::launched,
     [](const Call& c) -> Status {
       auto p = point(c, 1);
       if (!p) return p.error();
       c.host.doubleTap(*p);
       return ok();
     },
     "one finger taps twice"},
    {"drag", "X1 Y1 X2 Y2 [STEPS]", When::launched,
     [](const Call& c) -> Status {
       auto from = point(c, 1);
       if (!from) return from.error();
       auto to = point(c, 3);
       if (!to) return to.error();
       auto n = steps(c);
       if (!n) return n.error();
       c.host.drag(*from, *to, *n);
       return ok();
     },
     "one finger moves from the first point to the second in STEPS moves (10)"},
    {"pinch", "CX CY D1 D2 [STEPS]", When::launched,
     [](const Call& c) -> Status {
       auto centre = point(c, 1);
       if (!centre) return centre.error();
       auto d1 = c.number(3, 0, Limits::coordinate);
       if (!d1) return d1.error();
       auto d2 = c.number(4, 0, Limits::coordinate);
       if (!d2) return d2.error();
       auto n = steps(c);
       if (!n) return n.error();
       c.host.pinch(*centre, *d1, *d2, *n);
       return ok();
     },
     "two fingers on a level line through (CX, CY) move from D1 to D2 apart"},
    {"touch-down", "ID X Y", When::launched,
     [](const Call& c) -> Status {
       // ID goes through integer(), which takes its name for messages straight from the usage
       // words.
       auto id = c.integer(1);
       if (!id) return id.error();
       auto p = point(c, 2);
       if (!p) return p.error();
       c.host.touchDown(*id, *p);
       return ok();
     },
     "a single touch goes down"},
    {"touch-move", "ID X Y", When::launched,
     [](const Call& c) -> Status {
       auto id = c.integer(1);
       if (!id) return id.error();
       auto p = point(c, 2);
       if (!p) return p.error();
       c.host.touchMove(*id, *p);
       return ok();
     },
     "a single touch moves"},
    {"touch-up", "ID", When::launched,
     [](const Call& c) -> Status {
       auto id = c.integer(1);
       if (!id) return id.error();
       c.host.touchUp(*id);
       return ok();
     },
     "a single touch lifts"},
    {"wheel", "X Y DX DY", When::launched,
     [](const Call& c) -> Status {
       auto p = point(c, 1);
       if (!p) return p.error();
       // The wheel's DX and DY reuse point() with bounds of ±1000 steps.
       auto d = point(c, 3, -Limits::wheelSteps, Limits::wheelSteps);
       if (!d) return d.error();
       (void)c.host.wheel(*p, d->x, d->y);
       return ok();
     },
     "turn the mouse wheel DX steps across and DY down with the pointer at (X, Y)"},
    {"hover", "X Y", When::launched,
     [](const Call& c) -> Status {
       auto p = point(c, 1);
       if (!p) return p.error();
       c.host.hover(*p);
       return ok();
     },
     "move the pointer to (X, Y) with no button held (a control's tooltip shows after 0.6 s of wait)"},
    {"press", "\"LABEL\"", When::launched, [](const Call& c) { return c.host.press(c.words[1]); },
     "tap what is titled or labelled LABEL (button, bar item, row, alert action, text field), scrolled into sight"},
    {"tool", "NAME", When::launched, [](const Call& c) { return c.host.tool(c.words[1]); },
     "tap the editor's tool bar button of a tool, by its stored name or its label"},
    {"type", "\"TEXT\"", When::launched, [](const Call& c) { return c.host.type(c.words[1]); },
     "type into the text field that has the keyboard"},
    {"key", "return|backspace|escape|ctrl+z|ctrl+shift+z|ctrl+y|ctrl+c|ctrl+s|ctrl+shift+s", When::launched,
     [](const Call& c) { return c.host.key(c.words[1]); },
     "press a key: a text field's key, or a shortcut as the window takes it (undo, redo, copy, save, save as)"},
    {"file-chooser", "FILE|cancel", When::always,
     [](const Call& c) {
       // The word cancel queues no file; any other word is a path under the output folder.
       c.host.answerFileChooser(c.words[1] == "cancel" ? std::nullopt : std::optional(c.output(1)));
       return ok();
     },
     "the answer of the next file chooser that asks where to save (Ctrl+S, \"Save to Files\"): FILE or cancel"},
    {"ctrl-wheel", "X Y STEPS", When::launched,
     [](const Call& c) -> Status {
       auto p = point(c, 1);
       if (!p) return p.error();
       // Negative steps zoom in and positive steps zoom out. Nothing there that zooms is an error
       // from the host.
       auto n = c.number(3, -Limits::wheelSteps, Limits::wheelSteps);
       if (!n) return n.error();
       return c.host.ctrlWheel(*p, *n);
     },
     "Ctrl+wheel with the pointer at (X, Y): STEPS wheel steps, negative up (zooming in by 1.25 a step)"},
    {"zoom-in", "", When::launched, [](const Call& c) { return c.host.zoomKey(ZoomKey::zoomIn); },
     "Ctrl+plus: the picture area zooms in by 1.25 about its middle"},
    {"zoom-out", "", When::launched, [](const Call& c) { return c.host.zoomKey(ZoomKey::zoomOut); },
     "Ctrl+minus: the picture area zooms out by 1.25 about its middle"},
    {"zoom-reset", "", When::launched, [](const Call& c) { return c.host.zoomKey(ZoomKey::actualSize); },
     "Ctrl+0: the picture area goes back to zoom 1"},
    {"wait", "SECONDS", When::launched,
     [](const Call& c) -> Status {
       // From 0, which only drains work and settles, up to an hour of virtual time.
       auto s = c.number(1, 0, Limits::waitSeconds);
       if (!s) return s.error();
       c.host.wait(*s);
       return ok();
     },
     "let time pass (animations, timers, background work, library changes)"},
    {"wait-load", "[SECONDS]", When::launched,
     [](const Call& c) -> Status {
       // With no argument, the limit is kPageLoadSeconds.
       double limit = HeadlessHost::kPageLoadSeconds;
       if (c.words.size() > 1) {
         auto s = c.number(1, 0, Limits::waitSeconds);
         if (!s) return s.error();
         limit = *s;
       }
       // A page still loading at the limit is no failure: the script goes on (and
       // may stop the load, as a user would).
       (void)c.host.waitLoad(limit);
       return ok();
     },
     "let web pages load in real time, the virtual clock standing still (at most SECONDS, default 20)"},
    {"help", "", When::launched, [](const Call& c) { return c.host.app()->showHelp(); }, "show the help page"},
    {"rotate", "left|right", When::launched,
     [](const Call& c) -> Status {
       // Any word other than left or right fails with the usage line.
       if (c.words[1] != "left" && c.words[1] != "right") return c.expected();
       c.host.rotate(c.words[1] == "left");
       return ok();
     },
     "turn the device a quarter turn"},
    {"screenshot", "FILE", When::launched,
     [](const Call& c) -> Status {
       const Image image = c.host.screenshot();
       // An empty image means there was no screen to take.
       if (!image) return Error{"there is no screen to take"};
       return saveImage(c, image);
     },
     "save the screen at its pixel size (PNG, or JPEG by extension)"},
    {"save-target", "FILE", When::launched,
     [](const Call& c) -> Status {
       // The image is taken from the app's editor; an empty one means no editor is open.
       const Image image = c.host.app()->editorTargetImage();
       if (!image) return Error{"no editor is open"};
       return saveImage(c, image);
     },
     "save the editor's current picture at its own size and scale"},
    {"dump-views", "", When::launched,
     [](const Call& c) {
       // Printed to the runner's stream with no separator, so the text appears exactly as the host
       // built it.
       c.out << c.host.dumpViews();
       return ok();
     },
     "print the visible view tree: kind, frame, tag, label, a label's text"},
    {"dump-prefs", "", When::launched,
     [](const Call& c) {
       c.out << c.host.dumpPrefs();
       return ok();
     },
     "print every stored preference, decoded"},
};

}  // namespace

// The table, for help text and lookups outside this file.
std::span<const ScriptRunner::Command> ScriptRunner::commands() { return kCommands; }

ScriptRunner::ScriptRunner(HeadlessHost& host, Options options, std::ostream& out)
    : host_(host), options_(std::move(options)), out_(out) {}

std::string ScriptRunner::Command::usage() const {
  // For a command with no arguments, such as launch, `arguments` is an empty string and only the
  // name shows. Otherwise the result is like "drag X1 Y1 X2 Y2 [STEPS]".
  return *arguments ? std::string(name) + " " + arguments : std::string(name);
}

namespace {

// The name of argument `i` of a command, without the brackets of an optional one.
std::string argumentName(const ScriptRunner::Command& command, size_t i) {
  // `i` counts from 1 because words[0] is the command. E.g. argument 5 of drag is "[STEPS]", which
  // is named STEPS.
  std::string name = script_syntax::argumentWords(command.arguments)[i - 1];
  if (name.starts_with("[") && name.ends_with("]")) name = name.substr(1, name.size() - 2);
  return name;
}

}  // namespace

Result<double> ScriptRunner::Call::number(size_t i) const {
  return script_syntax::number(words[i], argumentName(command, i).c_str());
}

Result<double> ScriptRunner::Call::number(size_t i, double low, double high) const {
  auto v = number(i);
  // A parse error passes through unchanged. Only a number parsed outside low to high gets the
  // range message, e.g. expected a number from 1 to 10000 for STEPS, got "0".
  if (!v || (*v >= low && *v <= high)) return v;
  return Error{"expected a number from " + shortNumber(low) + " to " + shortNumber(high) + " for " +
               argumentName(command, i) + ", got \"" + words[i] + "\""};
}

Result<int> ScriptRunner::Call::integer(size_t i) const {
  // Unlike number(), the name here keeps any brackets around an optional argument.
  return script_syntax::integer(words[i], script_syntax::argumentWords(command.arguments)[i - 1].c_str());
}

std::filesystem::path ScriptRunner::Call::input(size_t i) const {
  std::filesystem::path p(words[i]);
  // An absolute path is kept as it is; a relative one joins the input folder.
  return p.is_absolute() ? p : options.inputFolder / p;
}

std::filesystem::path ScriptRunner::Call::output(size_t i) const {
  std::filesystem::path p(words[i]);
  return p.is_absolute() ? p : options.outputFolder / p;
}

// The message carries the whole usage, e.g. expected: rotate left|right.
Error ScriptRunner::Call::expected() const { return Error{"expected: " + command.usage()}; }

Result<std::vector<std::string>> ScriptRunner::splitWords(const std::string& line) {
  return script_syntax::splitWords(line);
}

// Lines count from 1, and a line that splits into no words is skipped. Split errors and command
// errors both stop the run at their line.
Status ScriptRunner::run(const std::string& scriptText) {
  std::istringstream in(scriptText);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    auto words = splitWords(line);
    Status result = words ? (words->empty() ? ok() : runCommand(*words)) : Status(words.error());
    if (!result) return Error{"line " + std::to_string(lineNumber) + ": " + result.reason()};
  }
  return ok();
}

Status ScriptRunner::runFile(const std::filesystem::path& file) {
  // The whole file is read as bytes and run as one text, so a read error and a script error come
  // from different places.
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{"cannot read the script " + file.string()};
  std::stringstream text;
  text << in.rdbuf();
  return run(text.str());
}

Status ScriptRunner::runCommand(const std::vector<std::string>& words) {
  const std::string& name = words[0];
  const Command* command = nullptr;
  // Looks the name up with a scan of the whole table.
  for (const Command& c : kCommands)
    if (name == c.name) command = &c;
  if (!command) return Error{"unknown command \"" + name + "\""};
  // The timing rule is checked before the arguments, so a misplaced command reports that first.
  const bool launched = host_.isLaunched();
  if (command->when == When::beforeLaunch && launched) return Error{name + " must come before launch"};
  if (command->when == When::launched && !launched) return Error{name + " needs the app: put launch first"};
  const Call call{*command, words, host_, options_, out_};
  // words.size() − 1 leaves out the command name; words is never empty here because run() skips
  // lines with no words.
  if (!script_syntax::argumentCountFits(command->arguments, words.size() - 1)) return call.expected();
  return command->run(call);
}

}  // namespace lv
