/*
 * Reads the program's argument words into a CommandLine and writes the same option and key tables
 * out as plain help text and as a roff manual page. kOptions is the one list of known options.
 * parse screens every dash-led word against it through findOption before dispatching on it.
 * helpText and manualPage walk kOptions and kKeys in table order, adding the device names after
 * --device and ScriptRunner's commands at the end. parse checks each value as it reads it and then
 * checks how the flags combine, so a CommandLine it returns already holds a consistent set of
 * settings.
 */
#include "host/common/CommandLine.h"

#include <charconv>
#include <ostream>
#include <sstream>

#include "base/AppInfo.h"
#include "host/headless/ScriptRunner.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/Random.h"
#include "platform/services/CameraSource.h"

namespace lv {

// The second line is indented to sit under the first, after "Usage: "; helpText prints this line
// first.
std::string CommandLine::usageLine() {
  return "Usage: lorvane [--device NAME] [--zoom Z] [--prefs DIR] [--library DIR] [--cache DIR]\n"
         "               [--photos-access ask|granted|denied|restricted] [--seed N] [--camera SOURCE]\n"
         "               [--output FILE|-] [--copy-on-close] [--screenshot | FILE | -]\n"
         "       lorvane --headless --script FILE [--out DIR] [--device NAME] [--prefs DIR] [--library DIR] "
         "[--cache DIR] [--photos-access A] [--seed N] [--camera SOURCE]";
}

namespace {

// helpText and manualPage list the options in this order. parse refuses any dash-led word missing
// from this table before it reaches its own branches, so a new option needs an entry here and a
// branch in parse. An entry with an empty value field is printed as a switch.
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
    {"--screenshot", "", "",
     "take a screenshot through the desktop (the screen, a window or an area, where the desktop lets you "
     "choose) and open it in the editor"},
    {"--output", "", "FILE",
     "save to FILE without asking (PNG, or JPEG for .jpg and .jpeg): \"Save\" and \"Save to Files\" write it, "
     "and so does closing the window after an edit; - writes a PNG to standard output when the window "
     "closes. Exits with 1 when nothing was written"},
    {"--copy-on-close", "", "",
     "put the editor's picture on the clipboard when the window closes; a small background process serves "
     "it until another program takes the clipboard"},
    {"--help", "-h", "", "show this help and exit"},
    {"--version", "", "", "show the version and exit"},
};

// Text only: helpText and manualPage print these pairs in this order, and nothing here binds a
// key.
constexpr CommandLine::Key kKeys[] = {
    {"Ctrl+O", "\"Photo Library\" on the home screen: the photo library picker"},
    {"Ctrl+V", "opens the picture on the desktop's clipboard in the editor (home screen)"},
    {"Ctrl+Shift+P", "takes a screenshot through the desktop and opens it in the editor (home screen)"},
    {"Ctrl+Z", "\"Undo\""},
    {"Ctrl+Shift+Z, Ctrl+Y", "redo what \"Undo\" took back (no button; while \"Undo\" shows)"},
    {"Ctrl+C", "copies the editor's picture to the desktop's clipboard; the editing goes on (no button)"},
    {"Ctrl+S", "saves the editor's picture to the file saved to last, else asks where; the editing goes on"},
    {"Ctrl+Shift+S", "saves the editor's picture, always asking where"},
    {"Ctrl+Q, Ctrl+W", "closes the window, asking first about edits neither saved nor shared"},
    {"Return", "\"Apply\" while a tool edits"},
    {"Escape", "the cancel or close action of the topmost alert, popover, share sheet or picker"},
    {"F1", "the help page, while the home screen shows with nothing over it"},
    {"Ctrl+Left, Ctrl+Right", "turn the device (a phone's or tablet's screen)"},
    {"Ctrl+plus, Ctrl+minus", "zoom the picture area in or out by 1.25 about its middle"},
    {"Ctrl+0", "the picture area back to zoom 1"},
};

// A linear scan. An empty alias is skipped so it can never match, and the pointer returned points
// into the static table, so it stays valid.
const CommandLine::Option* findOption(const std::string& word) {
  for (const CommandLine::Option& o : kOptions)
    if (word == o.name || (*o.alias && word == o.alias)) return &o;
  return nullptr;
}

// Writes `left` padded to `width` columns, then `right`.
void column(std::ostream& os, const std::string& left, size_t width, const std::string& right) {
  // At least one space always separates the columns. With width 18, "--photos-access A" (17
  // characters) gets one space, and "--remote-folder DIR" (19) overflows and still gets one.
  os << "  " << left << std::string(left.size() < width ? width - left.size() : 1, ' ') << right;
}

}  // namespace

std::span<const CommandLine::Option> CommandLine::options() { return kOptions; }

std::span<const CommandLine::Key> CommandLine::keys() { return kKeys; }

std::string CommandLine::helpText() {
  std::ostringstream os;
  os << usageLine() << "\n\n"
     << "Annotate a picture: draw, add arrows, shapes, numbers and text, crop, blur and share it.\n\n"
     << "Options:\n";
  for (const Option& o : kOptions) {
    // An aliased option reads "-h, --help", and a value name follows after a space, as in
    // "--device NAME".
    std::string left = *o.alias ? std::string(o.alias) + ", " + o.name : std::string(o.name);
    if (*o.value) left += std::string(" ") + o.value;
    column(os, left, 18, o.summary);
    if (std::string(o.name) == "--device")
      for (const std::string& n : DeviceProfile::names()) os << " " << n;
    os << "\n";
  }
  os << "\nFILE is a picture to open in the editor; - reads the picture from standard input;\n"
     << "-- FILE opens a FILE whose name starts with -.\n\n"
     << "Keys in the window (each presses its button only while it shows and can be tapped; copy, save\n"
     << "and redo have none and act while the editor shows with nothing over it):\n";
  for (const Key& k : kKeys) {
    column(os, k.keys, 22, k.action);
    os << "\n";
  }
  os << "\nScript commands (one a line; # starts a comment; see README.md, \"Scripts\"):\n";
  // The script commands come from ScriptRunner, each with its usage in a 29-column field; those
  // marked beforeLaunch get a note after their summary.
  for (const ScriptRunner::Command& c : ScriptRunner::commands()) {
    column(os, c.usage(), 29, c.summary);
    if (c.when == ScriptRunner::When::beforeLaunch) os << "; before launch";
    os << "\n";
  }
  return os.str();
}

Result<CommandLine> CommandLine::parse(const std::vector<std::string>& args) {
  CommandLine cl;
  // Takes the word after the option at i and moves i onto it, so the loop does not read it again.
  // The word is taken as it is, even when it starts with a dash, so "--out -x" sets out to "-x".
  // An option given as the last word fails.
  auto value = [&](size_t& i, const std::string& name) -> Result<std::string> {
    if (i + 1 >= args.size()) return Error{"option " + name + " needs a value"};
    return args[++i];
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Screening comes first: a single "-" (standard input) and "--" pass, but any other dash-led
    // word not in kOptions, such as "-x", is refused here.
    if (a.size() > 1 && a[0] == '-' && a != "--" && !findOption(a)) return Error{"unknown option " + a};
    if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--version") {
      cl.version = true;
    } else if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--screenshot") {
      cl.screenshot = true;
    } else if (a == "--copy-on-close") {
      cl.copyOnClose = true;
    } else if (a == "--script" || a == "--out" || a == "--device" || a == "--zoom" || a == "--prefs" ||
               a == "--library" || a == "--seed" || a == "--camera" || a == "--cache" || a == "--photos-access" ||
               a == "--remote-folder" || a == "--output") {
      // A repeated value option keeps the last one: "--zoom 2 --zoom 3" leaves zoom 3.
      auto v = value(i, a);
      if (!v) return v.error();
      if (a == "--script") cl.script = *v;
      if (a == "--out") cl.out = *v;
      if (a == "--prefs") cl.prefs = *v;
      if (a == "--library") cl.library = *v;
      if (a == "--cache") cl.cache = *v;
      if (a == "--remote-folder") cl.remoteFolder = *v;
      if (a == "--output") {
        // An empty word cannot name a file, so --output refuses it; the other folder and file
        // options take their word as given.
        if (v->empty()) return Error{"--output needs a file name, or - for standard output"};
        cl.output = *v;
      }
      if (a == "--photos-access") {
        if (*v != "ask" && *v != "granted" && *v != "denied" && *v != "restricted")
          return Error{"--photos-access needs ask, granted, denied or restricted"};
        cl.photosAccess = *v;
      }
      if (a == "--seed") {
        // The seed is kept only when Random::parseSeed reads the word; an empty result is refused.
        cl.seed = Random::parseSeed(*v);
        if (!cl.seed) return Error{"--seed needs a whole number from 0 to 18446744073709551615"};
      }
      if (a == "--camera") {
        // The word is only checked through CameraSources::parse; the text itself is what is kept.
        if (!CameraSources::parse(*v)) return Error{"--camera needs test, none or auto"};
        cl.camera = *v;
      }
      if (a == "--device") {
        if (!DeviceProfile::named(*v)) return Error{"unknown device \"" + *v + "\""};
        cl.device = *v;
      }
      if (a == "--zoom") {
        double z = 0;
        // from_chars must consume the whole word, so "2x" fails with ptr stopped before the x. The
        // negated range test also refuses NaN, and the bounds refuse 0.1 itself while allowing 8;
        // "1.5" gives zoom 1.5.
        auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), z);
        if (ec != std::errc() || ptr != v->data() + v->size() || !(z > 0.1 && z <= 8))
          return Error{"--zoom needs a number between 0.1 and 8"};
        cl.zoom = z;
      }
    } else if (a == "-" || (a.empty() || a[0] != '-')) {
      if (cl.file) return Error{"only one picture can be opened"};
      cl.file = a;
    } else if (a == "--") {
      // The word after "--" is the file even when it starts with a dash, as in "-- -notes.png"; a
      // final "--" with nothing after it is ignored.
      if (i + 1 < args.size()) cl.file = args[++i];
    } else {
      // Reached only by a word in kOptions that no branch above handles.
      return Error{"unknown option " + a};
    }
  }
  // The flags are checked together after the loop, so their order on the line does not matter.
  // --help and --version let --headless stand without a script, so "--headless --help" prints the
  // help.
  if (cl.headless && !cl.script && !cl.help && !cl.version) return Error{"--headless needs --script FILE"};
  // A script alone implies --headless, so "--script s.txt --output out.png" is refused by the next
  // check as well.
  if (cl.script && !cl.headless) cl.headless = true;
  if (cl.headless && (cl.screenshot || cl.output || cl.copyOnClose))
    return Error{"--screenshot, --output and --copy-on-close belong to the window, not to --headless"};
  if (cl.screenshot && cl.file) return Error{"--screenshot opens the screenshot: name no FILE with it"};
  return cl;
}

namespace {

// Text for roff: a backslash doubled, a leading dot or quote kept from being read
// as a request, hyphens kept as the minus signs that options are typed with.
std::string roff(const std::string& text) {
  std::string out;
  // For example "a-b" becomes "a\-b", and a summary starting ".x" is written as "\&.x".
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

}  // namespace

// Builds the page in roff sections. The header has an empty date field and the app version. Name,
// synopsis and description are fixed text, then come the three tables, then files, environment,
// exit status and see-also as fixed text.
std::string CommandLine::manualPage() {
  std::ostringstream os;
  os << ".TH LORVANE 1 \"\" \"Lorvane " << appBundleVersion() << "\" \"User Commands\"\n"
     << ".SH NAME\nlorvane \\- annotate a picture: draw, add arrows, shapes, numbers and text, crop, blur and "
        "share it\n"
     << ".SH SYNOPSIS\n.B lorvane\n[\\fIOPTION\\fR]... [\\fIFILE\\fR|\\-]\n.br\n"
     << ".B lorvane \\-\\-headless \\-\\-script\n\\fISCRIPT\\fR [\\fIOPTION\\fR]...\n"
     << ".SH DESCRIPTION\n"
     << "Lorvane opens a picture from the photo library, the camera, a file or a web page, marks it up in "
        "an editor and shares or saves the result. Without \\fB\\-\\-headless\\fR it opens a window; "
        "\\fIFILE\\fR opens in the editor (\\fB\\-\\fR reads the picture from standard input; "
        "\\fB\\-\\- \\fR\\fIFILE\\fR opens a file whose name starts with \\-; \\fB\\-\\-screenshot\\fR "
        "opens a screenshot taken through the desktop, and \\fB\\-\\-output\\fR names where the result "
        "goes). With "
        "\\fB\\-\\-headless\\fR it runs a script of user actions with no window, for tests and "
        "pictures.\n"
     << ".SH OPTIONS\n";
  // Each option is a tagged paragraph: the alias and name in bold, the value name in italics, then
  // the summary on the next line, all passed through roff.
  for (const Option& o : kOptions) {
    os << ".TP\n";
    if (*o.alias) os << "\\fB" << roff(o.alias) << "\\fR, ";
    os << "\\fB" << roff(o.name) << "\\fR";
    if (*o.value) os << " \\fI" << roff(o.value) << "\\fR";
    os << "\n" << roff(o.summary);
    if (std::string(o.name) == "--device")
      for (const std::string& n : DeviceProfile::names()) os << " " << roff(n);
    os << "\n";
  }
  os << ".SH KEYS\nIn the window, each key presses its button only while the button shows, is enabled and could "
        "be tapped; while a text field edits, keys go to the field.\n";
  for (const Key& k : kKeys) os << ".TP\n\\fB" << roff(k.keys) << "\\fR\n" << roff(k.action) << "\n";
  os << ".SH SCRIPT COMMANDS\nOne command a line; \\fB#\\fR starts a comment; quoted texts may hold spaces. "
        "Coordinates are screen points.\n";
  for (const ScriptRunner::Command& c : ScriptRunner::commands()) {
    os << ".TP\n\\fB" << roff(c.name) << "\\fR";
    const std::string arguments = c.arguments;
    // A command with no arguments gets no italic part, so no empty font change is written.
    if (!arguments.empty()) os << " \\fI" << roff(arguments) << "\\fR";
    os << "\n" << roff(c.summary);
    if (c.when == ScriptRunner::When::beforeLaunch) os << "; before launch";
    os << "\n";
  }
  // The remaining sections are fixed text; the backslash pairs in them are roff escapes written
  // out as they are, not passed through roff.
  os << ".SH FILES\n"
     << ".TP\n\\fI$XDG_CONFIG_HOME/lorvane/\\fR (else \\fI~/.config/lorvane/\\fR)\n"
        "The preferences, and the desktop window's size and zoom (\\fIdesktop\\-window.conf\\fR).\n"
     << ".TP\n\\fI$XDG_CACHE_HOME/lorvane/\\fR (else \\fI~/.cache/lorvane/\\fR)\n"
        "The photo library's index and thumbnails; safe to remove.\n"
     << ".TP\n\\fI$XDG_PICTURES_DIR\\fR (else \\fI~/Pictures\\fR)\n"
        "The photo library: the pictures in this folder and its subfolders.\n"
     << ".SH ENVIRONMENT\n"
     << ".TP\n\\fBLORVANE_RESOURCES\\fR\n"
        "The folder of the app's artwork, help and font configuration (default: \\fI../share/lorvane\\fR "
        "beside the program).\n"
     << ".TP\n\\fBGSK_RENDERER\\fR\n"
        "GTK's renderer for the window. When unset, GTK chooses, except where OpenGL can only be drawn in "
        "software (no graphics device, or \\fBLIBGL_ALWAYS_SOFTWARE\\fR set): there the window uses "
        "\\fIcairo\\fR and leaves OpenGL unloaded, which starts it sooner.\n"
     << ".SH EXIT STATUS\n0 on success; 1 when the display cannot be opened, a script fails or a picture "
        "cannot be read; 2 for a wrong command line.\n"
     << ".SH SEE ALSO\nThe help page, from the settings screen's \\(lqHow to use Lorvane?\\(rq or F1.\n";
  return os.str();
}

}  // namespace lv
