// lorvane_demo_desktop: the desktop host running the demo screen, for the
// end-to-end test. Takes the `lorvane` options plus `--web URL` (show that page
// in a web view). Prints "ready" once the window shows, and one "state ..." line
// each time it gets SIGUSR2, so the test can read what the app saw; SIGWINCH asks
// for the same line as "poll ...", which the driver reads to wait for the app.
// With `--commands FILE`, SIGHUP reads a word from FILE: "copy" copies a 64 x 48
// picture as the share sheet's "Copy" does, "save" saves it as its "Save to
// Files" does; each prints "copy ..." or "save ..." when done. (SIGUSR1
// belongs to the web engine.) The real app runs in lorvane_app_desktop.

#include <glib-unix.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "e2e/desktop/E2eDemoApp.h"
#include "host/desktop/DesktopHost.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/GLibHandles.h"
#include "platform/services/ShareSheetActivities.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"

namespace {

struct Demo {
  lv::DesktopHost* host = nullptr;
  lv::test::E2eDemoApp* app = nullptr;
  std::string commands;
};

void say(const std::string& line) { std::cout << line << std::endl; }

void printState(Demo* demo, const char* kind) {
  if (!demo->app || !demo->host->app()) return;
  lv::View* square = demo->app->square();
  lv::Window* window = demo->host->window();
  std::cout << kind << " square=" << square->center().x << "," << square->center().y
            << " tile=" << demo->app->tileScale() << " taps=" << demo->app->taps()
            << " doubleTaps=" << demo->app->doubleTaps() << " text=\"" << demo->app->textBox()->text() << "\""
            << " returns=" << demo->app->textBox()->returns() << " field=\"" << demo->app->field()->text() << "\""
            << " keyboard=" << (lv::Keyboard::shared().isVisible() ? 1 : 0)
            << " focused=" << (window && window->firstResponder() ? 1 : 0) << " frames=" << demo->host->framesDrawn()
            << " opened=" << demo->app->opened() << std::endl;
}

gboolean onState(gpointer data) {
  printState(static_cast<Demo*>(data), "state");
  return G_SOURCE_CONTINUE;
}

gboolean onPoll(gpointer data) {
  printState(static_cast<Demo*>(data), "poll");
  return G_SOURCE_CONTINUE;
}

// The picture the share activities get: 64 x 48, orange.
lv::Image sharedPicture() {
  lv::ImageContext ctx = lv::ImageContext::unit(lv::Size(64, 48));
  ctx.context().setFillColor(lv::Color(1, 0.5, 0, 1));
  ctx.context().fillRect(lv::Rect(0, 0, 64, 48));
  return ctx.takeImage();
}

template <typename Activity>
void share(const char* name) {
  auto activity = std::make_shared<Activity>();
  activity->perform({sharedPicture()}, [activity, name](lv::Result<lv::ShareActivityOutcome> outcome) {
    if (!outcome)
      std::cout << name << " failed " << outcome.reason() << std::endl;
    else
      std::cout << name << (*outcome == lv::ShareActivityOutcome::completed ? " done" : " cancelled") << std::endl;
  });
}

gboolean onCommand(gpointer data) {
  auto* demo = static_cast<Demo*>(data);
  std::ifstream in(demo->commands);
  std::string word;
  in >> word;
  if (word == "copy")
    share<lv::CopyActivity>("copy");
  else if (word == "save")
    share<lv::SaveToFilesActivity>("save");
  else
    std::cout << "unknown command " << word << std::endl;
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  std::string web;
  Demo demo;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--web" && i + 1 < argc)
      web = argv[++i];
    else if (a == "--commands" && i + 1 < argc)
      demo.commands = argv[++i];
    else
      args.push_back(a);
  }
  auto parsed = lv::CommandLine::parse(args);
  if (!parsed) {
    std::cerr << "lorvane_demo_desktop: " << parsed.reason() << "\n";
    return 2;
  }

  lv::DesktopHost host(*parsed, [&demo, web]() -> std::unique_ptr<lv::HostedApp> {
    auto app = std::make_unique<lv::test::E2eDemoApp>();
    if (!web.empty()) app->setWebPage(web, say);
    demo.app = app.get();
    return app;
  });
  demo.host = &host;
  host.setStartedHandler([&host] {
    const lv::Point origin = host.screenOrigin();
    std::cout << "ready origin=" << origin.x << "," << origin.y << " zoom=" << host.zoom() << std::endl;
  });
  lv::SourceId usr2(g_unix_signal_add(SIGUSR2, &onState, &demo));
  lv::SourceId winch(g_unix_signal_add(SIGWINCH, &onPoll, &demo));
  lv::SourceId hup(g_unix_signal_add(SIGHUP, &onCommand, &demo));
  const int status = host.run();
  hup.reset();
  winch.reset();
  usr2.reset();
  demo.app = nullptr;
  return status;
}
