// The desktop host's parts that need no display: the run loop on a GLib main
// context, pictures from standard input, the fitting zoom and the web view's
// error translation.

#include <gtest/gtest.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "host/desktop/DesktopClipboard.h"
#include "host/desktop/DesktopFileChooser.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/RendererChoice.h"
#include "host/desktop/RunLoopSource.h"
#include "host/desktop/TemporaryPicture.h"
#include "host/desktop/WebKitEngine.h"
#include "host/desktop/WindowState.h"
#include "platform/runtime/PreferencesStore.h"
#include "platform/runtime/RealRunLoop.h"
#include "support/TempDir.h"

namespace lv {
namespace {

// A private main context, so the tests do not disturb anything else.
class RunLoopSourceTest : public ::testing::Test {
 protected:
  RunLoopSourceTest() : owned_(GMainContextPtr::adopt(g_main_context_new())), context_(owned_.get()) {}

  // Runs blocking iterations of the context, as the desktop host does, until
  // `done` holds. A guard timer wakes the context after `seconds` so a wake-up
  // that never comes fails the test instead of hanging it; false when the guard
  // had to fire (even if `done` holds by then).
  bool iterateUntil(const std::function<bool()>& done, double seconds) {
    bool timedOut = false;
    const auto guard = GSourcePtr::adopt(g_timeout_source_new(static_cast<guint>(seconds * 1000)));
    g_source_set_callback(
        guard.get(),
        [](gpointer flag) -> gboolean {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &timedOut, nullptr);
    g_source_attach(guard.get(), context_);
    while (!done() && !timedOut) g_main_context_iteration(context_, TRUE);
    g_source_destroy(guard.get());
    return done() && !timedOut;
  }

  GMainContextPtr owned_;
  GMainContext* context_;
  RealRunLoop loop_;
  int turns_ = 0;
};

TEST_F(RunLoopSourceTest, IdleLoopDispatchesNothing) {
  RunLoopSource source(loop_, context_, [this] { ++turns_; });
  EXPECT_FALSE(g_main_context_iteration(context_, FALSE));
  EXPECT_EQ(turns_, 0);
}

TEST_F(RunLoopSourceTest, QueuedBlocksAndTimersRunInOrderOnTheContext) {
  RunLoopSource source(loop_, context_, [this] { ++turns_; });
  std::vector<int> ran;
  loop_.after(0.03, [&] { ran.push_back(2); });
  loop_.async([&] { ran.push_back(1); });
  EXPECT_TRUE(g_main_context_iteration(context_, FALSE));
  EXPECT_EQ(ran, (std::vector<int>{1}));
  // The timer is not due yet: a blocking iteration sleeps until it is.
  EXPECT_TRUE(iterateUntil([&] { return ran.size() == 2; }, 3)) << "the timer did not wake the context";
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_GE(loop_.now(), 0.03);
  EXPECT_EQ(turns_, 2);
}

TEST_F(RunLoopSourceTest, BlockFromAnotherThreadWakesASleepingContext) {
  RunLoopSource source(loop_, context_, {});
  std::atomic<bool> ran{false};
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    loop_.async([&] { ran = true; });
  });
  // Nothing is due: this blocks in poll until the worker's block wakes it.
  EXPECT_TRUE(iterateUntil([&] { return ran.load(); }, 3)) << "the block did not wake the context";
  worker.join();
}

TEST_F(RunLoopSourceTest, GoneSourceLeavesNoWakeUpBehind) {
  { RunLoopSource source(loop_, context_, {}); }
  loop_.async([] {});  // must not touch the destroyed source
  EXPECT_FALSE(g_main_context_iteration(context_, FALSE));
  EXPECT_EQ(loop_.runDue(), 1);
}

// ---- Pictures from standard input ----

Result<TemporaryPicture> pictureFromPipe(const std::string& bytes) {
  int fds[2];
  if (pipe(fds) != 0) return Error{"no pipe"};
  std::thread writer([&] {
    (void)!write(fds[1], bytes.data(), bytes.size());
    close(fds[1]);
  });
  auto picture = TemporaryPicture::fromDescriptor(fds[0]);
  writer.join();
  close(fds[0]);
  return picture;
}

TEST(TemporaryPicture, KeepsTheBytesUntilItGoes) {
  std::string bytes(200000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  std::filesystem::path path;
  {
    auto picture = pictureFromPipe(bytes);
    ASSERT_TRUE(picture) << picture.reason();
    path = picture->path();
    std::ifstream in(path, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), bytes);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TemporaryPicture, EmptyInputIsAnError) {
  auto picture = pictureFromPipe("");
  ASSERT_FALSE(picture);
  EXPECT_EQ(picture.reason(), "standard input is empty");
}

// ---- Zoom ----

TEST(DesktopHost, FittingZoomFillsMostOfTheWorkArea) {
  struct Case {
    Size screen, workArea;
    double zoom;
  };
  const Case cases[] = {
      {{375, 667}, {1920, 1080}, 1.40},   // (1080 - 40) * 0.9 / 667 = 1.403: larger than 1:1
      {{375, 667}, {1600, 1160}, 1.51},   // a 1600 x 1200 screen less its panel
      {{768, 1024}, {1280, 800}, 0.66},   // fractional, rounded down
      {{1024, 768}, {1280, 1024}, 1.12},  // on its side: the width decides
      {{375, 667}, {320, 200}, 0.25},     // tiny monitor: the smallest zoom
      {{375, 667}, {0, 0}, 1.0},          // unknown monitor
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(DesktopHost::fittingZoom(c.screen, c.workArea), c.zoom) << c.screen << " on " << c.workArea;
}

TEST(WindowState, RemembersTheZoomInItsOwnFile) {
  test::TempDir dir;
  EXPECT_FALSE(WindowState::loadZoom(dir.path()));  // nothing yet
  ASSERT_TRUE(WindowState::saveZoom(dir.path() / "prefs", 1.25));
  EXPECT_EQ(WindowState::loadZoom(dir.path() / "prefs"), 1.25);
  ASSERT_TRUE(WindowState::saveZoom(dir.path() / "prefs", 0.5));  // replaced whole
  EXPECT_EQ(WindowState::loadZoom(dir.path() / "prefs"), 0.5);
  // Beside the app's preferences, never in them.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs" / PreferencesStore::fileName));

  for (const char* text : {"zoom 80\n", "zoom -1\n", "zoom abc\n", "size 2\n", ""}) {
    std::ofstream(dir.path() / "prefs" / WindowState::fileName) << text;
    EXPECT_FALSE(WindowState::loadZoom(dir.path() / "prefs")) << text;
  }
}

TEST(WindowState, RemembersTheDesktopWindowsSizeBesideTheZoom) {
  test::TempDir dir;
  EXPECT_FALSE(WindowState::loadWindowSize(dir.path()));
  ASSERT_TRUE(WindowState::saveZoom(dir.path(), 1.5));
  ASSERT_TRUE(WindowState::saveWindowSize(dir.path(), {1280, 800}));
  ASSERT_TRUE(WindowState::saveWindowSize(dir.path(), {1100, 700}));  // replaces its own line only
  EXPECT_EQ(WindowState::loadWindowSize(dir.path()), Size(1100, 700));
  EXPECT_EQ(WindowState::loadZoom(dir.path()), 1.5);
  ASSERT_TRUE(WindowState::saveZoom(dir.path(), 2));
  EXPECT_EQ(WindowState::loadWindowSize(dir.path()), Size(1100, 700));

  for (const char* text : {"window 0 700\n", "window 800\n", "window a b\n", "window 800 1e9\n"}) {
    std::ofstream(dir.path() / WindowState::fileName) << text;
    EXPECT_FALSE(WindowState::loadWindowSize(dir.path())) << text;
  }
}

TEST(DesktopFileChooser, ChosenNamesKeepAPictureExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/a/b.png", "/a/b.png"}, {"/a/b.JPG", "/a/b.JPG"},     {"/a/b.jpeg", "/a/b.jpeg"},
      {"/a/b", "/a/b.png"},     {"/a/b.gif", "/a/b.gif.png"}, {"/a/b.jpg.txt", "/a/b.jpg.txt.png"},
  };
  for (const auto& [chosen, written] : cases)
    EXPECT_EQ(DesktopFileChooser::withPictureExtension(chosen), std::filesystem::path(written)) << chosen;
}

// ---- Desktop integration files ----

// "Open With" offers the app for every picture type it opens: the launcher entry
// and the store listing name the same types, the ones pasting reads among them.
TEST(DesktopFiles, NameEveryPictureTypeTheAppOpens) {
  const std::filesystem::path dir = LV_DESKTOP_FILES;
  std::ifstream entry(dir / "io.lorvane.Lorvane.desktop");
  std::set<std::string> entryTypes;
  for (std::string line; std::getline(entry, line);) {
    if (line.rfind("MimeType=", 0) != 0) continue;
    std::istringstream list(line.substr(9));
    for (std::string type; std::getline(list, type, ';');)
      if (!type.empty()) entryTypes.insert(type);
  }
  std::ifstream listing(dir / "io.lorvane.Lorvane.metainfo.xml");
  std::stringstream text;
  text << listing.rdbuf();
  std::set<std::string> listedTypes;
  static const std::regex mediatype("<mediatype>([^<]+)</mediatype>");
  const std::string xml = text.str();
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), mediatype); it != std::sregex_iterator(); ++it)
    listedTypes.insert((*it)[1]);

  EXPECT_FALSE(entryTypes.empty());
  EXPECT_EQ(entryTypes, listedTypes);
  for (const std::string& type : DesktopClipboard::pictureTypes()) EXPECT_TRUE(entryTypes.count(type)) << type;
  EXPECT_TRUE(entryTypes.count("image/heic"));  // phone photos
  EXPECT_TRUE(entryTypes.count("image/gif"));   // its first frame
}

// ---- Web load errors ----

TEST(WebKitEngine, TranslatesLoadErrorsToTheAppsCodes) {
  struct Case {
    GQuark domain;
    int code;
    bool online;
    WebLoadError::Code expected;
  };
  const Case cases[] = {
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, true, WebLoadError::cannotConnectToHost},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, true, WebLoadError::cannotFindHost},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, false, WebLoadError::notConnectedToInternet},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, true, WebLoadError::notConnectedToInternet},
      {G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, true, WebLoadError::notConnectedToInternet},
      {G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, true, WebLoadError::notConnectedToInternet},
      {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, true, WebLoadError::notConnectedToInternet},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI, true, WebLoadError::badAddress},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, true, WebLoadError::cancelled},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, true, WebLoadError::other},
  };
  for (const Case& c : cases) {
    const GErrorPtr error(g_error_new_literal(c.domain, c.code, "what the engine said"));
    const WebLoadError e = WebKitEngine::translateError(error.get(), c.online);
    EXPECT_EQ(e.code, c.expected) << g_quark_to_string(c.domain) << " " << c.code;
    EXPECT_EQ(e.reason, "what the engine said");
  }
}

// GTK's OpenGL renderer stays unless OpenGL can only be drawn in software;
// what the user sets wins.
TEST(RendererChoice, CairoOnlyWhereOpenGlIsSoftwareAndTheUserNamedNothing) {
  test::TempDir dev;
  const std::filesystem::path withGpu = dev / "gpu" / "dri";
  const std::filesystem::path withNvidia = dev / "nvidia" / "dri";
  const std::filesystem::path withNone = dev / "none" / "dri";
  std::filesystem::create_directories(withGpu);
  std::filesystem::create_directories(withNvidia);
  std::filesystem::create_directories(withNone);
  std::ofstream(withGpu / "card0").put('\n');
  std::ofstream(withGpu / "renderD128").put('\n');
  std::ofstream(withNvidia.parent_path() / "nvidiactl").put('\n');
  std::ofstream(withNone / "card0").put('\n');  // a display device that cannot render

  struct Case {
    const char* name;
    std::map<std::string, std::string> env;
    std::filesystem::path devices;
    std::string renderer, gdkDebug;
  };
  const std::vector<Case> cases = {
      {"a render node", {}, withGpu, "", ""},
      {"the NVIDIA driver", {}, withNvidia, "", ""},
      {"no render node", {}, withNone, "cairo", "gl-disable"},
      {"no device folder", {}, dev / "missing" / "dri", "cairo", "gl-disable"},
      {"Mesa told to draw in software", {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, withGpu, "cairo", "gl-disable"},
      {"Mesa told not to", {{"LIBGL_ALWAYS_SOFTWARE", "0"}}, withGpu, "", ""},
      {"the user's renderer", {{"GSK_RENDERER", "gl"}}, withNone, "", ""},
      {"the user's GDK flags", {{"GDK_DEBUG", "events"}}, withNone, "cairo", ""},
  };
  for (const Case& c : cases) {
    const auto env = [&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    const RendererChoice::Choice choice = RendererChoice::choose(env, c.devices);
    EXPECT_EQ(choice.renderer, c.renderer) << c.name;
    EXPECT_EQ(choice.gdkDebug, c.gdkDebug) << c.name;
  }
}

}  // namespace
}  // namespace lv
