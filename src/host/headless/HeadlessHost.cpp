/*
 * Drives a hosted app with no real screen. The constructor installs a virtual run loop, the phone
 * profile and a temporary cache folder, and the setters point process-wide services at folders and
 * answers before launch() builds the app from the factory. Each input method hands touches,
 * pointer moves or keys to the window and then settles the loop so due work runs. wait() is the
 * only way virtual time moves: it steps the clock frame by frame with display passes. press() and
 * tool() find a view, scroll it into sight and check by hit testing that a tap would reach it
 * before tapping.
 */
#include "host/headless/HeadlessHost.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "host/common/AppShutdown.h"
#include "host/common/KeyShortcuts.h"
#include "host/common/ScreenRenderer.h"
#include "platform/graphics/ImageContext.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/PreferencesStore.h"
#include "platform/runtime/RunLoop.h"
#include "platform/runtime/VirtualRunLoop.h"
#include "platform/services/LibraryCache.h"
#include "platform/services/PhotoAssetLibrary.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/services/PhotoLibraryAuthorization.h"
#include "platform/services/ShareSheetActivities.h"
#include "platform/services/ShareTargets.h"
#include "platform/services/WebView.h"
#include "platform/ui/Control.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace lv {

namespace {

// True only when neither the view nor any view that holds it is hidden or has an alpha below 0.01,
// so a view at alpha 0.005 counts as not shown.
bool isVisibleInWindow(const View* v) {
  for (const View* p = v; p; p = p->superview())
    if (p->isHidden() || p->alpha() < 0.01) return false;
  return true;
}

// Depth-first search for the topmost view labelled `label`. A hidden or nearly transparent view
// ends the search of its whole subtree, so nothing under it can be found.
View* findIn(View* v, const std::string& label) {
  if (v->isHidden() || v->alpha() < 0.01) return nullptr;
  // Later subviews lie on top: search them first so the topmost match wins.
  const auto& subs = v->subviews();
  for (auto it = subs.rbegin(); it != subs.rend(); ++it)
    if (View* found = findIn(it->get(), label)) return found;
  // Views with no accessibility label are skipped, whatever `label` is.
  if (!v->accessibilityLabel().empty() && v->accessibilityLabel() == label) return v;
  return nullptr;
}

// A view as messages name it: kind, label, tag and frame in screen points.
std::string describe(const View& v) {
  std::ostringstream os;
  os << v.kindName();
  if (!v.accessibilityLabel().empty()) os << " \"" << v.accessibilityLabel() << "\"";
  if (v.tag() != 0) os << " tag=" << v.tag();
  // The bounds are converted with nullptr as the target, which gives the screen points that the
  // existing note names and that a script's tap uses.
  os << " at " << v.convertRectToView(v.bounds(), nullptr);
  return os.str();
}

// Scrolls each scroll view that holds `v`, the innermost first, just far enough
// that `v` shows whole (its top left corner when it is larger than the scroll
// view). Scroll views a user cannot scroll stay as they are.
void scrollIntoSight(View& v) {
  for (View* holder = v.superview(); holder; holder = holder->superview()) {
    auto* scroll = dynamic_cast<ScrollView*>(holder);
    // A holder that is not a scroll view, or cannot scroll, is passed over, but the walk still
    // goes on outward to the holders around it.
    if (!scroll || !scroll->isScrollEnabled()) continue;
    const Rect r = v.convertRectToView(v.bounds(), scroll);
    const Size shown = scroll->bounds().size;
    Point offset = scroll->contentOffset();
    // On each axis the offset is first pushed so that the far edge shows, then pulled back so that
    // the near edge shows, and the second step wins. E.g. shown height 100, offset 0: a view
    // spanning y 150 to 200 gives offset 100; a view spanning 150 to 400 gives 300 and then 150,
    // its top.
    if (r.maxX() > offset.x + shown.width) offset.x = r.maxX() - shown.width;
    if (r.minX() < offset.x) offset.x = r.minX();
    if (r.maxY() > offset.y + shown.height) offset.y = r.maxY() - shown.height;
    if (r.minY() < offset.y) offset.y = r.minY();
    // The offset is set only when it changed, so a view that already shows causes no scroll.
    if (offset != scroll->contentOffset()) scroll->setContentOffset(offset);
  }
}

// Writes one line per view, indented two spaces a level, with its frame in `root`'s coordinates. A
// hidden view still gets its line, marked hidden, but its subviews are left out. Nearly
// transparent views are listed like any other.
void dumpView(const View* v, const View* root, int depth, std::ostringstream& os) {
  const Rect f = v->convertRectToView(v->bounds(), root);
  os << std::string(static_cast<size_t>(depth) * 2, ' ') << v->kindName() << " frame=" << f;
  if (v->tag() != 0) os << " tag=" << v->tag();
  if (!v->accessibilityLabel().empty()) os << " label=\"" << v->accessibilityLabel() << "\"";
  // What a label shows (titles, alert texts), so a script's output can be checked for it.
  if (const auto* label = dynamic_cast<const Label*>(v); label && !label->text().empty())
    os << " text=\"" << label->text() << "\"";
  if (v->isHidden()) os << " hidden";
  os << "\n";
  if (v->isHidden()) return;
  for (const auto& sub : v->subviews()) dumpView(sub.get(), root, depth + 1, os);
}

}  // namespace

// Also starts with no camera and with photo access authorised, and points the library cache at a
// fresh temporary folder. When mkdtemp fails, temporaryCache_ stays empty and the cache folder is
// left as it was.
HeadlessHost::HeadlessHost(AppFactory factory) : factory_(std::move(factory)) {
  RunLoop::install(std::make_unique<VirtualRunLoop>());
  if (auto phone = DeviceProfile::named("phone")) Device::setCurrent(*phone);
  CameraSources::setCurrent(CameraSource::None);
  PhotoLibraryAuthorization::setDefaultStatus(PhotoAuthorizationStatus::Authorized);
  // mkdtemp fills in the trailing XXXXXX in place, so `pattern` names the folder it made once it
  // succeeds.
  std::string pattern = (std::filesystem::temp_directory_path() / "lorvane-cache-XXXXXX").string();
  if (::mkdtemp(pattern.data())) {
    temporaryCache_ = pattern;
    LibraryCache::setFolder(temporaryCache_);
  }
}

// Takes the app down first. It then removes only what this host installed: the chooser hook, when
// an answer was ever queued, and the temporary folder, when one was made. Errors from the removal
// are swallowed through ec.
HeadlessHost::~HeadlessHost() {
  AppShutdown::takeDown(app_);
  if (chooserAnswers_) SaveToFilesActivity::setFileChooser({});
  if (!temporaryCache_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(temporaryCache_, ec);
    LibraryCache::setFolder({});
  }
}

// Only the first call installs the hook; later calls just queue their answer. The hook holds its
// own shared pointer to the queue. Each save request takes the oldest answer, or no file when the
// queue has run dry.
void HeadlessHost::answerFileChooser(std::optional<std::filesystem::path> file) {
  if (!chooserAnswers_) {
    chooserAnswers_ = std::make_shared<std::deque<std::optional<std::filesystem::path>>>();
    SaveToFilesActivity::setFileChooser([answers = chooserAnswers_](const std::string&, auto chosen) {
      std::optional<std::filesystem::path> answer;
      if (!answers->empty()) {
        answer = answers->front();
        answers->pop_front();
      }
      // The desktop's chooser answers from the main loop, after the key.
      RunLoop::main().async([chosen = std::move(chosen), answer] { chosen(answer); });
    });
  }
  // Answers are used in the order they were given: first queued, first used.
  chooserAnswers_->push_back(std::move(file));
}

void HeadlessHost::setCacheFolder(const std::filesystem::path& folder) { LibraryCache::setFolder(folder); }

// The word is checked now so that a script fails at this line. It is kept as text and applied only
// in launch().
Status HeadlessHost::setPhotosAccess(const std::string& answer) {
  if (!PhotoLibraryAuthorization::parse(answer))
    return Error{"expected ask, granted, denied or restricted, got \"" + answer + "\""};
  photosAccess_ = answer;
  return ok();
}

// For an unknown name, the error lists every profile name from DeviceProfile::names(), separated
// by commas.
Status HeadlessHost::setDevice(const std::string& name) {
  auto profile = DeviceProfile::named(name);
  if (!profile) {
    std::string known;
    for (const std::string& n : DeviceProfile::names()) known += (known.empty() ? "" : ", ") + n;
    return Error{"unknown device \"" + name + "\" (known: " + known + ")"};
  }
  Device::setCurrent(*profile);
  return ok();
}

void HeadlessHost::setPreferencesFolder(const std::filesystem::path& folder) { PreferencesStore::setDirectory(folder); }
void HeadlessHost::setPhotoLibraryFolder(const std::filesystem::path& folder) { PhotoLibrary::setFolder(folder); }
void HeadlessHost::setShareFolder(const std::filesystem::path& folder) { ShareTargets::setFilesFolder(folder); }
void HeadlessHost::setCameraSource(CameraSource source) { CameraSources::setCurrent(source); }

// A second launch is refused while an app exists. After the app's own launch, settle() runs the
// work it queued for now, before this returns.
Status HeadlessHost::launch() {
  if (app_) return Error{"the app is already running"};
  // The answer lives beside the preferences, whose folder is known by now.
  if (photosAccess_) PhotoLibraryAuthorization::setStatus(*PhotoLibraryAuthorization::parse(*photosAccess_));
  app_ = factory_();
  // The factory may return no app; app_ then stays null and the host still counts as not launched.
  if (!app_) return Error{"there is no app to launch"};
  app_->launch();
  settle();
  return ok();
}

// Null before launch, and whenever the app has no window.
Window* HeadlessHost::window() const { return app_ ? app_->window().get() : nullptr; }

// Runs only what is due at the current virtual time. Moving the clock is left to
// advanceWithDisplay.
void HeadlessHost::settle() { RunLoop::main().runDue(); }

// The raw touch calls settle at once, so a handler's queued work runs before the next input, but
// they let no time pass. Without a window, they only settle.
void HeadlessHost::touchDown(int id, Point p) {
  if (Window* w = window()) w->touchDown(id, p);
  settle();
}

void HeadlessHost::touchMove(int id, Point p) {
  if (Window* w = window()) w->touchMove(id, p);
  settle();
}

void HeadlessHost::touchUp(int id) {
  if (Window* w = window()) w->touchUp(id);
  settle();
}

// The scroller is handed the virtual clock's time, so successive turns are timed in virtual
// seconds.
bool HeadlessHost::wheel(Point p, double dx, double dy) {
  Window* w = window();
  const bool scrolled = w && wheelScroller_.scroll(*w, p, dx, dy, RunLoop::main().now());
  settle();
  return scrolled;
}

void HeadlessHost::hover(Point p) {
  if (Window* w = window()) w->pointerMoved(p);
  settle();
}

void HeadlessHost::pointerLeft() {
  if (Window* w = window()) w->pointerLeft();
  settle();
}

// Finger 1 goes down, 0.05 s of virtual time passes through wait(), with its display passes and
// drained background work, and then the finger lifts.
void HeadlessHost::tap(Point p) {
  touchDown(1, p);
  wait(0.05);
  touchUp(1);
}

// The second tap starts 0.1 s after the first ends, so it goes down 0.15 s after the first one
// did.
void HeadlessHost::doubleTap(Point p) {
  tap(p);
  wait(0.1);
  tap(p);
}

// A steps value below 1 becomes 1. Move i lands at fraction i/steps of the way, one kStepSeconds
// after the last. E.g. 2 steps from (0, 0) to (10, 0) move to (5, 0) and then (10, 0), and the
// finger lifts a step later, so the drag lasts (steps + 1) / 60 s.
void HeadlessHost::drag(Point from, Point to, int steps) {
  steps = std::max(1, steps);
  touchDown(1, from);
  for (int i = 1; i <= steps; ++i) {
    wait(kStepSeconds);
    const double t = static_cast<double>(i) / steps;
    touchMove(1, from + (to - from) * t);
  }
  wait(kStepSeconds);
  touchUp(1);
}

// Both fingers go in a single sendTouches call each time, so the window sees them change together.
// Without a window, nothing happens and no time passes. E.g. from 100 to 200 apart in 2 steps
// about (50, 50): x 0 and 100, then −25 and 125, then −50 and 150.
void HeadlessHost::pinch(Point center, double fromDistance, double toDistance, int steps) {
  steps = std::max(1, steps);
  Window* w = window();
  if (!w) return;
  auto fingers = [&](double d) {
    return std::pair{Point{center.x - d / 2, center.y}, Point{center.x + d / 2, center.y}};
  };
  auto [a0, b0] = fingers(fromDistance);
  w->sendTouches({{1, TouchPhase::Began, a0}, {2, TouchPhase::Began, b0}});
  settle();
  for (int i = 1; i <= steps; ++i) {
    wait(kStepSeconds);
    const double d = fromDistance + (toDistance - fromDistance) * i / steps;
    auto [a, b] = fingers(d);
    w->sendTouches({{1, TouchPhase::Moved, a}, {2, TouchPhase::Moved, b}});
    settle();
  }
  wait(kStepSeconds);
  w->sendTouches({{1, TouchPhase::Ended, {}}, {2, TouchPhase::Ended, {}}});
  settle();
}

View* HeadlessHost::findByLabel(const std::string& label) const {
  Window* w = window();
  return w ? findIn(w, label) : nullptr;
}

// The quoted label becomes the name that pressView uses in its messages.
Status HeadlessHost::press(const std::string& label) {
  View* v = findByLabel(label);
  if (!v || !isVisibleInWindow(v))
    return Error{"no visible button, item, row or text field labelled \"" + label + "\""};
  return pressView(*v, "\"" + label + "\"");
}

// An error from toolButton, such as an unknown tool, is passed on unchanged.
Status HeadlessHost::tool(const std::string& name) {
  if (!app_) return Error{"the app has not been launched"};
  auto button = app_->toolButton(name);
  if (!button) return button.error();
  return pressView(**button, "the tool bar button \"" + name + "\"");
}

Status HeadlessHost::pressView(View& v, const std::string& name) {
  Window* w = window();
  // A view that is off the screen, or in another window, fails before any scrolling happens.
  if (!w || v.window() != w) return Error{name + " is not on the screen"};
  // Settles after scrolling so that the work the scroll queued runs before the view's place is
  // measured.
  scrollIntoSight(v);
  settle();
  const std::string cannot = name + " cannot be tapped: ";

  // A touch reaches only the part of the view that lies inside every view that
  // holds it; its middle is where the finger goes.
  Rect reachable = v.convertRectToView(v.bounds(), nullptr);
  // Clipping goes outward through every holder up to the window. E.g. a row 100 points wide at x
  // 300, in a scroll view showing x 0 to 320, keeps x 300 to 320, and the finger goes to x 310.
  for (const View* holder = v.superview(); holder; holder = holder->superview()) {
    reachable = reachable.intersection(holder->convertRectToView(holder->bounds(), nullptr));
    if (reachable.isEmpty()) return Error{cannot + "it lies outside " + describe(*holder)};
  }
  const Point p = reachable.center();
  std::ostringstream at;
  at << p;

  // The keyboard is checked before hit testing, so the message names the keyboard and not the view
  // behind the tap.
  if (Keyboard::shared().isVisible() && Keyboard::shared().keysFrame().contains(p))
    return Error{cannot + "the on-screen keyboard covers it at " + at.str()};
  // The touch goes to the view or into it; a view that takes no touches itself
  // (a label on a row) passes it to the view that holds it.
  View* hit = w->hitTest(p, nullptr);
  // The tap counts when the hit view is `v` or lies inside it, or when `v` takes no touches itself
  // and the hit view holds it.
  const bool reaches =
      hit && (hit->isDescendantOfView(&v) || (!v.isUserInteractionEnabled() && v.isDescendantOfView(hit)));
  // A failure is explained by the first cause that applies, in this order: a disabled control, `v`
  // or a holder still animating, nothing hit, a holder that would take the touch, then whatever
  // covers the point.
  if (!reaches) {
    if (auto* control = dynamic_cast<Control*>(&v); control && !control->isEnabled())
      return Error{cannot + "it is disabled"};
    for (const View* moving = &v; moving; moving = moving->superview())
      if (moving->hasRunningAnimations()) return Error{cannot + "it is still moving"};
    if (!hit) return Error{cannot + "nothing takes a touch at " + at.str()};
    if (v.isDescendantOfView(hit)) return Error{cannot + "it takes no touches; " + describe(*hit) + " would get it"};
    return Error{cannot + describe(*hit) + " covers it at " + at.str()};
  }

  // The tap may take the view away (a bar item replaced by another): ask what it
  // is before, and only compare its address after.
  const bool isField = dynamic_cast<KeyInput*>(&v) != nullptr;
  const View* const pressed = &v;
  tap(p);
  // `pressed` is only compared as an address after the tap and is never used to reach the view.
  if (isField && w->firstResponder() != pressed) return Error{name + " did not take the keyboard"};
  return ok();
}

// Hides any tooltip and then inserts the whole text in one call. Only a KeyInput that is first
// responder can take it.
Status HeadlessHost::type(const std::string& text) {
  Window* w = window();
  auto* input = w ? dynamic_cast<KeyInput*>(w->firstResponder()) : nullptr;
  if (!input) return Error{"no text field has the keyboard"};
  w->hideTooltip();
  input->insertText(text);
  settle();
  return ok();
}

Status HeadlessHost::key(const std::string& name) {
  Window* w = window();
  // The editor's keys with no button, and Ctrl+Z, act as in the window.
  static const std::map<std::string, EditorKey> editorKeys = {{"ctrl+c", EditorKey::Copy},
                                                              {"ctrl+s", EditorKey::Save},
                                                              {"ctrl+shift+s", EditorKey::SaveAs},
                                                              {"ctrl+shift+z", EditorKey::Redo},
                                                              {"ctrl+y", EditorKey::Redo}};
  // ctrl+z is not in the map: it takes the general shortcut path, which is handed this host's tap
  // for any point it has to tap.
  if (auto found = editorKeys.find(name); found != editorKeys.end() || name == "ctrl+z") {
    if (!w || !app_) return Error{"the app has not been launched"};
    w->hideTooltip();
    const bool acted = found != editorKeys.end()
                           ? KeyShortcuts::performEditorKey(*w, *app_, found->second)
                           : KeyShortcuts::perform(*w, KeyShortcut::Undo, [this](Point p) { tap(p); });
    // A shortcut with nothing to act on is an error, and no settle follows it.
    if (!acted) return Error{name + " has nothing to act on now"};
    settle();
    return ok();
  }
  // Every other name needs a focused text field. Without one, that is the error reported, even for
  // a name that is not a key at all.
  auto* input = w ? dynamic_cast<KeyInput*>(w->firstResponder()) : nullptr;
  if (!input) return Error{"no text field has the keyboard"};
  w->hideTooltip();
  if (name == "return")
    input->returnKey();
  else if (name == "backspace")
    input->deleteBackward();
  else if (name == "escape")
    input->escapeKey();
  else
    return Error{
        "unknown key \"" + name +
        "\" (expected return, backspace, escape, ctrl+z, ctrl+shift+z, ctrl+y, ctrl+c, ctrl+s or ctrl+shift+s)"};
  settle();
  return ok();
}

Status HeadlessHost::ctrlWheel(Point p, double steps) {
  Window* w = window();
  // std::to_string prints six decimals, so the message reads like (10.000000, 20.000000).
  if (!w || !PictureZoom::wheel(*w, p, steps))
    return Error{"nothing zooms at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"};
  settle();
  return ok();
}

Status HeadlessHost::zoomKey(ZoomKey key) {
  Window* w = window();
  if (!w || !PictureZoom::key(*w, key)) return Error{"nothing on the screen zooms"};
  settle();
  return ok();
}

// Order matters: engine answers, background work and library changes all come in before the clock
// moves. The second drain lets work that timers started during the wait finish as well.
void HeadlessHost::wait(double seconds) {
  // Background work (saving a picture) takes no virtual time: what was started
  // before or during the wait has finished and reported when the wait ends.
  // Neither do the web engines' answers, within a limit of real time.
  WebView::runEngines(WebView::Awaiting::answers, kEngineAnswerSeconds, [this] { settle(); });
  BackgroundQueue::global().waitUntilIdle();
  // Changes to the photo library made before the wait reach the app during it.
  PhotoAssetLibrary::shared().checkForChangesNow();
  // A wait of 0 still drains the queues and settles, but runs no display pass.
  if (seconds > 0) advanceWithDisplay(RunLoop::main().now() + seconds);
  BackgroundQueue::global().waitUntilIdle();
  settle();
}

void HeadlessHost::advanceWithDisplay(double end) {
  RunLoop& loop = RunLoop::main();
  // Frame times are counted, not summed, so many short waits keep one pass per
  // 1/60 s; a tolerance keeps a wait that ends on a frame time from missing it.
  constexpr double kTolerance = 1e-9;
  const auto frameTime = [](int64_t frame) { return static_cast<double>(frame) / kDisplayRate; };
  // When the clock has passed the next frame (time moved with no display passes), the count jumps
  // to the first frame after now. E.g. at now 0.5, floor(30) + 1 = 31, at time 31/60.
  if (frameTime(nextFrame_) < loop.now() - kTolerance)
    nextFrame_ = static_cast<int64_t>(std::floor(loop.now() * kDisplayRate + kTolerance)) + 1;
  // E.g. from time 0 to end 0.05, frames 1, 2 and 3 each get a settle and a display pass. The
  // tolerance keeps frame 3 although 3/60 may round just above 0.05.
  while (frameTime(nextFrame_) <= end + kTolerance) {
    const double step = frameTime(nextFrame_) - loop.now();
    // The step is zero or below only when the clock already sits on the frame time within the
    // tolerance; the clock is then left alone.
    if (step > 0) loop.advance(step);
    settle();
    display();
    ++nextFrame_;
  }
  // Whatever time lies after the last frame passes with no display pass.
  if (end > loop.now()) loop.advance(end - loop.now());
}

void HeadlessHost::display() {
  Window* w = window();
  // Skips the pass while View's display generation matches the one seen at the last pass.
  if (!w || View::displayGeneration() == displayedGeneration_) return;
  w->displayIfNeeded();
  displayedGeneration_ = View::displayGeneration();
}

bool HeadlessHost::waitLoad(double seconds) {
  // Engine work goes on with settles in between, while the virtual clock stands still.
  const bool ended = WebView::runEngines(WebView::Awaiting::pageLoads, seconds, [this] { settle(); });
  settle();
  return ended;
}

// The rotation goes to the current device and takes effect on the next settle.
void HeadlessHost::rotate(bool left) {
  if (left)
    Device::current().rotateLeft();
  else
    Device::current().rotateRight();
  settle();
}

Status HeadlessHost::setWindowSize(Size size, std::optional<double> scale) {
  Device& device = Device::current();
  // The checks run in order: a device whose screen is the window, sides of at least 1 point, then
  // a scale above 0.
  if (!device.screenIsWindow()) return Error{"only the desktop device has a window to size (device desktop)"};
  if (size.width < 1 || size.height < 1) return Error{"a window is at least 1 x 1 points"};
  if (scale && *scale <= 0) return Error{"the scale must be above 0"};
  // The scale is applied before the size. Without a SCALE, the device's present scale stays.
  if (scale) device.setScreenScale(*scale);
  device.setScreenSize(size);
  // Before launch there is nothing to settle, and the size waits for launch.
  if (window()) settle();
  return ok();
}

Image HeadlessHost::screenshot() {
  // Pages are drawn from the engines' pictures of them, taken now.
  WebView::refreshDrawnPages();
  WebView::runEngines(WebView::Awaiting::answers, kEngineAnswerSeconds, [this] { settle(); });
  // Drawn at the current device's screen scale, with the host's own keyboard panel.
  return ScreenRenderer::render(window(), &keyboardPanel_, Device::current().screenScale());
}

std::string HeadlessHost::dumpViews() const {
  std::ostringstream os;
  // The window is its own root, so frames are in window coordinates. Before launch the text is
  // empty.
  if (Window* w = window()) dumpView(w, w, 0, os);
  return os.str();
}

// Comes straight from the standard preferences store, so it is the same before and after launch.
std::string HeadlessHost::dumpPrefs() const { return PreferencesStore::standard().dump(); }

}  // namespace lv
