#include "host/headless/ScriptRunner.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>

#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/Random.h"
#include "platform/services/CachingImageManager.h"

namespace lv {

namespace {

Result<double> number(const std::string& word, const char* what) {
  double v = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, v);
  if (ec != std::errc() || ptr != end || !std::isfinite(v))
    return Error{std::string("expected a number for ") + what + ", got \"" + word + "\""};
  return v;
}

Result<int> integer(const std::string& word, const char* what) {
  int v = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, v);
  if (ec != std::errc() || ptr != end)
    return Error{std::string("expected a whole number for ") + what + ", got \"" + word + "\""};
  return v;
}

// Reads the numbers of a command; each name says what the number is.
Result<std::vector<double>> numbers(const std::vector<std::string>& words, std::vector<const char*> names,
                                    size_t optional = 0) {
  const size_t given = words.size() - 1;
  if (given + optional < names.size() || given > names.size()) {
    std::string usage = words[0];
    for (size_t i = 0; i < names.size(); ++i)
      usage += i >= names.size() - optional ? std::string(" [") + names[i] + "]" : std::string(" ") + names[i];
    return Error{"expected: " + usage};
  }
  std::vector<double> out;
  for (size_t i = 0; i < given; ++i) {
    auto v = number(words[i + 1], names[i]);
    if (!v) return v.error();
    out.push_back(*v);
  }
  return out;
}

Status expectArgs(const std::vector<std::string>& words, size_t count, const char* usage) {
  if (words.size() - 1 != count) return Error{std::string("expected: ") + usage};
  return ok();
}

constexpr ScriptRunner::Command kCommands[] = {
    {"device", "device NAME", "the device to run (default phone; the names of --device)",
     ScriptRunner::When::beforeLaunch},
    {"prefs", "prefs DIR", "keep preferences in DIR", ScriptRunner::When::beforeLaunch},
    {"library", "library DIR", "the photo library folder", ScriptRunner::When::beforeLaunch},
    {"cache", "cache DIR", "keep the library index and thumbnails in DIR", ScriptRunner::When::beforeLaunch},
    {"photos-access", "photos-access ask|granted|denied|restricted", "the answer on photo library access",
     ScriptRunner::When::beforeLaunch},
    {"remote-folder", "remote-folder DIR [BYTES_PER_SECOND]",
     "treat DIR as on another machine (for trying downloads), copies from it slowed to the rate",
     ScriptRunner::When::always},
    {"share", "share DIR", "where the share sheet's \"Save to Files\" writes", ScriptRunner::When::beforeLaunch},
    {"camera", "camera test|none|auto",
     "the device's camera: colour bars at 1920 x 1080, none (the default), or the first real camera",
     ScriptRunner::When::beforeLaunch},
    {"seed", "seed N", "start the random source from N, so number markers land alike every run",
     ScriptRunner::When::always},
    {"launch", "launch", "start the app", ScriptRunner::When::always},
    {"open", "open FILE", "hand a picture file to the app as the image picker would", ScriptRunner::When::launched},
    {"tap", "tap X Y", "one finger taps once", ScriptRunner::When::launched},
    {"double-tap", "double-tap X Y", "one finger taps twice", ScriptRunner::When::launched},
    {"drag", "drag X1 Y1 X2 Y2 [STEPS]", "one finger moves from the first point to the second in STEPS moves (10)",
     ScriptRunner::When::launched},
    {"pinch", "pinch CX CY D1 D2 [STEPS]", "two fingers on a level line through (CX, CY) move from D1 to D2 apart",
     ScriptRunner::When::launched},
    {"touch-down", "touch-down ID X Y", "a single touch goes down", ScriptRunner::When::launched},
    {"touch-move", "touch-move ID X Y", "a single touch moves", ScriptRunner::When::launched},
    {"touch-up", "touch-up ID", "a single touch lifts", ScriptRunner::When::launched},
    {"press", "press \"LABEL\"",
     "tap what is titled or labelled LABEL (button, bar item, row, alert action, text field), scrolled into sight",
     ScriptRunner::When::launched},
    {"tool", "tool NAME", "tap the editor's tool bar button of a tool, by its stored name or its label",
     ScriptRunner::When::launched},
    {"type", "type \"TEXT\"", "type into the text field that has the keyboard", ScriptRunner::When::launched},
    {"key", "key return|backspace|escape", "press a key", ScriptRunner::When::launched},
    {"wait", "wait SECONDS", "let time pass (animations, timers, background work, library changes)",
     ScriptRunner::When::launched},
    {"wait-load", "wait-load [SECONDS]",
     "let web pages load in real time, the virtual clock standing still (at most SECONDS, default 20)",
     ScriptRunner::When::launched},
    {"help", "help", "show the help page", ScriptRunner::When::launched},
    {"rotate", "rotate left|right", "turn the device a quarter turn", ScriptRunner::When::launched},
    {"screenshot", "screenshot FILE", "save the screen at its pixel size (PNG, or JPEG by extension)",
     ScriptRunner::When::launched},
    {"save-target", "save-target FILE", "save the editor's current picture at its own size and scale",
     ScriptRunner::When::launched},
    {"dump-views", "dump-views", "print the visible view tree: kind, frame, tag, label", ScriptRunner::When::launched},
    {"dump-prefs", "dump-prefs", "print every stored preference, decoded", ScriptRunner::When::launched},
};

}  // namespace

std::span<const ScriptRunner::Command> ScriptRunner::commands() { return kCommands; }

ScriptRunner::ScriptRunner(HeadlessHost& host, Options options, std::ostream& out)
    : host_(host), options_(std::move(options)), out_(out) {}

std::filesystem::path ScriptRunner::input(const std::string& path) const {
  std::filesystem::path p(path);
  return p.is_absolute() ? p : options_.inputFolder / p;
}

std::filesystem::path ScriptRunner::output(const std::string& path) const {
  std::filesystem::path p(path);
  return p.is_absolute() ? p : options_.outputFolder / p;
}

Result<std::vector<std::string>> ScriptRunner::splitWords(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          word += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          word += line[i++];
        }
      }
      if (!closed) return Error{"a quoted text is not closed"};
      words.push_back(word);
    } else {
      std::string word;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
      words.push_back(word);
    }
  }
  return words;
}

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
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{"cannot read the script " + file.string()};
  std::stringstream text;
  text << in.rdbuf();
  return run(text.str());
}

Status ScriptRunner::runCommand(const std::vector<std::string>& words) {
  const std::string& cmd = words[0];
  const Command* known = nullptr;
  for (const Command& c : kCommands)
    if (cmd == c.name) known = &c;
  if (!known) return Error{"unknown command \"" + cmd + "\""};
  const bool launched = host_.isLaunched();
  if (known->when == When::beforeLaunch && launched) return Error{cmd + " must come before launch"};
  if (known->when == When::launched && !launched) return Error{cmd + " needs the app: put launch first"};
  auto point = [&](size_t at) { return Point{std::stod(words[at]), std::stod(words[at + 1])}; };

  if (cmd == "device") {
    if (Status s = expectArgs(words, 1, known->usage); !s) return s;
    return host_.setDevice(words[1]);
  }
  if (cmd == "prefs") {
    if (Status s = expectArgs(words, 1, known->usage); !s) return s;
    host_.setPreferencesFolder(input(words[1]));
    return ok();
  }
  if (cmd == "library") {
    if (Status s = expectArgs(words, 1, known->usage); !s) return s;
    host_.setPhotoLibraryFolder(input(words[1]));
    return ok();
  }
  if (cmd == "cache") {
    if (Status s = expectArgs(words, 1, known->usage); !s) return s;
    host_.setCacheFolder(output(words[1]));
    return ok();
  }
  if (cmd == "photos-access") {
    if (Status s = expectArgs(words, 1, known->usage); !s) return s;
    return host_.setPhotosAccess(words[1]);
  }
  if (cmd == "remote-folder") {
    if (words.size() != 2 && words.size() != 3) return Error{std::string("expected: ") + known->usage};
    double rate = 0;
    if (words.size() == 3) {
      auto r = number(words[2], "BYTES_PER_SECOND");
      if (!r) return r.error();
      if (*r < 0) return Error{"BYTES_PER_SECOND must not be negative"};
      rate = *r;
    }
    CachingImageManager::markFolderRemote(input(words[1]).string(), rate);
    return ok();
  }
  if (cmd == "share") {
    if (Status s = expectArgs(words, 1, known->usage); !s) return s;
    host_.setShareFolder(output(words[1]));
    return ok();
  }
  if (cmd == "camera") {
    if (Status s = expectArgs(words, 1, known->usage); !s) return s;
    const auto source = CameraSources::parse(words[1]);
    if (!source) return Error{std::string("expected: ") + known->usage};
    host_.setCameraSource(*source);
    return ok();
  }
  if (cmd == "seed") {
    // Before or after launch: the markers placed from here on repeat.
    if (Status s = expectArgs(words, 1, "seed N"); !s) return s;
    const std::optional<uint64_t> seed = Random::parseSeed(words[1]);
    if (!seed) return Error{"expected a whole number from 0 to 18446744073709551615 for N, got \"" + words[1] + "\""};
    Random::seed(*seed);
    return ok();
  }
  if (cmd == "launch") {
    if (Status s = expectArgs(words, 0, known->usage); !s) return s;
    return host_.launch();
  }

  if (cmd == "open") {
    if (Status s = expectArgs(words, 1, known->usage); !s) return s;
    return host_.app()->openPictureFile(input(words[1]));
  }
  if (cmd == "tap" || cmd == "double-tap") {
    auto n = numbers(words, {"X", "Y"});
    if (!n) return n.error();
    if (cmd == "tap")
      host_.tap(point(1));
    else
      host_.doubleTap(point(1));
    return ok();
  }
  if (cmd == "drag") {
    auto n = numbers(words, {"X1", "Y1", "X2", "Y2", "STEPS"}, 1);
    if (!n) return n.error();
    const int steps = n->size() > 4 ? static_cast<int>((*n)[4]) : 10;
    if (steps < 1) return Error{"STEPS must be at least 1"};
    host_.drag({(*n)[0], (*n)[1]}, {(*n)[2], (*n)[3]}, steps);
    return ok();
  }
  if (cmd == "pinch") {
    auto n = numbers(words, {"CX", "CY", "D1", "D2", "STEPS"}, 1);
    if (!n) return n.error();
    const int steps = n->size() > 4 ? static_cast<int>((*n)[4]) : 10;
    if (steps < 1) return Error{"STEPS must be at least 1"};
    host_.pinch({(*n)[0], (*n)[1]}, (*n)[2], (*n)[3], steps);
    return ok();
  }
  if (cmd == "touch-down" || cmd == "touch-move") {
    if (words.size() != 4) return Error{"expected: " + cmd + " ID X Y"};
    auto id = integer(words[1], "ID");
    if (!id) return id.error();
    auto x = number(words[2], "X");
    if (!x) return x.error();
    auto y = number(words[3], "Y");
    if (!y) return y.error();
    if (cmd == "touch-down")
      host_.touchDown(*id, {*x, *y});
    else
      host_.touchMove(*id, {*x, *y});
    return ok();
  }
  if (cmd == "touch-up") {
    if (Status s = expectArgs(words, 1, known->usage); !s) return s;
    auto id = integer(words[1], "ID");
    if (!id) return id.error();
    host_.touchUp(*id);
    return ok();
  }
  if (cmd == "press") {
    if (Status s = expectArgs(words, 1, known->usage); !s) return s;
    return host_.press(words[1]);
  }
  if (cmd == "tool") {
    if (Status s = expectArgs(words, 1, known->usage); !s) return s;
    return host_.tool(words[1]);
  }
  if (cmd == "type") {
    if (Status s = expectArgs(words, 1, known->usage); !s) return s;
    return host_.type(words[1]);
  }
  if (cmd == "key") {
    if (Status s = expectArgs(words, 1, known->usage); !s) return s;
    return host_.key(words[1]);
  }
  if (cmd == "wait") {
    auto n = numbers(words, {"SECONDS"});
    if (!n) return n.error();
    if ((*n)[0] < 0) return Error{"SECONDS must not be negative"};
    host_.wait((*n)[0]);
    return ok();
  }
  if (cmd == "wait-load") {
    auto n = numbers(words, {"SECONDS"}, 1);
    if (!n) return n.error();
    const double limit = n->empty() ? HeadlessHost::kPageLoadSeconds : (*n)[0];
    if (limit < 0) return Error{"SECONDS must not be negative"};
    // A page still loading at the limit is no failure: the script goes on (and
    // may stop the load, as a user would).
    (void)host_.waitLoad(limit);
    return ok();
  }
  if (cmd == "help") {
    if (Status s = expectArgs(words, 0, "help"); !s) return s;
    return host_.app()->showHelp();
  }
  if (cmd == "rotate") {
    if (Status s = expectArgs(words, 1, known->usage); !s) return s;
    if (words[1] != "left" && words[1] != "right") return Error{std::string("expected: ") + known->usage};
    host_.rotate(words[1] == "left");
    return ok();
  }
  if (cmd == "screenshot" || cmd == "save-target") {
    if (Status s = expectArgs(words, 1, known->usage); !s) return s;
    Image image = cmd == "screenshot" ? host_.screenshot() : host_.app()->editorTargetImage();
    if (!image) return Error{cmd == "screenshot" ? "there is no screen to take" : "no editor is open"};
    const std::filesystem::path file = output(words[1]);
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::string ext = file.extension().string();
    Status saved = (ext == ".jpg" || ext == ".jpeg") ? ImageCodec::saveJpeg(image, file.string())
                                                     : ImageCodec::savePng(image, file.string());
    if (!saved) return Error{"cannot write " + file.string() + ": " + saved.reason()};
    return ok();
  }
  if (cmd == "dump-views") {
    if (Status s = expectArgs(words, 0, known->usage); !s) return s;
    out_ << host_.dumpViews();
    return ok();
  }
  if (cmd == "dump-prefs") {
    if (Status s = expectArgs(words, 0, known->usage); !s) return s;
    out_ << host_.dumpPrefs();
    return ok();
  }
  return Error{"the command \"" + cmd + "\" is listed but not run"};
}

}  // namespace lv
