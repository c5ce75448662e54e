// The `lorvane` program: the desktop window, or the headless script runner.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "host/common/CommandLine.h"
#include "host/common/LorvaneApp.h"
#include "host/headless/ScriptRunner.h"
#include "platform/graphics/Translations.h"
#include "platform/runtime/Random.h"
#include "platform/services/CachingImageManager.h"

#ifdef LV_HAVE_DESKTOP
#include "host/desktop/ClipboardServer.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/HeadlessWebEngine.h"
#endif

// A bad command line exits with 2, a failed device or script with 1, and help, version or a
// finished script with 0.
int main(int argc, char** argv) {
#ifdef LV_HAVE_DESKTOP
  // The child that `--copy-on-close` leaves serving the clipboard (not an option
  // a user gives).
  if (argc == 2 && std::string(argv[1]) == lv::ClipboardServer::kServeArgument) return lv::ClipboardServer::serve();
#endif
  lv::Translations::setUp();
  std::vector<std::string> args(argv + 1, argv + argc);
  // Parsing comes before --help and --version, so an argument error is reported even when help is
  // also asked for.
  auto parsed = lv::CommandLine::parse(args);
  if (!parsed) {
    std::cerr << "lorvane: " << parsed.reason() << "\n" << lv::CommandLine::usageLine() << "\n";
    return 2;
  }
  const lv::CommandLine& cl = *parsed;
  if (cl.help) {
    std::cout << lv::CommandLine::helpText();
    return 0;
  }
  if (cl.version) {
    std::cout << "lorvane " << LV_VERSION << "\n";
    return 0;
  }

  // The seed is set before the host and app are created.
  if (cl.seed) lv::Random::seed(*cl.seed);

  if (cl.headless) {
#ifdef LV_HAVE_DESKTOP
    // Web views load real pages when a display is there (xvfb-run will do).
    lv::useWebKitInHeadlessHost();
#endif
    // The host is given a function that makes the app, not an app already made.
    lv::HeadlessHost host([] { return lv::createLorvaneApp(); });
    if (cl.device) {
      // An unknown device stops here, before any script line runs.
      const lv::Status device = host.setDevice(*cl.device);
      if (!device) {
        std::cerr << "lorvane: " << device.reason() << "\n";
        return 1;
      }
    }
    if (cl.prefs) host.setPreferencesFolder(*cl.prefs);
    if (cl.library) host.setPhotoLibraryFolder(*cl.library);
    if (cl.camera) host.setCameraSource(*lv::CameraSources::parse(*cl.camera));
    if (cl.cache) host.setCacheFolder(*cl.cache);
    if (cl.remoteFolder) lv::CachingImageManager::markFolderRemote(cl.remoteFolder->string());
    // Unlike --device, a failed --photos-access only goes to logIfFailed, and the script still
    // runs.
    if (cl.photosAccess) lv::logIfFailed(host.setPhotosAccess(*cl.photosAccess), "--photos-access");
    lv::ScriptRunner::Options options;
    // Relative input paths in the script count from the script's own folder. A bare file name has
    // no parent path, so "." is used.
    options.inputFolder = cl.script->has_parent_path() ? cl.script->parent_path() : ".";
    options.outputFolder = cl.out ? *cl.out : std::filesystem::path(".");
    lv::ScriptRunner runner(host, options, std::cout);
    const lv::Status status = runner.runFile(*cl.script);
    if (!status) {
      // The status's reason already names the failing line; the script path is put in front of it.
      std::cerr << "lorvane: " << cl.script->string() << ": " << status.reason() << "\n";
      return 1;
    }
    return 0;
  }

#ifdef LV_HAVE_DESKTOP
  // Reached only without --headless.
  return lv::runDesktopHost(cl);
#else
  std::cerr << "lorvane: this build has no desktop window; use --headless --script FILE\n";
  return 1;
#endif
}
