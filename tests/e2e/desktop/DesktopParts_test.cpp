// The desktop host's parts that need no display: the run loop on a GLib main
// context, pictures from standard input, the fitting zoom and the web view's
// error translation.

#include <gtest/gtest.h>
#include <unistd.h>
#include <webkit/webkit.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/desktop/DesktopHost.h"
#include "host/desktop/RunLoopSource.h"
#include "host/desktop/TemporaryPicture.h"
#include "host/desktop/WebKitEngine.h"
#include "platform/runtime/RealRunLoop.h"

namespace lv {
namespace {

// A private main context, so the tests do not disturb anything else.
class RunLoopSourceTest : public ::testing::Test {
 protected:
  RunLoopSourceTest() : owned_(GMainContextPtr::adopt(g_main_context_new())), context_(owned_.get()) {}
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
  while (ran.size() < 2) g_main_context_iteration(context_, TRUE);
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
  while (!ran) g_main_context_iteration(context_, TRUE);
  worker.join();
  EXPECT_TRUE(ran);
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

TEST(DesktopHost, FittingZoom) {
  struct Case {
    Size screen, monitor;
    double zoom;
  };
  const Case cases[] = {
      {{375, 667}, {1920, 1080}, 1.0},                                    // fits at 1:1; never enlarged
      {{768, 1024}, {1920, 1080}, 0.85},                                  // 1080 * 0.85 / 1024 = 0.896 → 0.85
      {{768, 1024}, {1280, 800}, 0.65},  {{375, 667}, {320, 200}, 0.25},  // tiny monitor: the smallest zoom
      {{375, 667}, {0, 0}, 1.0},                                          // unknown monitor
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(DesktopHost::fittingZoom(c.screen, c.monitor), c.zoom) << c.screen << " on " << c.monitor;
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

}  // namespace
}  // namespace lv
