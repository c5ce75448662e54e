#include "host/common/CommandLine.h"

#include <charconv>
#include <ostream>
#include <sstream>
#include <utility>

#include "host/headless/ScriptRunner.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/Random.h"
#include "platform/services/CameraSource.h"

namespace lv {

std::string CommandLine::usageLine() {
  return "Usage: lorvane [--device NAME] [--zoom Z] [--prefs DIR] [--library DIR] [--cache DIR]\n"
         "               [--photos-access ask|granted|denied|restricted] [--seed N] [--camera SOURCE] [FILE|-]\n"
         "       lorvane --headless --script FILE [--out DIR] [--device NAME] [--prefs DIR] [--library DIR] "
         "[--cache DIR] [--photos-access A] [--seed N] [--camera SOURCE]";
}

namespace {

constexpr CommandLine::Option kOptions[] = {
    {"--device", "", "NAME",
     "the device whose screen to show (default: desktop in the window, phone with --headless); one of:"},
    {"--zoom", "", "Z",
     "show a phone's or tablet's screen at Z times its size in points and remember it "
     "(default: the zoom remembered, else fit the monitor)"},
    {"--prefs", "", "DIR", "keep preferences in DIR (default $XDG_CONFIG_HOME/lorvane)"},
    {"--library", "", "DIR", "the photo library folder (default $XDG_PICTURES_DIR, else ~/Pictures)"},
    {"--cache", "", "DIR", "keep the library index and thumbnails in DIR (default $XDG_CACHE_HOME)"},
    {"--photos-access", "", "A", "answer photo library access: ask, granted, denied or restricted"},
    {"--remote-folder", "", "DIR", "treat DIR as on another machine, for trying downloads"},
    {"--headless", "", "", "run without a window; needs --script"},
    {"--script", "", "FILE", "run the script FILE of user actions (commands below)"},
    {"--out", "", "DIR", "where a script's screenshots and pictures go (default: current folder)"},
    {"--seed", "", "N", "start the random source from N (number markers land alike every run)"},
    {"--camera", "", "SOURCE",
     "the camera: test (colour bars), none, auto (the first real camera; the default "
     "in the window, none headless)"},
    {"--help", "-h", "", "show this help and exit"},
    {"--version", "", "", "show the version and exit"},
};

// The window's keys, for the help.
constexpr std::pair<const char*, const char*> kWindowKeys[] = {
    {"Ctrl+O", "\"Photo Library\" on the home screen"},
    {"Ctrl+V", "open the picture on the clipboard (home screen)"},
    {"Ctrl+Z", "\"Undo\""},
    {"Ctrl+Shift+Z, Ctrl+Y", "redo what \"Undo\" took back"},
    {"Ctrl+C", "copy the editor's picture; the editing goes on"},
    {"Ctrl+S", "save the editor's picture to the file saved to last, else ask; the editing goes on"},
    {"Ctrl+Shift+S", "save the editor's picture, asking where"},
    {"Ctrl+Q, Ctrl+W", "close the window (asking first about edits neither saved nor shared)"},
    {"Return", "\"Apply\" while a tool edits"},
    {"Escape", "close the alert, popover, share sheet or picker on top"},
    {"F1", "the help page (home screen)"},
    {"Ctrl+Left, Ctrl+Right", "turn a phone's or tablet's screen"},
    {"Ctrl+plus, Ctrl+minus, Ctrl+0", "zoom the picture area in, out, back to 1"},
};

const CommandLine::Option* findOption(const std::string& word) {
  for (const CommandLine::Option& o : kOptions)
    if (word == o.name || (*o.alias && word == o.alias)) return &o;
  return nullptr;
}

// Writes `left` padded to `width` columns, then `right`.
void column(std::ostream& os, const std::string& left, size_t width, const std::string& right) {
  os << "  " << left << std::string(left.size() < width ? width - left.size() : 1, ' ') << right;
}

}  // namespace

std::span<const CommandLine::Option> CommandLine::options() { return kOptions; }

std::string CommandLine::helpText() {
  std::ostringstream os;
  os << usageLine() << "\n\n"
     << "Annotate a picture: draw, add arrows, shapes, numbers and text, crop, blur and share it.\n\n"
     << "Options:\n";
  for (const Option& o : kOptions) {
    std::string left = *o.alias ? std::string(o.alias) + ", " + o.name : std::string(o.name);
    if (*o.value) left += std::string(" ") + o.value;
    column(os, left, 18, o.summary);
    if (std::string(o.name) == "--device")
      for (const std::string& n : DeviceProfile::names()) os << " " << n;
    os << "\n";
  }
  os << "\nFILE is a picture to open in the editor; - reads the picture from standard input;\n"
     << "-- FILE opens a FILE whose name starts with -.\n\n"
     << "Keys in the window (see README.md, \"The desktop window\"):\n";
  for (const auto& [keys, what] : kWindowKeys) {
    column(os, keys, 29, what);
    os << "\n";
  }
  os << "\nScript commands (one a line; # starts a comment; see README.md, \"Scripts\"):\n";
  for (const ScriptRunner::Command& c : ScriptRunner::commands()) {
    column(os, c.usage(), 29, c.summary);
    if (c.when == ScriptRunner::When::beforeLaunch) os << "; before launch";
    os << "\n";
  }
  return os.str();
}

Result<CommandLine> CommandLine::parse(const std::vector<std::string>& args) {
  CommandLine cl;
  auto value = [&](size_t& i, const std::string& name) -> Result<std::string> {
    if (i + 1 >= args.size()) return Error{"option " + name + " needs a value"};
    return args[++i];
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() > 1 && a[0] == '-' && a != "--" && !findOption(a)) return Error{"unknown option " + a};
    if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--version") {
      cl.version = true;
    } else if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--script" || a == "--out" || a == "--device" || a == "--zoom" || a == "--prefs" ||
               a == "--library" || a == "--seed" || a == "--camera" || a == "--cache" || a == "--photos-access" ||
               a == "--remote-folder") {
      auto v = value(i, a);
      if (!v) return v.error();
      if (a == "--script") cl.script = *v;
      if (a == "--out") cl.out = *v;
      if (a == "--prefs") cl.prefs = *v;
      if (a == "--library") cl.library = *v;
      if (a == "--cache") cl.cache = *v;
      if (a == "--remote-folder") cl.remoteFolder = *v;
      if (a == "--photos-access") {
        if (*v != "ask" && *v != "granted" && *v != "denied" && *v != "restricted")
          return Error{"--photos-access needs ask, granted, denied or restricted"};
        cl.photosAccess = *v;
      }
      if (a == "--seed") {
        cl.seed = Random::parseSeed(*v);
        if (!cl.seed) return Error{"--seed needs a whole number from 0 to 18446744073709551615"};
      }
      if (a == "--camera") {
        if (!CameraSources::parse(*v)) return Error{"--camera needs test, none or auto"};
        cl.camera = *v;
      }
      if (a == "--device") {
        if (!DeviceProfile::named(*v)) return Error{"unknown device \"" + *v + "\""};
        cl.device = *v;
      }
      if (a == "--zoom") {
        double z = 0;
        auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), z);
        if (ec != std::errc() || ptr != v->data() + v->size() || !(z > 0.1 && z <= 8))
          return Error{"--zoom needs a number between 0.1 and 8"};
        cl.zoom = z;
      }
    } else if (a == "-" || (a.empty() || a[0] != '-')) {
      if (cl.file) return Error{"only one picture can be opened"};
      cl.file = a;
    } else if (a == "--") {
      if (i + 1 < args.size()) cl.file = args[++i];
    } else {
      return Error{"unknown option " + a};
    }
  }
  if (cl.headless && !cl.script && !cl.help && !cl.version) return Error{"--headless needs --script FILE"};
  if (cl.script && !cl.headless) cl.headless = true;
  return cl;
}

}  // namespace lv
