// The web page capture screen driven as a user drives it, with a fake engine
// playing the web: typing and loading, the remembered address, the reload
// button's states, failures and their messages, history, capture into the
// editor, cancel and the teardown. Real pages are the end-to-end tests' part.

#include <gtest/gtest.h>

#include "HomeFixture.h"
#include "editor/EditorViewController.h"
#include "platform/graphics/ImageContext.h"
#include "platform/services/URLCache.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toolbar.h"
#include "sources/WebViewController.h"
#include "support/FakeWebEngine.h"
#include "support/PixelAssert.h"

namespace lv {
namespace {

using test::FakeWebEngine;

// Home-screen fixture for the web screen; the fake engines record what the screen asks of them,
// and the test plays the engine's answers by hand.
class WebCaptureTest : public test::HomeTest {
 protected:
  // The app after its first run, with the web screen open.
  void openWebScreen(const std::string& device = "phone") {
    launch(device, true);
    ASSERT_TRUE(host().press("Web"));
    host().wait(0.5);
    ASSERT_NE(web(), nullptr);
  }
  WebViewController* web() const { return dynamic_cast<WebViewController*>(top()); }
  // The last engine in the collection, the one the most recently opened web screen drives.
  FakeWebEngine& engine() { return *engines_.last(); }
  // Reads a new store over the preferences folder, so only what was written to disk counts; a
  // missing key reads as "".
  std::string storedAddress() const { return PreferencesStore(prefsFolder_).stringForKey("weburl").value_or(""); }
  AlertController* alert() const { return dynamic_cast<AlertController*>(top()); }

  // Types `text` into the address field and presses Return.
  void typeAddress(const std::string& text) {
    ASSERT_TRUE(host().press("Address"));
    ASSERT_TRUE(host().type(text));
    // Return both submits the address and ends editing.
    ASSERT_TRUE(host().key("return"));
  }
  // Idle means the idle tag, the "Reload" label, a hidden and stopped indicator and the app-wide
  // network indicator off; checked after a finish, a failure and a stop.
  void expectIdle(WebViewController& screen) {
    EXPECT_EQ(screen.reloadButton()->tag(), WebViewController::kIdleTag);
    EXPECT_EQ(screen.reloadButton()->accessibilityLabel(), "Reload");
    EXPECT_TRUE(screen.loadingIndicator()->isHidden());
    EXPECT_FALSE(screen.loadingIndicator()->isAnimating());
    EXPECT_FALSE(Application::shared().isNetworkActivityIndicatorVisible());
  }

  test::FakeWebEngines engines_;
};

TEST_F(WebCaptureTest, TypedAddressLoadsAndTheFinalAddressIsLoadedAtTheNextOpening) {
  openWebScreen();
  // No stored address: nothing loads, no reload button.
  EXPECT_EQ(web()->webAddressTextField()->text(), "");
  EXPECT_TRUE(web()->reloadButton()->isHidden());
  EXPECT_TRUE(engines_.log().empty());

  typeAddress("127.0.0.1:8000/redirect");
  EXPECT_FALSE(web()->webAddressTextField()->isEditing());
  EXPECT_EQ(engines_.log(), (FakeWebEngine::Log{"load http://127.0.0.1:8000/redirect"}));

  engine().start("http://127.0.0.1:8000/redirect");
  host().wait(0.1);
  // While loading the same button carries the loading tag and the "Stop Loading" label, which is
  // how a later test stops a load.
  EXPECT_EQ(web()->reloadButton()->tag(), WebViewController::kLoadingTag);
  EXPECT_EQ(web()->reloadButton()->accessibilityLabel(), "Stop Loading");
  EXPECT_FALSE(web()->loadingIndicator()->isHidden());
  EXPECT_TRUE(web()->loadingIndicator()->isAnimating());
  EXPECT_TRUE(Application::shared().isNetworkActivityIndicatorVisible());

  // The server sent it on: the field shows where the page is, and that is kept.
  engine().finish("http://127.0.0.1:8000/b.html");
  host().wait(0.1);
  expectIdle(*web());
  EXPECT_EQ(web()->webAddressTextField()->text(), "http://127.0.0.1:8000/b.html");
  EXPECT_EQ(storedAddress(), "http://127.0.0.1:8000/b.html") << "stored and flushed at once";

  // Snapshot of the cache's removal count; closing the screen must add exactly one.
  const int removalsBefore = URLCache::shared().removals();
  ASSERT_TRUE(host().press("Cancel"));
  host().wait(0.5);
  EXPECT_EQ(top(), rootNavigation());
  EXPECT_EQ(web(), nullptr);
  // Teardown: an empty page, loading stopped, the cache emptied.
  const FakeWebEngine::Log& log = engines_.log();
  ASSERT_GE(log.size(), 2u);
  // Teardown order: an empty HTML page goes to the engine, then the load is stopped, as the last
  // two log entries.
  EXPECT_EQ(log[log.size() - 2], "html \"\" ");
  EXPECT_EQ(log.back(), "stop");
  EXPECT_EQ(URLCache::shared().removals(), removalsBefore + 1);

  // Cleared so the reopening's automatic load is the only entry left.
  engines_.clearLog();
  ASSERT_TRUE(host().press("Web"));
  host().wait(0.5);
  ASSERT_NE(web(), nullptr);
  EXPECT_EQ(web()->webAddressTextField()->text(), "http://127.0.0.1:8000/b.html");
  EXPECT_FALSE(web()->reloadButton()->isHidden());
  EXPECT_EQ(engines_.log(), (FakeWebEngine::Log{"load http://127.0.0.1:8000/b.html"}));
}

TEST(WebViewController, TypedAddressesGetHttpInFrontUnlessTheyHaveAScheme) {
  const std::pair<const char*, const char*> cases[] = {
      {"127.0.0.1:8000/a.html", "http://127.0.0.1:8000/a.html"},
      {"example.org", "http://example.org"},
      {"http://example.org", "http://example.org"},
      {"https://example.org/x", "https://example.org/x"},
      {"HTTPS://EXAMPLE.ORG/", "HTTPS://EXAMPLE.ORG/"},  // kept as typed, capitals and all
      {"Http://example.org", "Http://example.org"},
      {"ftp://example.org", "http://ftp://example.org"},
      {"https:/example.org", "http://https:/example.org"},
  };
  for (const auto& [typed, loaded] : cases) EXPECT_EQ(WebViewController::addressForTypedText(typed), loaded) << typed;
}

TEST_F(WebCaptureTest, EmptyAddressesAskForOne) {
  openWebScreen();
  ASSERT_TRUE(host().press("Address"));
  ASSERT_TRUE(host().key("return"));
  host().wait(0.5);
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->alertTitle(), "Alert");
  EXPECT_EQ(alert()->message(), "Please type URL");
  EXPECT_EQ(alert()->actionTitles(), (std::vector<std::string>{"OK"}));
  EXPECT_TRUE(engines_.log().empty());
  ASSERT_TRUE(host().press("OK"));
  host().wait(0.5);

  // Called directly rather than pressed, since the reload button is hidden while no address is
  // stored; its empty-field message differs from the Return one.
  web()->reloadPage(*web()->reloadButton());
  host().wait(0.5);
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->message(), "Please type any URL");
  EXPECT_TRUE(engines_.log().empty());
}

TEST_F(WebCaptureTest, FailedLoadsEndInTheirMessageAndACancelledOneInSilence) {
  struct Case {
    WebLoadError::Code code;
    bool provisional;
    const char* message;  // null: no alert
  };
  // Four codes map to fixed messages; `other` shows the engine's own text; a cancelled load,
  // before or after the page, shows no alert.
  const Case cases[] = {
      {WebLoadError::notConnectedToInternet, true, "Cannot connect to the internet. Service may not be available."},
      {WebLoadError::cannotConnectToHost, true, "Cannot connect to specified host. Server may be down."},
      {WebLoadError::cannotFindHost, true, "Cannot find specified host. Retype URL."},
      {WebLoadError::badAddress, true, "Invalid URL. Retype URL."},
      {WebLoadError::other, false, "what the engine said"},
      {WebLoadError::cancelled, false, nullptr},
      {WebLoadError::cancelled, true, nullptr},
  };
  openWebScreen();
  typeAddress("127.0.0.1:8000/a.html");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.code)) + (c.provisional ? " before the page" : " after"));
    engine().start("http://127.0.0.1:8000/a.html");
    host().wait(0.1);
    engine().fail(c.code, c.provisional);
    host().wait(0.5);
    // With an alert on top the web screen is its presenter; without one the screen itself is on
    // top.
    WebViewController* screen = c.message ? dynamic_cast<WebViewController*>(top()->presentingViewController()) : web();
    ASSERT_NE(screen, nullptr);
    // Every failure, silent or not, ends the loading state.
    expectIdle(*screen);
    if (!c.message) {
      EXPECT_EQ(alert(), nullptr);
      continue;
    }
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->alertTitle(), "Alert");
    EXPECT_EQ(alert()->message(), c.message);
    ASSERT_TRUE(host().press("OK"));
    host().wait(0.5);
  }
  // No case here finished a load, so nothing was stored.
  EXPECT_EQ(storedAddress(), "") << "only a finished load is remembered";
}

TEST_F(WebCaptureTest, ReloadButtonStopsALoadSilentlyThenReloads) {
  openWebScreen();
  typeAddress("127.0.0.1:8000/slow.html");
  engine().start("http://127.0.0.1:8000/slow.html");
  host().wait(0.1);
  // Stopping logs "stop" and goes idle at once, before the engine reports anything back.
  ASSERT_TRUE(host().press("Stop Loading"));
  EXPECT_EQ(engines_.log().back(), "stop");
  EXPECT_EQ(web()->reloadButton()->tag(), WebViewController::kIdleTag);
  EXPECT_FALSE(Application::shared().isNetworkActivityIndicatorVisible());
  // The engine reports the stopped load as cancelled: no alert.
  engine().fail(WebLoadError::cancelled, false);
  host().wait(0.5);
  EXPECT_EQ(alert(), nullptr);
  expectIdle(*web());

  ASSERT_TRUE(host().press("Reload"));
  // An idle press reloads the current page ("reload") instead of loading the typed address, and
  // shows loading at once.
  EXPECT_EQ(engines_.log().back(), "reload");
  EXPECT_EQ(web()->reloadButton()->tag(), WebViewController::kLoadingTag);
}

TEST_F(WebCaptureTest, DeletingHidesTheReloadButtonAndTypingShowsIt) {
  openWebScreen();
  typeAddress("127.0.0.1:8000/a.html");
  engine().finish("http://127.0.0.1:8000/a.html");
  host().wait(0.1);
  Button* reload = web()->reloadButton();
  TextField* field = web()->webAddressTextField();
  EXPECT_FALSE(reload->isHidden());
  // The reload button sits inside the address field while it is not being edited.
  EXPECT_EQ(reload->superview(), field);

  ASSERT_TRUE(host().press("Address"));
  EXPECT_EQ(reload->superview(), nullptr) << "while editing the field shows its clear button instead";
  ASSERT_TRUE(host().key("backspace"));
  // Deleting hides the button and typing shows it again; on leaving the field the last edit
  // decides its visibility.
  EXPECT_TRUE(reload->isHidden());
  ASSERT_TRUE(host().type("l"));
  EXPECT_FALSE(reload->isHidden());
  ASSERT_TRUE(host().key("backspace"));
  ASSERT_TRUE(host().key("escape"));
  EXPECT_EQ(reload->superview(), field);
  EXPECT_TRUE(reload->isHidden()) << "the last edit was a deletion";

  // The clear button empties the field and hides the reload button too.
  ASSERT_TRUE(host().press("Address"));
  ASSERT_TRUE(host().type("x"));
  // The field's clear button path, checked separately from backspace.
  field->clearText();
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(reload->isHidden());
}

TEST_F(WebCaptureTest, BackAndForwardFollowTheHistory) {
  openWebScreen();
  EXPECT_FALSE(web()->previousItem()->isEnabled());
  EXPECT_FALSE(web()->nextItem()->isEnabled());
  typeAddress("127.0.0.1:8000/a.html");
  // The two flags after the address are what the engine reports for going back and forward, as the
  // enabled items show.
  engine().finish("http://127.0.0.1:8000/b.html", true, false);
  host().wait(0.1);
  EXPECT_TRUE(web()->previousItem()->isEnabled());
  EXPECT_FALSE(web()->nextItem()->isEnabled());
  ASSERT_TRUE(host().press("Back"));
  EXPECT_EQ(engines_.log().back(), "back");
  // The items change only when the engine reports the finished navigation, not when Back is
  // pressed.
  engine().finish("http://127.0.0.1:8000/a.html", false, true);
  host().wait(0.1);
  EXPECT_FALSE(web()->previousItem()->isEnabled());
  EXPECT_TRUE(web()->nextItem()->isEnabled());
  ASSERT_TRUE(host().press("Forward"));
  EXPECT_EQ(engines_.log().back(), "forward");
}

TEST_F(WebCaptureTest, CaptureOpensThePictureInTheEditorAndAFailedOneDoesNothing) {
  openWebScreen();
  typeAddress("127.0.0.1:8000/blocks.html");
  engine().finish("http://127.0.0.1:8000/blocks.html");
  host().wait(0.1);

  ASSERT_TRUE(host().press("Capture"));
  // A failed snapshot leaves the screen open and shows no alert.
  engine().answerSnapshot(Error{"the page went away"});
  host().wait(1);
  EXPECT_NE(web(), nullptr) << "a failed snapshot leaves the screen as it was";
  EXPECT_EQ(alert(), nullptr);

  ASSERT_TRUE(host().press("Capture"));
  ImageContext page({375, 559}, 2);
  page.context().setFillColor(Color(1, 0, 0, 1));
  page.context().fillRect({0, 0, 375, 559});
  // 375 × 559 points at scale 2; the editor must keep both size and scale, and the red fill
  // exactly.
  engine().answerSnapshot(page.takeImage());
  host().wait(1);
  auto* nav = dynamic_cast<NavigationController*>(top());
  auto* editor = nav ? dynamic_cast<EditorViewController*>(nav->topViewController()) : nullptr;
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->originalImage().size(), (Size{375, 559}));
  EXPECT_EQ(editor->originalImage().scale(), 2);
  EXPECT_TRUE(test::pixelNear(test::shownPixelAt(editor->originalImage(), 10, 10), {255, 0, 0, 255}, 0));
}

TEST_F(WebCaptureTest, LayoutLeavesThePageTheMiddleOfTheScreen) {
  for (const char* device : {"phone", "phone-notched", "ipad"}) {
    SCOPED_TRACE(device);
    openWebScreen(device);
    const Rect screen = Device::current().screenBounds();
    const EdgeInsets safe = Device::current().safeAreaInsets();
    const Rect field = web()->webAddressTextField()->frame();
    const Rect page = web()->webView()->frame();
    const Rect bar = web()->toolbar()->frame();
    // On devices without a top safe inset the field still stays 20 points down, below the status
    // bar.
    EXPECT_GE(field.minY(), std::max(20.0, safe.top)) << "below the status bar";
    EXPECT_LE(field.maxY(), page.minY());
    EXPECT_EQ(page.width(), screen.width());
    // The page fills the full width between the field and the toolbar, the toolbar resting on the
    // bottom safe inset.
    EXPECT_EQ(page.maxY(), bar.minY());
    EXPECT_EQ(bar.maxY(), screen.height() - safe.bottom);
    EXPECT_EQ(web()->loadingIndicator()->center(), page.center());
    for (const char* label : {"Address", "Back", "Forward", "Capture", "Cancel"})
      EXPECT_NE(host().findByLabel(label), nullptr) << label;
  }
}

}  // namespace
}  // namespace lv
