#include "host/common/CommandLine.h"

#include <charconv>
#include <sstream>

#include "platform/runtime/DeviceProfile.h"

namespace lv {

std::string CommandLine::usageLine() {
  return "Usage: lorvane [--device NAME] [--zoom Z] [--prefs DIR] [--library DIR] [FILE|-]\n"
         "       lorvane --headless --script FILE [--out DIR] [--device NAME]";
}

std::string CommandLine::helpText() {
  std::ostringstream os;
  os << usageLine() << "\n\n"
     << "Annotate a picture: draw, add arrows, shapes, numbers and text, crop, blur and share it.\n\n"
     << "Options:\n"
     << "  --device NAME     the device whose screen to show (default phone); one of:";
  for (const std::string& n : DeviceProfile::names()) os << " " << n;
  os << "\n"
     << "  --zoom Z          show the screen at Z times its size in points (default: fit the monitor)\n"
     << "  --prefs DIR       keep preferences in DIR (default $XDG_CONFIG_HOME/lorvane)\n"
     << "  --library DIR     the photo library folder (default $XDG_PICTURES_DIR, else ~/Pictures)\n"
     << "  --headless        run without a window; needs --script\n"
     << "  --script FILE     run the script FILE of user actions (see README.md, \"Scripts\")\n"
     << "  --out DIR         where a script's screenshots and pictures go (default: current folder)\n"
     << "  --help            show this help and exit\n"
     << "  --version         show the version and exit\n\n"
     << "FILE is a picture to open in the editor; - reads the picture from standard input.\n\n"
     << "Web pages in scripts: a headless run shows real pages when a display is there\n"
     << "(run it under xvfb-run); the web engine works in real time:\n"
     << "  wait-load [SECONDS]  let the page load, the virtual clock standing still (at most 20 s)\n"
     << "  wait SECONDS         also lets the engine answer (a snapshot) within 10 s of real time\n"
     << "  help                 show the help page\n";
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
    if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--version") {
      cl.version = true;
    } else if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--script" || a == "--out" || a == "--device" || a == "--zoom" || a == "--prefs" ||
               a == "--library") {
      auto v = value(i, a);
      if (!v) return v.error();
      if (a == "--script") cl.script = *v;
      if (a == "--out") cl.out = *v;
      if (a == "--prefs") cl.prefs = *v;
      if (a == "--library") cl.library = *v;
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
