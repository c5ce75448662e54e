// Holding off a log-out, against a stand-in desktop portal on a private D-Bus
// bus: what is asked (the Inhibit call, its window, flag and reason) and when it
// is let go (the request closed), including a release that comes before the
// portal's answer and a bus with no portal at all; and the editor's unsaved
// edits asking and a save letting go.

#include "host/desktop/LogoutInhibitor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "host/common/LorvaneApp.h"
#include "host/desktop/LogoutGuard.h"
#include "host/headless/HeadlessHost.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/GLibHandles.h"
#include "support/FreshApp.h"
#include "support/PixelAssert.h"
#include "support/TempDir.h"

namespace lv {
namespace {

using GTestDBusPtr = GObjectPtr<GTestDBus>;

// Interface index 0 is Inhibit: it takes the window, flags and an options dictionary and returns
// the request's object path. Index 1 is Request, with only Close. registerObject picks between the
// two by this index.
constexpr const char* kPortalXml = R"(
<node>
  <interface name="org.freedesktop.portal.Inhibit">
    <method name="Inhibit">
      <arg type="s" name="window" direction="in"/>
      <arg type="u" name="flags" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
  </interface>
  <interface name="org.freedesktop.portal.Request">
    <method name="Close"/>
  </interface>
</node>)";

// Owns the portal's name on the bus and records every Inhibit and Close, as
// "Inhibit WINDOW FLAGS REASON" and "Close PATH". Each Inhibit gets a request
// object of its own.
class StandInPortal {
 public:
  // The Inhibit object is registered at the portal's path before the portal's name is requested,
  // so a call that arrives once the name is owned already finds it.
  explicit StandInPortal(const std::string& address) {
    connection_ = connect(address);
    GError* raw = nullptr;
    info_ = UniqueHandle<GDBusNodeInfo, g_dbus_node_info_unref>(g_dbus_node_info_new_for_xml(kPortalXml, &raw));
    const GErrorPtr error(raw);
    EXPECT_TRUE(info_) << (error ? error->message : "");
    registerObject("/org/freedesktop/portal/desktop", 0);
    const GVariantPtr owned = GVariantPtr::adopt(g_dbus_connection_call_sync(
        connection_.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1,
        nullptr, nullptr));
    EXPECT_TRUE(owned);
  }
  // Unregisters every object this portal registered, including each request object made by answer.
  ~StandInPortal() {
    for (guint id : objects_) g_dbus_connection_unregister_object(connection_.get(), id);
  }

  // A client connection to the private test bus, joined as a message-bus connection. The tests
  // pass one to the code under test, so its calls go to this bus and not to the session bus.
  static GObjectPtr<GDBusConnection> connect(const std::string& address) {
    GError* raw = nullptr;
    auto connection = GObjectPtr<GDBusConnection>::adopt(g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &raw));
    const GErrorPtr error(raw);
    EXPECT_TRUE(connection) << (error ? error->message : "");
    return connection;
  }

  // Every call received, in arrival order; the tests read it after turning the main context.
  std::vector<std::string> calls;
  // While false, Inhibit calls wait unanswered (answerWaiting answers them).
  bool answering = true;
  // Held calls are answered in arrival order, each taking the next request number, and later calls
  // are then answered at once.
  void answerWaiting() {
    answering = true;
    for (GDBusMethodInvocation* invocation : waiting_) answer(invocation);
    waiting_.clear();
  }

 private:
  void registerObject(const std::string& path, int interface) {
    // One vtable serves every object. The user data is this, which is how methodCalled finds the
    // portal.
    static const GDBusInterfaceVTable vtable = {&StandInPortal::methodCalled, nullptr, nullptr, {}};
    const guint id = g_dbus_connection_register_object(connection_.get(), path.c_str(), info_->interfaces[interface],
                                                       &vtable, this, nullptr, nullptr);
    EXPECT_GT(id, 0u) << path;
    objects_.push_back(id);
  }

  void answer(GDBusMethodInvocation* invocation) {
    // Request numbers count up from 1 for each portal, so the first answer names .../t1 and the
    // second .../t2, the paths the tests expect in the Close lines.
    const std::string handle = "/org/freedesktop/portal/desktop/request/1_1/t" + std::to_string(++requests_);
    registerObject(handle, 1);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", handle.c_str()));
  }

  // A call is treated as Close or Inhibit by method name alone. A Close is recorded with the path
  // it was sent to and answered with no value.
  static void methodCalled(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar* method,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer data) {
    auto* self = static_cast<StandInPortal*>(data);
    if (std::string(method) == "Close") {
      self->calls.push_back(std::string("Close ") + path);
      g_dbus_method_invocation_return_value(invocation, nullptr);
      return;
    }
    const gchar* window = nullptr;
    guint32 flags = 0;
    GVariant* rawOptions = nullptr;
    // &s borrows the window string from parameters. @a{sv} hands out a reference to the options,
    // which the adopt on the next line releases.
    g_variant_get(parameters, "(&su@a{sv})", &window, &flags, &rawOptions);
    const GVariantPtr options = GVariantPtr::adopt(rawOptions);
    // Without a reason in the options, the record ends with an empty reason.
    const gchar* reason = "";
    g_variant_lookup(options.get(), "reason", "&s", &reason);
    self->calls.push_back(std::string("Inhibit ") + window + " " + std::to_string(flags) + " " + reason);
    // With answering off, the invocation is kept unanswered, so the caller's reply waits until
    // answerWaiting.
    if (self->answering)
      self->answer(invocation);
    else
      self->waiting_.push_back(invocation);
  }

  GObjectPtr<GDBusConnection> connection_;
  UniqueHandle<GDBusNodeInfo, g_dbus_node_info_unref> info_;
  std::vector<guint> objects_;
  std::vector<GDBusMethodInvocation*> waiting_;
  int requests_ = 0;
};

class LogoutInhibitorTest : public ::testing::Test {
 protected:
  // Each test gets its own bus daemon, brought up here and taken down in the destructor, so a name
  // owned in one test does not carry into the next.
  LogoutInhibitorTest() : bus_(GTestDBusPtr::adopt(g_test_dbus_new(G_TEST_DBUS_NONE))) {
    g_test_dbus_up(bus_.get());
    address_ = g_test_dbus_get_bus_address(bus_.get());
  }
  ~LogoutInhibitorTest() override { g_test_dbus_down(bus_.get()); }

  // Turns the main context until `done` holds, for at most five seconds.
  static bool until(const std::function<bool()>& done) {
    // Spins with non-blocking iterations of the default main context rather than sleeping. The
    // result is done() checked once more after the loop, so a deadline missed by a hair still
    // counts if done() holds by then.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, FALSE);
    return done();
  }
  // Keeps dispatching for a fixed time. It is used where the test must give any further calls time
  // to arrive.
  static void turnFor(double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, FALSE);
  }

  GTestDBusPtr bus_;
  std::string address_;
};

TEST_F(LogoutInhibitorTest, AsksWhileWantedAndClosesItsRequestWhenLetGo) {
  StandInPortal portal(address_);
  auto client = StandInPortal::connect(address_);
  {
    LogoutInhibitor inhibitor("x11:2a", client.get());
    inhibitor.setInhibited(true, "unsaved");
    ASSERT_TRUE(until([&] { return inhibitor.isHeld(); }));
    inhibitor.setInhibited(true, "unsaved");  // already held: nothing more is asked
    inhibitor.setInhibited(false, {});
    // Two calls means the first Inhibit and its Close have both arrived.
    ASSERT_TRUE(until([&] { return portal.calls.size() >= 2; }));

    // Asked again after a release, then released by going away.
    inhibitor.setInhibited(true, "again");
    ASSERT_TRUE(until([&] { return inhibitor.isHeld(); }));
  }
  // Leaving the block destroyed the inhibitor, which has to send the Close for the second request.
  ASSERT_TRUE(until([&] { return portal.calls.size() >= 4; }));
  // Turning a little longer lets any extra call show up before the list is compared exactly.
  turnFor(0.2);
  const std::string request = "/org/freedesktop/portal/desktop/request/1_1/t";
  EXPECT_EQ(portal.calls, (std::vector<std::string>{"Inhibit x11:2a 1 unsaved", "Close " + request + "1",
                                                    "Inhibit x11:2a 1 again", "Close " + request + "2"}));
}

// A Close can only go to a path named in the portal's answer. With the answer held back, the
// release waits, and the Close must follow once the answer comes.
TEST_F(LogoutInhibitorTest, ALetGoBeforeThePortalAnswersClosesTheRequestOnceAnswered) {
  StandInPortal portal(address_);
  portal.answering = false;
  auto client = StandInPortal::connect(address_);
  LogoutInhibitor inhibitor("", client.get());
  inhibitor.setInhibited(true, "unsaved");
  // The Inhibit has arrived but is not answered, so no request path exists yet.
  ASSERT_TRUE(until([&] { return portal.calls.size() == 1; }));
  inhibitor.setInhibited(false, {});
  portal.answerWaiting();
  ASSERT_TRUE(until([&] { return portal.calls.size() == 2; }));
  EXPECT_EQ(portal.calls.back(), "Close /org/freedesktop/portal/desktop/request/1_1/t1");
  EXPECT_FALSE(inhibitor.isHeld());
}

// No one owns the portal's name here, so the Inhibit call cannot be answered. The test checks that
// isHeld stays false and that letting go afterwards still runs.
TEST_F(LogoutInhibitorTest, WithoutAPortalNothingIsHeldAndNothingBreaks) {
  auto client = StandInPortal::connect(address_);
  LogoutInhibitor inhibitor("", client.get());
  inhibitor.setInhibited(true, "unsaved");
  turnFor(0.5);
  EXPECT_FALSE(inhibitor.isHeld());
  inhibitor.setInhibited(false, {});
}

// Runs the whole app headless, with its preferences, library and share folders in a temporary
// folder. The LogoutGuard is made before launch and given the test bus connection.
TEST_F(LogoutInhibitorTest, UnsavedEditsOnTheDesktopHoldOffALogOutUntilSaved) {
  StandInPortal portal(address_);
  auto client = StandInPortal::connect(address_);
  test::TempDir dir;
  HeadlessHost host([] { return createLorvaneApp(); });
  test::freshApp("desktop");
  host.setPreferencesFolder(dir / "prefs");
  host.setPhotoLibraryFolder(dir / "library");
  host.setShareFolder(dir / "share");
  LogoutGuard guard(nullptr, client.get());
  ASSERT_TRUE(host.launch());
  const std::filesystem::path picture = dir / "picture.png";
  ASSERT_TRUE(ImageCodec::savePng(test::solidImage(400, 300, Color::fromBytes(40, 120, 200)), picture.string()));
  ASSERT_TRUE(host.app()->openPictureFile(picture));
  host.wait(0.5);
  ASSERT_TRUE(host.tool("Line"));
  host.wait(0.5);
  // The extra turn gives any early Inhibit time to arrive before the test checks that none was
  // sent.
  turnFor(0.2);
  EXPECT_TRUE(portal.calls.empty()) << "nothing is asked before an edit";

  // Across the middle of the 1280 x 800 window, where the picture is shown.
  host.drag({450, 400}, {830, 400});
  host.wait(0.5);
  ASSERT_TRUE(until([&] { return portal.calls.size() == 1; }));
  // The window part of this call is empty, which leaves two spaces between Inhibit and the flags.
  EXPECT_EQ(portal.calls[0], std::string("Inhibit  1 ") + LogoutGuard::kReason);

  // The file chooser's answer is set before ctrl+s, so the save has a path (kept.png) to write to.
  host.answerFileChooser(dir / "kept.png");
  ASSERT_TRUE(host.key("ctrl+s"));
  host.wait(0.5);
  // The test waits for the background queue to go idle and then turns the host again before
  // looking for the Close.
  BackgroundQueue::global().waitUntilIdle();
  host.wait(0.5);
  ASSERT_TRUE(until([&] { return portal.calls.size() == 2; }));
  EXPECT_EQ(portal.calls[1], "Close /org/freedesktop/portal/desktop/request/1_1/t1");
}

}  // namespace
}  // namespace lv
