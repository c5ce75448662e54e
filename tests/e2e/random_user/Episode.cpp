#include "Episode.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <vips/vips8>

#include "host/common/LorvaneApp.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/ScriptRunner.h"
#include "host/headless/ScriptSyntax.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/RunLoop.h"
#include "platform/services/DesktopLauncher.h"
#include "platform/ui/Control.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace lv::random_user {

namespace fs = std::filesystem;

namespace {

// The pictures an episode opens and finds in its library. Small, so an episode
// spends its time on the app, with one larger than the screen and a few that are
// no picture or a damaged one.
const char* const kPictures[] = {"pictures/wide.jpg",   "pictures/tall.png", "pictures/big.jpg", "pictures/anim.gif",
                                 "pictures/photo.webp", "pictures/scan.tif", "pictures/cut.jpg", "pictures/text.jpg"};

const char* const kTools[] = {"Color",  "Draw", "Arrow", "Circle", "Rectangle", "Line", "Triangle", "Number",
                              "Rotate", "Curv", "Curve", "Text",   "Crop",      "Blur", "Focus"};

const char* const kTexts[] = {"Hello",
                              "a",
                              "Grüße 😀",
                              "\"quoted\" \\ back",
                              "     ",
                              "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
                              "incididunt ut labore et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud",
                              "12345",
                              "مرحبا",
                              "\t"};

// The desktop's programs (mail, web pages, the software centre) are never
// started: each launch reports success a moment later, as a started program does.
class QuietLauncher : public DesktopLauncher::Backend {
 public:
  bool hasHandlerForScheme(const std::string&) override { return true; }
  bool hasProgram(const std::string&) override { return true; }
  void launch(const std::vector<std::string>&, DesktopLauncher::Completion done) override {
    if (done) RunLoop::main().after(0.2, [done] { done(ok()); });
  }
};

std::string scriptText(const std::string& text) { return script_syntax::quote(text); }
std::string num(double v) {
  std::ostringstream os;
  os << static_cast<double>(static_cast<int64_t>(v * 100)) / 100;
  return os.str();
}

// Uniform choices from a 64-bit generator, the same on every machine.
class Dice {
 public:
  explicit Dice(uint64_t seed) : engine_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
  uint64_t below(uint64_t n) { return n == 0 ? 0 : engine_() % n; }
  double unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
  bool chance(double p) { return unit() < p; }
  template <typename T, size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(N)];
  }

 private:
  std::mt19937_64 engine_;
};

bool visibleInWindow(const View* v) {
  for (const View* p = v; p; p = p->superview())
    if (p->isHidden() || p->alpha() < 0.01) return false;
  return true;
}

// The labels of the visible views a finger at their middle would reach now.
void collectPressable(View* v, Window& w, std::vector<std::string>& out) {
  if (v->isHidden() || v->alpha() < 0.01) return;
  for (const auto& sub : v->subviews()) collectPressable(sub.get(), w, out);
  const std::string& label = v->accessibilityLabel();
  if (label.empty() || label.find('\n') != std::string::npos || !visibleInWindow(v)) return;
  Rect r = v->convertRectToView(v->bounds(), nullptr);
  r = r.intersection(w.bounds());
  if (r.isEmpty()) return;
  if (Keyboard::shared().isVisible() && Keyboard::shared().keysFrame().contains(r.center())) return;
  View* hit = w.hitTest(r.center(), nullptr);
  if (!hit) return;
  if (hit->isDescendantOfView(v) || (!v->isUserInteractionEnabled() && v->isDescendantOfView(hit)))
    out.push_back(label);
}

class Driver {
 public:
  Driver(const fs::path& work, std::ostream& out)
      : host_([] { return createLorvaneApp(); }), runner_(host_, {work, work}, out) {
    DesktopLauncher::setBackend(std::make_shared<QuietLauncher>());
  }
  ~Driver() { DesktopLauncher::setBackend(nullptr); }

  // Runs one line; false when the app refused it.
  bool run(const std::string& line, std::string* reason = nullptr) {
    auto words = ScriptRunner::splitWords(line);
    if (!words) {
      if (reason) *reason = words.reason();
      return false;
    }
    if (words->empty()) return true;
    const Status s = runner_.runCommand(*words);
    if (!s && reason) *reason = s.reason();
    return s.ok();
  }

  HeadlessHost& host() { return host_; }

 private:
  HeadlessHost host_;
  ScriptRunner runner_;
};

// Writes one picture with libvips; a format this libvips cannot write is left out.
void writePicture(const fs::path& file, int width, int height, int seed) {
  try {
    vips::VImage noise = vips::VImage::gaussnoise(width, height, vips::VImage::option()->set("seed", seed));
    vips::VImage x = vips::VImage::xyz(width, height);
    vips::VImage bands = (x[0] * (255.0 / width)).bandjoin({x[1] * (255.0 / height), noise});
    bands.cast(VIPS_FORMAT_UCHAR).write_to_file(file.c_str());
  } catch (const vips::VError&) {
  }
}

}  // namespace

const std::vector<std::string>& devices() {
  static const std::vector<std::string> names = DeviceProfile::names();
  return names;
}

std::string deviceForSeed(uint64_t seed) { return devices()[seed % devices().size()]; }

void prepareWorkFolder(const fs::path& work) {
  ImageCodec::initialize();
  for (const char* dir : {"library/album", "pictures", "prefs", "share", "cache"}) fs::create_directories(work / dir);
  writePicture(work / "pictures/wide.jpg", 320, 200, 1);
  writePicture(work / "pictures/tall.png", 90, 400, 2);
  writePicture(work / "pictures/big.jpg", 2400, 1600, 3);
  writePicture(work / "pictures/anim.gif", 64, 64, 4);
  writePicture(work / "pictures/photo.webp", 200, 150, 5);
  writePicture(work / "pictures/scan.tif", 120, 160, 6);
  writePicture(work / "pictures/text.jpg", 640, 480, 7);
  // The first half of a JPEG: a damaged picture.
  {
    std::ifstream in(work / "pictures/wide.jpg", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(work / "pictures/cut.jpg", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  std::ofstream(work / "library/notes.txt") << "not a picture\n";
  std::error_code ec;
  for (const char* name : {"wide.jpg", "tall.png", "anim.gif", "cut.jpg"})
    fs::copy_file(work / "pictures" / name, work / "library" / name, ec);
  for (const char* name : {"photo.webp", "text.jpg", "scan.tif"})
    fs::copy_file(work / "pictures" / name, work / "library/album" / name, ec);
}

namespace {

// The lines that set up and launch episode `seed`.
std::vector<std::string> header(uint64_t seed, Dice& dice) {
  const std::string device = deviceForSeed(seed);
  std::vector<std::string> lines = {"# random user, seed " + std::to_string(seed), "device " + device};
  if (device == "desktop")
    lines.push_back("window " + std::to_string(760 + dice.below(900)) + " " + std::to_string(480 + dice.below(600)) +
                    (dice.chance(0.3) ? " 2" : ""));
  lines.insert(lines.end(), {"prefs prefs", "library library", "cache cache", "share share"});
  const double access = dice.unit();
  lines.push_back(std::string("photos-access ") + (access < 0.75   ? "granted"
                                                   : access < 0.85 ? "ask"
                                                   : access < 0.95 ? "denied"
                                                                   : "restricted"));
  lines.push_back("seed " + std::to_string(seed));
  lines.push_back("launch");
  return lines;
}

// One random action for what `host` shows now; empty when none fits (the dice
// are thrown again).
std::string nextAction(HeadlessHost& host, Dice& dice) {
  Window* w = host.window();
  if (!w) return "wait 0.5";
  const Size screen = w->bounds().size;
  auto x = [&] { return num(dice.between(0, screen.width)); };
  auto y = [&] { return num(dice.between(0, screen.height)); };
  // Most touches land in the middle, where the picture and the controls are.
  auto midX = [&] { return num(dice.between(screen.width * 0.1, screen.width * 0.9)); };
  auto midY = [&] { return num(dice.between(screen.height * 0.15, screen.height * 0.85)); };
  const bool editing = dynamic_cast<KeyInput*>(w->firstResponder()) != nullptr;

  const double roll = dice.unit() * 100;
  if (roll < 38) {
    std::vector<std::string> labels;
    collectPressable(w, *w, labels);
    if (labels.empty()) return {};
    return "press " + scriptText(labels[dice.below(labels.size())]);
  }
  if (roll < 46) return host.app()->editorTargetImage() ? "tool " + std::string(dice.pick(kTools)) : std::string();
  if (roll < 54) return "tap " + (dice.chance(0.7) ? midX() + " " + midY() : x() + " " + y());
  if (roll < 56) return "double-tap " + midX() + " " + midY();
  if (roll < 65)
    return "drag " + midX() + " " + midY() + " " + (dice.chance(0.8) ? midX() + " " + midY() : x() + " " + y()) + " " +
           std::to_string(1 + dice.below(20));
  if (roll < 68)
    return "pinch " + midX() + " " + midY() + " " + num(dice.between(20, 300)) + " " + num(dice.between(20, 300)) +
           " " + std::to_string(1 + dice.below(12));
  if (roll < 71) return std::string("rotate ") + (dice.chance(0.5) ? "left" : "right");
  if (roll < 77) {
    if (!editing) return {};
    return "type " + scriptText(dice.pick(kTexts));
  }
  if (roll < 80) {
    const char* keys[] = {"return", "backspace", "escape"};
    return std::string("key ") + dice.pick(keys);
  }
  if (roll < 88) {
    const double waits[] = {0.05, 0.2, 0.35, 0.5, 1, 2, 4};
    return "wait " + num(dice.pick(waits));
  }
  if (roll < 90.5) return std::string("open ") + dice.pick(kPictures);
  if (roll < 92)
    return "wheel " + midX() + " " + midY() + " " + num(dice.between(-3, 3)) + " " + num(dice.between(-5, 5));
  if (roll < 93) return "hover " + x() + " " + y();
  if (roll < 94.5) {
    const char* zooms[] = {"zoom-in", "zoom-out", "zoom-reset"};
    if (dice.chance(0.5)) return dice.pick(zooms);
    return "ctrl-wheel " + midX() + " " + midY() + " " + num(dice.between(-4, 4));
  }
  if (roll < 96) {
    // A finger put down, moved and lifted on its own, another joining at times.
    const int id = 1 + static_cast<int>(dice.below(3));
    const double phase = dice.unit();
    if (phase < 0.4) return "touch-down " + std::to_string(id) + " " + midX() + " " + midY();
    if (phase < 0.8) return "touch-move " + std::to_string(id) + " " + midX() + " " + midY();
    return "touch-up " + std::to_string(id);
  }
  if (roll < 97) {
    if (dice.chance(0.5))
      return "window " + std::to_string(760 + dice.below(900)) + " " + std::to_string(480 + dice.below(600));
    return "help";
  }
  if (roll < 98.5) return dice.chance(0.5) ? "screenshot shot.png" : "save-target target.png";
  return "dump-views";
}

struct Recorder {
  std::ofstream file;
  void write(const std::string& line) {
    file << line << "\n";
    file.flush();
  }
};

}  // namespace

EpisodeResult runEpisode(uint64_t seed, int actions, const fs::path& work, const fs::path& script) {
  prepareWorkFolder(work);
  Dice dice(seed);
  Recorder recorder{std::ofstream(script, std::ios::trunc)};
  std::ostringstream sink;
  EpisodeResult result;
  std::set<std::string> pressed;
  {
    Driver driver(work, sink);
    for (const std::string& line : header(seed, dice)) {
      recorder.write(line);
      if (!driver.run(line)) ++result.refused;
    }
    const bool desktop = deviceForSeed(seed) == "desktop";
    // Episodes of different lengths end in different states: the app must quit
    // cleanly from any of them (an alert fading in, a screen sliding away).
    const int length = 1 + static_cast<int>(dice.below(static_cast<uint64_t>(std::max(1, 2 * actions - 1))));
    while (result.actions < length) {
      std::string line = nextAction(driver.host(), dice);
      if (line.empty()) continue;
      // A window resize is the desktop's; a phone turns instead.
      if (!desktop && line.rfind("window ", 0) == 0) line = "rotate left";
      recorder.write(line);
      ++result.actions;
      if (!driver.run(line)) {
        ++result.refused;
      } else if (line.rfind("press ", 0) == 0) {
        pressed.insert(line.substr(6));
      }
      // A user mostly looks at what changed before the next action, at times
      // while it still moves.
      const double look = dice.unit();
      if (look >= 0.4) {
        const std::string pause = look < 0.6 ? "wait 0.1" : look < 0.9 ? "wait 0.3" : "wait 1";
        recorder.write(pause);
        driver.run(pause);
      }
      sink.str({});
    }
    // Half the episodes end at once after a last press, at times with a turn
    // while what it set off still moves: the app quits in the middle of it.
    if (dice.chance(0.5)) {
      std::vector<std::string> labels;
      if (Window* w = driver.host().window()) collectPressable(w, *w, labels);
      std::vector<std::string> last;
      if (!labels.empty()) last.push_back("press " + scriptText(labels[dice.below(labels.size())]));
      if (dice.chance(0.5)) last.push_back(std::string("rotate ") + (dice.chance(0.5) ? "left" : "right"));
      for (const std::string& line : last) {
        recorder.write(line);
        ++result.actions;
        if (!driver.run(line)) ++result.refused;
      }
    }
    // At times a final picture of the screen draws everything that shows.
    if (dice.chance(0.3)) {
      recorder.write("screenshot final.png");
      if (!driver.run("screenshot final.png")) ++result.refused;
    }
  }
  result.pressed.assign(pressed.begin(), pressed.end());
  return result;
}

EpisodeResult replay(const fs::path& script, const fs::path& work, bool strict) {
  prepareWorkFolder(work);
  EpisodeResult result;
  std::ifstream in(script);
  std::ostringstream sink;
  Driver driver(work, sink);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    ++result.actions;
    std::string reason;
    if (!driver.run(line, &reason)) {
      ++result.refused;
      if (strict) {
        // At once, before the app quits: what follows a refused line is not the
        // script's doing.
        std::cerr << "refused line " << number << ": " << reason << std::endl;
        std::_Exit(kRefusedExitStatus);
      }
    }
    sink.str({});
  }
  return result;
}

}  // namespace lv::random_user
