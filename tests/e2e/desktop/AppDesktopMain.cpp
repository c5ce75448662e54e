// lorvane_app_desktop: the real app in the desktop window, for the end-to-end
// tests of the app (drive-app.sh, drive-lorvane.sh). Takes the `lorvane`
// options plus `--commands FILE`. Prints "ready origin=X,Y zoom=Z" once the
// window shows, and for each SIGWINCH one "poll ..." line of what the app
// shows, which the drivers wait on:
//   offset   the grid's vertical content offset (points)
//   hidden   1 while the home screen's controls are slid away
//   gallery  the photo library button's y (points)
//   count    the pictures the grid holds; first: the newest one's file name
//            (offset, gallery, count and first are "none" without a grid)
//   picker   1 while the photo library picker waits; albums: its album count;
//            browsing: 1 while its file chooser is open
//   editor   the editor's picture size in pixels, "none" without an editor
//   alert    the title of the alert on top, quoted ("" without one)
//   zoom     window pixels to a point; origin: where the screen lies in the window
//   frames   frames the window has drawn
//   toolbar  the editor's tool bar's sideways content offset ("none" without one)
//   tooltip  the text of the tooltip showing, quoted ("" without one); tipbox:
//            its frame in screen points, X,Y,W,H ("none" without one)
//   pzoom    the editor's picture area zoom; picture: its picture view's frame
//            on the screen (points, X,Y,W,H); sharp: the pixel width of the
//            picture view's sharp copy for the zoom (0 without one). "none"
//            without an editor
// With `--commands FILE`, SIGHUP reads "where LABEL" from FILE and prints
// "where LABEL X,Y", the screen point where a tap reaches the control labelled
// LABEL ("none" when none can be tapped).

#include <glib-unix.h>

#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "editor/EditorViewController.h"
#include "host/common/KeyShortcuts.h"
#include "host/common/LorvaneApp.h"
#include "host/desktop/DesktopHost.h"
#include "platform/graphics/Image.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/GLibHandles.h"
#include "platform/screens/ImagePickerController.h"
#include "platform/screens/PhotoPickerAlbumsScreen.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Tooltip.h"
#include "platform/ui/Window.h"
#include "sources/HomeViewController.h"
#include "sources/PhotoGrid.h"

namespace {

struct Session {
  lv::DesktopHost* host = nullptr;
  std::string commands;
};

lv::HomeViewController* home() {
  auto* nav = dynamic_cast<lv::NavigationController*>(lv::Application::shared().rootViewController());
  if (!nav || nav->viewControllers().empty()) return nullptr;
  return dynamic_cast<lv::HomeViewController*>(nav->viewControllers().front().get());
}

void printGrid() {
  lv::HomeViewController* h = home();
  const bool hidden = lv::HomeViewController::scrollState().controlsHidden;
  if (!h || !h->photoGrid() || !h->photoGrid()->collectionView()) {
    std::cout << " offset=none hidden=" << (hidden ? 1 : 0) << " gallery=none count=none first=none";
    return;
  }
  const lv::PhotoFetchResult& assets = h->photoGrid()->phAssets();
  std::cout << " offset=" << h->photoGrid()->collectionView()->contentOffset().y << " hidden=" << (hidden ? 1 : 0)
            << " gallery=" << h->btnGallery()->frame().y() << " count=" << assets.count()
            << " first=" << (assets.count() ? assets.objectAtIndex(0).path.filename().string() : "none");
}

lv::EditorViewController* editor() {
  for (lv::ViewController* c = lv::Application::shared().rootViewController(); c; c = c->presentedViewController()) {
    auto* nav = dynamic_cast<lv::NavigationController*>(c);
    if (auto* e = dynamic_cast<lv::EditorViewController*>(nav ? nav->topViewController() : c)) return e;
  }
  return nullptr;
}

void printPictureArea() {
  lv::EditorViewController* e = editor();
  if (!e || !e->imageView() || !e->mainContainerScrollView()) {
    std::cout << " pzoom=none picture=none sharp=none";
    return;
  }
  lv::ImageView& view = *e->imageView();
  const lv::Rect r = view.convertRectToView(view.bounds(), nullptr);
  std::cout << " pzoom=" << e->mainContainerScrollView()->zoomScale() << " picture=" << r.x() << "," << r.y() << ","
            << r.width() << "," << r.height() << " sharp=" << view.displayImage().pixelWidth();
}

gboolean onPoll(gpointer data) {
  lv::DesktopHost* host = static_cast<Session*>(data)->host;
  std::cout << "poll";
  printGrid();
  lv::ImagePickerController* picker = lv::ImagePickerController::visiblePicker();
  auto* albums = picker ? dynamic_cast<lv::PhotoPickerAlbumsScreen*>(picker->viewControllers().front().get()) : nullptr;
  std::cout << " picker=" << (picker ? 1 : 0) << " albums=" << (albums ? albums->albums().size() : 0)
            << " browsing=" << (picker && picker->isBrowsing() ? 1 : 0);
  const lv::Image picture = host->app() ? host->app()->editorTargetImage() : lv::Image();
  if (picture)
    std::cout << " editor=" << picture.pixelWidth() << "x" << picture.pixelHeight();
  else
    std::cout << " editor=none";
  // The screen in points, the drawn keys' height and the text being typed.
  const lv::Rect screen = lv::Device::current().screenBounds();
  lv::TextField* field = lv::Keyboard::shared().textField();
  std::cout << " screen=" << screen.width() << "x" << screen.height()
            << " keys=" << (lv::Keyboard::shared().isVisible() ? lv::Keyboard::shared().keysFrame().height() : -1)
            << " field=\"" << (field ? field->text() : "") << "\"";
  printPictureArea();
  auto* alert = dynamic_cast<lv::AlertController*>(lv::Application::shared().topViewController());
  const lv::Point origin = host->screenOrigin();
  std::cout << " alert=\"" << (alert ? alert->alertTitle() : "") << "\" zoom=" << host->zoom() << " origin=" << origin.x
            << "," << origin.y << " frames=" << host->framesDrawn();
  const auto draw = host->app() ? host->app()->toolButton("Draw") : lv::Result<lv::View*>(lv::Error{""});
  auto* bar = draw ? dynamic_cast<lv::ScrollView*>((*draw)->superview()) : nullptr;
  if (bar)
    std::cout << " toolbar=" << bar->contentOffset().x;
  else
    std::cout << " toolbar=none";
  const lv::Tooltip* tip = host->window() ? host->window()->tooltip() : nullptr;
  std::cout << " tooltip=\"" << (tip ? tip->text() : "") << "\" tipbox=";
  if (tip) {
    const lv::Rect box = tip->frame();
    std::cout << box.x() << "," << box.y() << "," << box.width() << "," << box.height() << std::endl;
  } else {
    std::cout << "none" << std::endl;
  }
  return G_SOURCE_CONTINUE;
}

// The first control labelled `label` under `v`, front to back, that a tap reaches.
std::optional<lv::Point> tapPointOf(lv::Window& window, lv::View& v, const std::string& label) {
  const auto& subs = v.subviews();
  for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    if (auto p = tapPointOf(window, **it, label)) return p;
  if (v.accessibilityLabel() != label) return std::nullopt;
  return lv::KeyShortcuts::tapPoint(window, v);
}

gboolean onCommand(gpointer data) {
  auto* session = static_cast<Session*>(data);
  std::ifstream in(session->commands);
  std::string word;
  in >> word;
  if (word != "where") {
    std::cout << "unknown command " << word << std::endl;
    return G_SOURCE_CONTINUE;
  }
  std::string label;
  std::getline(in >> std::ws, label);
  lv::Window* window = session->host->window();
  const auto p = window ? tapPointOf(*window, *window, label) : std::nullopt;
  if (p)
    std::cout << "where " << label << " " << p->x << "," << p->y << std::endl;
  else
    std::cout << "where " << label << " none" << std::endl;
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  Session session;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--commands" && i + 1 < argc)
      session.commands = argv[++i];
    else
      args.push_back(a);
  }
  auto parsed = lv::CommandLine::parse(args);
  if (!parsed) {
    std::cerr << "lorvane_app_desktop: " << parsed.reason() << "\n";
    return 2;
  }
  lv::DesktopHost host(*parsed, [] { return lv::createLorvaneApp(); });
  session.host = &host;
  // As `lorvane` starts: the app's warm-up and the named file's decodes beside
  // the toolkit's start.
  host.setWarmUp(&lv::warmUpLorvaneApp);
  host.setEarlyDecode(&lv::decodePictureFileEarly);
  host.setStartedHandler([&host] {
    const lv::Point origin = host.screenOrigin();
    std::cout << "ready origin=" << origin.x << "," << origin.y << " zoom=" << host.zoom() << std::endl;
  });
  lv::SourceId winch(g_unix_signal_add(SIGWINCH, &onPoll, &session));
  lv::SourceId hup(g_unix_signal_add(SIGHUP, &onCommand, &session));
  const int status = host.run();
  hup.reset();
  winch.reset();
  return status;
}
