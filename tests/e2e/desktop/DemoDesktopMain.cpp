// lorvane_demo_desktop: the desktop host running the demo screen, for the
// end-to-end test. Takes the `lorvane` options plus `--web URL` (show that page
// in a web view). Prints "ready" once the window shows, and one "state ..." line
// each time it gets SIGUSR2, so the test can read what the app saw.

#include <glib-unix.h>

#include <iostream>
#include <string>
#include <vector>

#include "e2e/desktop/E2eDemoApp.h"
#include "host/desktop/DesktopHost.h"
#include "platform/runtime/GLibHandles.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"

namespace {

struct Demo {
  lv::DesktopHost* host = nullptr;
  lv::test::E2eDemoApp* app = nullptr;
};

void say(const std::string& line) { std::cout << line << std::endl; }

gboolean printState(gpointer data) {
  auto* demo = static_cast<Demo*>(data);
  if (!demo->app || !demo->host->app()) return G_SOURCE_CONTINUE;
  lv::View* square = demo->app->square();
  lv::Window* window = demo->host->window();
  std::cout << "state square=" << square->center().x << "," << square->center().y << " tile=" << demo->app->tileScale()
            << " taps=" << demo->app->taps() << " doubleTaps=" << demo->app->doubleTaps() << " text=\""
            << demo->app->textBox()->text() << "\""
            << " returns=" << demo->app->textBox()->returns() << " field=\"" << demo->app->field()->text() << "\""
            << " keyboard=" << (lv::Keyboard::shared().isVisible() ? 1 : 0)
            << " focused=" << (window && window->firstResponder() ? 1 : 0) << " frames=" << demo->host->framesDrawn()
            << std::endl;
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  std::string web;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--web" && i + 1 < argc)
      web = argv[++i];
    else
      args.push_back(a);
  }
  auto parsed = lv::CommandLine::parse(args);
  if (!parsed) {
    std::cerr << "lorvane_demo_desktop: " << parsed.reason() << "\n";
    return 2;
  }

  Demo demo;
  lv::DesktopHost host(*parsed, [&demo, web] {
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
  lv::SourceId usr1(g_unix_signal_add(SIGUSR2, &printState, &demo));
  const int status = host.run();
  usr1.reset();
  demo.app = nullptr;
  return status;
}
