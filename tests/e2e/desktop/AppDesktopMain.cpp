// lorvane_app_desktop: the real app in the desktop window, for the end-to-end
// test of the photo grid and the picker (drive-app.sh). Takes the `lorvane`
// options. Prints "ready" once the window shows, and for each SIGWINCH one
// "poll ..." line of what the app shows, which the driver waits on:
//   offset   the grid's vertical content offset (points)
//   hidden   1 while the home screen's controls are slid away
//   gallery  the photo library button's y (points)
//   count    the pictures the grid holds; first: the newest one's file name
//   picker   1 while the photo library picker waits; albums: its album count;
//            browsing: 1 while its file chooser is open
//   editor   the editor's picture size in pixels, "none" without an editor
//   frames   frames the window has drawn

#include <glib-unix.h>

#include <iostream>
#include <string>
#include <vector>

#include "editor/EditorViewController.h"
#include "host/common/LorvaneApp.h"
#include "host/desktop/DesktopHost.h"
#include "platform/services/ImagePickerController.h"
#include "platform/services/PhotoPickerAlbumsScreen.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "sources/HomeViewController.h"
#include "sources/PhotoGrid.h"

namespace {

lv::HomeViewController* home() {
  auto* nav = dynamic_cast<lv::NavigationController*>(lv::Application::shared().rootViewController());
  if (!nav || nav->viewControllers().empty()) return nullptr;
  return dynamic_cast<lv::HomeViewController*>(nav->viewControllers().front().get());
}

lv::EditorViewController* editor() {
  auto* nav = dynamic_cast<lv::NavigationController*>(lv::Application::shared().topViewController());
  if (!nav || nav->viewControllers().empty()) return nullptr;
  return dynamic_cast<lv::EditorViewController*>(nav->viewControllers().front().get());
}

gboolean onPoll(gpointer data) {
  auto* host = static_cast<lv::DesktopHost*>(data);
  lv::HomeViewController* h = home();
  if (!h || !h->photoGrid() || !h->photoGrid()->collectionView()) {
    std::cout << "poll none" << std::endl;
    return G_SOURCE_CONTINUE;
  }
  const lv::PhotoFetchResult& assets = h->photoGrid()->phAssets();
  std::cout << "poll offset=" << h->photoGrid()->collectionView()->contentOffset().y
            << " hidden=" << (lv::HomeViewController::scrollState().controlsHidden ? 1 : 0)
            << " gallery=" << h->btnGallery()->frame().y() << " count=" << assets.count()
            << " first=" << (assets.count() ? assets.objectAtIndex(0).path.filename().string() : "none");
  lv::ImagePickerController* picker = lv::ImagePickerController::visiblePicker();
  auto* albums = picker ? dynamic_cast<lv::PhotoPickerAlbumsScreen*>(picker->viewControllers().front().get()) : nullptr;
  std::cout << " picker=" << (picker ? 1 : 0) << " albums=" << (albums ? albums->albums().size() : 0)
            << " browsing=" << (picker && picker->isBrowsing() ? 1 : 0);
  if (lv::EditorViewController* e = editor())
    std::cout << " editor=" << e->originalImage().pixelWidth() << "x" << e->originalImage().pixelHeight();
  else
    std::cout << " editor=none";
  std::cout << " frames=" << host->framesDrawn() << std::endl;
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = lv::CommandLine::parse(args);
  if (!parsed) {
    std::cerr << "lorvane_app_desktop: " << parsed.reason() << "\n";
    return 2;
  }
  lv::DesktopHost host(*parsed, [] { return lv::createLorvaneApp(); });
  host.setStartedHandler([&host] {
    const lv::Point origin = host.screenOrigin();
    std::cout << "ready origin=" << origin.x << "," << origin.y << " zoom=" << host.zoom() << std::endl;
  });
  const guint winch = g_unix_signal_add(SIGWINCH, &onPoll, &host);
  const int status = host.run();
  g_source_remove(winch);
  return status;
}
