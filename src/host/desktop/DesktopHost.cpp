#include "host/desktop/DesktopHost.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <future>
#include <iostream>
#include <memory>
#include <optional>

#include "host/common/AppShutdown.h"
#include "host/common/KeyShortcuts.h"
#include "host/common/KeyboardPanel.h"
#include "host/common/LorvaneApp.h"
#include "host/common/ScreenRenderer.h"
#include "host/common/WheelScroller.h"
#include "host/desktop/ClipboardServer.h"
#include "host/desktop/DesktopClipboard.h"
#include "host/desktop/DesktopFileChooser.h"
#include "host/desktop/DesktopScreenshot.h"
#include "host/desktop/DesktopZoomInput.h"
#include "host/desktop/HoverInput.h"
#include "host/desktop/LogoutGuard.h"
#include "host/desktop/PictureOutput.h"
#include "host/desktop/PointerInput.h"
#include "host/desktop/RendererChoice.h"
#include "host/desktop/RunLoopSource.h"
#include "host/desktop/TemporaryPicture.h"
#include "host/desktop/WebOverlay.h"
#include "host/desktop/WindowState.h"
#include "host/desktop/WorkArea.h"
#include "platform/core/Translate.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/backend/CairoHandles.h"
#include "platform/runtime/BackgroundQueue.h"
#include "platform/runtime/Device.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/GLibHandles.h"
#include "platform/runtime/PreferencesStore.h"
#include "platform/runtime/RealRunLoop.h"
#include "platform/runtime/RunLoop.h"
#include "platform/screens/ImagePickerController.h"
#include "platform/services/CachingImageManager.h"
#include "platform/services/CameraSource.h"
#include "platform/services/Clipboard.h"
#include "platform/services/LibraryCache.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/services/PhotoLibraryAuthorization.h"
#include "platform/services/ShareSheetActivities.h"
#include "platform/services/WebView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace lv {

namespace {

bool isPen(GdkEvent* event) {
  GdkDeviceTool* tool = gdk_event_get_device_tool(event);
  if (!tool) return false;
  switch (gdk_device_tool_get_tool_type(tool)) {
    case GDK_DEVICE_TOOL_TYPE_PEN:
    case GDK_DEVICE_TOOL_TYPE_ERASER:
    case GDK_DEVICE_TOOL_TYPE_BRUSH:
    case GDK_DEVICE_TOOL_TYPE_PENCIL:
    case GDK_DEVICE_TOOL_TYPE_AIRBRUSH:
      return true;
    default:
      return false;
  }
}

// One reverse-DNS id for the window, the launcher entry, the store listing and
// the icon (resources/desktop/).
constexpr const char* kApplicationId = "io.lorvane.Lorvane";

}  // namespace

struct DesktopHost::Impl {
  CommandLine commandLine;
  AppFactory factory;
  std::function<void()> started;
  std::function<void()> warmUp;
  std::function<void(const std::filesystem::path&)> earlyDecode;

  RealRunLoop* runLoop = nullptr;
  std::unique_ptr<RunLoopSource> runLoopSource;
  std::unique_ptr<KeyboardPanel> keyboardPanel;
  // Unsaved edits on the desktop device hold off a log-out.
  std::unique_ptr<LogoutGuard> logoutGuard;
  std::unique_ptr<HostedApp> app;
  std::optional<TemporaryPicture> stdinPicture;
  std::optional<TemporaryPicture> pastedPicture;
  // --output: where the picture goes without asking.
  std::optional<PictureOutput> output;
  // The picture went where --output and --copy-on-close send it at close (or
  // that failed and the next close asks as usual).
  bool deliveredAtClose = false;
  bool copiedOnClose = false;
  // A screenshot was asked for and the desktop has not answered yet.
  bool screenshotPending = false;
  // Answers that come back on the main loop (the desktop's screenshot) find
  // this host gone once it is.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  GMainLoopPtr mainLoop;
  GtkWidget* gtkWindow = nullptr;  // owned by GTK's toplevel list until destroyed
  GtkWidget* overlay = nullptr;
  GtkWidget* area = nullptr;
  GObjectPtr<GtkIMContext> im;
  std::unique_ptr<WebOverlay> webOverlay;
  std::unique_ptr<DesktopZoomInput> zoomInput;
  PointerInput pointer{[this](const std::vector<Window::TouchChange>& changes) { sendTouches(changes); }};

  double zoom = 1;
  // Where the screen's top-left corner lies in the drawing area (area pixels):
  // the screen is centred when the window's shape differs from the screen's.
  Point origin;
  // The area's size the window was last sized to for the screen; an area of
  // another size is the user's resizing, which re-fits the zoom.
  Size sizedArea;
  // Remembers a zoom chosen by resizing once the resizing has settled.
  SourceId saveZoomTimer;
  // Where the pointer was last seen over the screen, in screen pixels (area
  // pixels less the origin).
  Point lastPointer;
  WheelScroller wheelScroller;
  std::unique_ptr<HoverInput> hover;
  static constexpr double kMinimumZoom = 0.1;
  // How long the area keeps its size before a zoom chosen by resizing is
  // written (milliseconds): a drag of the window's edge sends many sizes.
  static constexpr guint kResizeSettles = 500;
  // The desktop device: while the window's edge is dragged, the screen is laid
  // out again at most this often (milliseconds), and once more when it settles.
  static constexpr guint kRelayoutInterval = 100;
  SourceId relayoutTimer;
  // The window's size the screen was last laid out at, and the newest one.
  Size laidOutWindow;
  Size newestWindow;
  // Remembers the desktop window's size once the resizing has settled.
  SourceId saveWindowTimer;
  Size shownScreen;
  uint64_t drawnGeneration = ~uint64_t{0};
  uint64_t frames = 0;
  guint tickId = 0;
  bool wasAnimating = false;
  bool imFocused = false;
  bool areaFocused = false;
  bool quitAfterFirstFrame = false;
  // The desktop device's first window size, once chosen.
  std::optional<Size> firstWindowSize;

  Window* window() const { return app ? app->window().get() : nullptr; }

  KeyInput* focusedInput() const {
    Window* w = window();
    return w ? dynamic_cast<KeyInput*>(w->firstResponder()) : nullptr;
  }

  void sendTouches(const std::vector<Window::TouchChange>& changes) {
    if (Window* w = window()) w->sendTouches(changes);
  }

  // Runs what the last event queued for now, then shows what changed, as the
  // headless host settles after each input.
  void settle() {
    runLoop->runDue();
    refresh();
  }

  // Sizes the window to the device's screen at the zoom when the screen's size
  // changed (at start, and when the device turns). The desktop device's screen
  // is the window: it follows the window instead (windowResized).
  void resizeToScreen() {
    const Size screen = Device::current().screenBounds().size;
    if (screen == shownScreen) return;
    shownScreen = screen;
    pointer.setScreenSize(screen);
    if (Device::current().screenIsWindow()) {
      placeScreen();
      return;
    }
    const Size minimum = DesktopHost::windowAreaSize(screen, kMinimumZoom);
    gtk_widget_set_size_request(area, static_cast<int>(minimum.width), static_cast<int>(minimum.height));
    const bool fixedSize = gtk_widget_get_realized(gtkWindow) && (gtk_window_is_maximized(GTK_WINDOW(gtkWindow)) ||
                                                                  gtk_window_is_fullscreen(GTK_WINDOW(gtkWindow)));
    if (fixedSize) {
      // A maximized or full-screen window keeps its size: the turned screen is
      // fitted to it instead (the zoom a user chose stays remembered as it was).
      const Size now(gtk_widget_get_width(area), gtk_widget_get_height(area));
      if (!now.isEmpty()) {
        zoom = DesktopHost::zoomForArea(screen, now);
        pointer.setZoom(zoom);
        sizedArea = now;
        placeScreen();
        return;
      }
    }
    sizedArea = DesktopHost::windowAreaSize(screen, zoom);
    // GTK applies a default size that changed, also to a window that shows.
    gtk_window_set_default_size(GTK_WINDOW(gtkWindow), -1, -1);
    gtk_window_set_default_size(GTK_WINDOW(gtkWindow), static_cast<int>(sizedArea.width),
                                static_cast<int>(sizedArea.height));
    placeScreen();
  }

  // Centres the screen in the drawing area as it is now.
  void placeScreen() {
    const Size areaSize(gtk_widget_get_width(area), gtk_widget_get_height(area));
    origin = DesktopHost::screenOriginInArea(shownScreen, zoom, areaSize);
  }

  // The drawing area got a new size: the user's resizing (or the desktop's
  // tiling) fits the screen to it and remembers the zoom once it settles; the
  // size the window was given for the screen keeps the zoom.
  static void areaResized(GtkDrawingArea*, int width, int height, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    const Size now(width, height);
    if (Device::current().screenIsWindow()) {
      self->windowResized(now);
      return;
    }
    const bool sized =
        std::abs(now.width - self->sizedArea.width) <= 1 && std::abs(now.height - self->sizedArea.height) <= 1;
    if (!sized && !self->shownScreen.isEmpty()) {
      const double fitted = DesktopHost::zoomForArea(self->shownScreen, now);
      if (std::abs(fitted - self->zoom) > 1e-9) {
        self->pointer.cancelAll();
        self->zoom = fitted;
        self->pointer.setZoom(fitted);
        self->scheduleZoomSave();
      }
      self->sizedArea = now;
    }
    self->placeScreen();
    self->refresh();
  }

  // The desktop device: the window got a new size. The screen takes it at once
  // when it has not been laid out in the last 100 ms, else when that time is up;
  // the last size of a drag is always laid out.
  void windowResized(Size now) {
    if (now.isEmpty()) return;
    newestWindow = now;
    if (!relayoutTimer) {
      layOutAtNewestWindow();
      relayoutTimer = SourceId(g_timeout_add(kRelayoutInterval, &Impl::relayoutTick, this));
    }
    placeScreen();
    refresh();
  }

  static gboolean relayoutTick(gpointer data) {
    auto* self = static_cast<Impl*>(data);
    if (self->newestWindow != self->laidOutWindow) {
      self->layOutAtNewestWindow();
      return G_SOURCE_CONTINUE;
    }
    self->relayoutTimer.forget();
    self->saveWindowTimer = SourceId(g_timeout_add(kResizeSettles, &Impl::saveWindowNow, self));
    return G_SOURCE_REMOVE;
  }

  void layOutAtNewestWindow() {
    laidOutWindow = newestWindow;
    // A touch under way belongs to the old layout.
    pointer.cancelAll();
    Device::current().setScreenSize(newestWindow);
    settle();
  }

  static gboolean saveWindowNow(gpointer data) {
    auto* self = static_cast<Impl*>(data);
    self->saveWindowTimer.forget();
    const Size size = Device::current().screenBounds().size;
    if (Status saved = WindowState::saveWindowSize(PreferencesStore::directory(), size); !saved)
      std::cerr << "lorvane: the window's size is not remembered: " << saved.reason() << "\n";
    return G_SOURCE_REMOVE;
  }

  // The monitor's scale is the screen's: pictures are drawn for its pixels.
  void takeMonitorScale() {
    if (!Device::current().screenIsWindow()) return;
    const int factor = std::max(1, gtk_widget_get_scale_factor(area));
    if (factor == Device::current().screenScale()) return;
    Device::current().setScreenScale(factor);
    if (Window* w = window()) w->setNeedsDisplay();
  }

  static void scaleChanged(GtkWidget*, GParamSpec*, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    self->takeMonitorScale();
    gtk_widget_queue_draw(self->area);
  }

  void scheduleZoomSave() { saveZoomTimer = SourceId(g_timeout_add(kResizeSettles, &Impl::saveZoomNow, this)); }

  static gboolean saveZoomNow(gpointer data) {
    auto* self = static_cast<Impl*>(data);
    self->saveZoomTimer.forget();
    if (Status saved = WindowState::saveZoom(PreferencesStore::directory(), self->zoom); !saved)
      std::cerr << "lorvane: the zoom is not remembered: " << saved.reason() << "\n";
    return G_SOURCE_REMOVE;
  }

  void updateInputMethod() {
    KeyInput* input = focusedInput();
    const bool want = input && areaFocused;
    if (want != imFocused) {
      imFocused = want;
      if (want)
        gtk_im_context_focus_in(im.get());
      else
        gtk_im_context_focus_out(im.get());
    }
    if (want) {
      // Input-method pop-ups open next to the field.
      auto* view = dynamic_cast<View*>(input);
      if (view) {
        const Rect r = view->convertRectToView(view->bounds(), nullptr);
        GdkRectangle cursor{static_cast<int>(origin.x + r.minX() * zoom), static_cast<int>(origin.y + r.minY() * zoom),
                            static_cast<int>(r.width() * zoom), static_cast<int>(r.height() * zoom)};
        gtk_im_context_set_cursor_location(im.get(), &cursor);
      }
    }
  }

  // Redraws when the view tree changed or something moves; keeps a frame tick
  // only while animations run, so an idle window costs nothing.
  void refresh() {
    if (!area || !keyboardPanel) return;
    resizeToScreen();
    if (webOverlay) webOverlay->update(window(), zoom, keyboardPanel->frame(), origin);
    updateInputMethod();
    const bool animating = Animation::hasRunningAnimations() || keyboardPanel->isMoving();
    if (View::displayGeneration() != drawnGeneration || animating || wasAnimating) gtk_widget_queue_draw(area);
    wasAnimating = animating;
    if (animating && tickId == 0) tickId = gtk_widget_add_tick_callback(area, &Impl::tick, this, nullptr);
  }

  static gboolean tick(GtkWidget*, GdkFrameClock*, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    self->refresh();
    if (self->wasAnimating) return G_SOURCE_CONTINUE;
    self->tickId = 0;
    return G_SOURCE_REMOVE;
  }

  static void draw(GtkDrawingArea* area, cairo_t* cr, int width, int height, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    // The frame is rendered at the monitor's real pixel density, then laid 1:1
    // onto its pixels: GTK hands us a surface in logical pixels.
    const int factor = std::max(1, gtk_widget_get_scale_factor(GTK_WIDGET(area)));
    const Image frame = ScreenRenderer::render(self->window(), self->keyboardPanel.get(), self->zoom * factor);
    self->drawnGeneration = View::displayGeneration();
    ++self->frames;
    // The start-up benchmark measures the time to the first frame: until the
    // frame being drawn has been painted.
    if (self->frames == 1 && self->quitAfterFirstFrame)
      g_signal_connect(gtk_widget_get_frame_clock(GTK_WIDGET(area)), "after-paint",
                       G_CALLBACK(&Impl::firstFramePainted), self);
    if (!frame) return;
    const Bitmap& bitmap = *frame.bitmap();
    const auto pixels = CairoSurfacePtr::adopt(cairo_image_surface_create_for_data(
        const_cast<uint8_t*>(bitmap.data()),
        bitmap.format() == PixelFormat::Rgb24 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, bitmap.width(),
        bitmap.height(), bitmap.stride()));
    cairo_save(cr);
    cairo_translate(cr, self->origin.x, self->origin.y);
    cairo_scale(cr, 1.0 / factor, 1.0 / factor);
    cairo_set_source_surface(cr, pixels.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
  }

  // ---- Input ----

  Point areaPoint(GdkEvent* event) const {
    double x = 0, y = 0;
    gdk_event_get_position(event, &x, &y);
    return areaPointAt(x, y);
  }

  Point areaPointAt(double x, double y) const {
    // Event positions are in the surface's coordinates; the drawing area lies
    // inside the window's frame.
    GtkNative* native = gtk_widget_get_native(area);
    double nx = 0, ny = 0;
    gtk_native_get_surface_transform(native, &nx, &ny);
    double ax = x - nx, ay = y - ny;
    double outX = ax, outY = ay;
    if (!gtk_widget_translate_coordinates(GTK_WIDGET(native), area, ax, ay, &outX, &outY)) {
      outX = ax;
      outY = ay;
    }
    return {outX - origin.x, outY - origin.y};
  }

  // GDK merges the motion events that queued up while the app was busy (a
  // stroke being committed on a large photo) into the newest one and keeps the
  // merged positions as its history: each of them, oldest first, is a move of
  // its own, so a stroke drawn meanwhile keeps every point the hand passed.
  template <class Move>
  void forEachCoalescedPoint(GdkEvent* event, Move move) const {
    guint count = 0;
    GdkTimeCoord* history = gdk_event_get_history(event, &count);
    const GMemoryPtr owned(history);
    if (!history) return;
    for (guint i = 0; i < count; ++i) {
      const GdkTimeCoord& c = history[i];
      if (!(c.flags & GDK_AXIS_FLAG_X) || !(c.flags & GDK_AXIS_FLAG_Y)) continue;
      move(areaPointAt(c.axes[GDK_AXIS_X], c.axes[GDK_AXIS_Y]));
    }
  }

  static gboolean pointerEvent(GtkEventControllerLegacy*, GdkEvent* event, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    const GdkEventType type = gdk_event_get_event_type(event);
    switch (type) {
      case GDK_BUTTON_PRESS:
      case GDK_BUTTON_RELEASE:
      case GDK_MOTION_NOTIFY: {
        // Touch screens send touch events too; their emulated pointer is ignored.
        if (gdk_event_get_pointer_emulated(event)) return FALSE;
        const Point p = self->areaPoint(event);
        self->lastPointer = p;
        if (type == GDK_BUTTON_PRESS) {
          if (gdk_button_event_get_button(event) != GDK_BUTTON_PRIMARY) return FALSE;
          gtk_widget_grab_focus(self->area);
          const bool alt = (gdk_event_get_modifier_state(event) & GDK_ALT_MASK) != 0;
          self->pointer.buttonPressed(p.x, p.y, alt, isPen(event) ? TouchKind::Stylus : TouchKind::Finger);
        } else if (type == GDK_BUTTON_RELEASE) {
          if (gdk_button_event_get_button(event) != GDK_BUTTON_PRIMARY) return FALSE;
          self->pointer.buttonReleased(p.x, p.y);
        } else {
          if (!self->pointer.isPressed()) return FALSE;
          self->forEachCoalescedPoint(event, [self](Point q) { self->pointer.pointerMoved(q.x, q.y); });
          self->pointer.pointerMoved(p.x, p.y);
        }
        break;
      }
      case GDK_TOUCH_BEGIN:
      case GDK_TOUCH_UPDATE:
      case GDK_TOUCH_END:
      case GDK_TOUCH_CANCEL: {
        const auto sequence = reinterpret_cast<uintptr_t>(gdk_event_get_event_sequence(event));
        const Point p = self->areaPoint(event);
        if (type == GDK_TOUCH_BEGIN) {
          gtk_widget_grab_focus(self->area);
          self->pointer.touchBegan(sequence, p.x, p.y);
        } else if (type == GDK_TOUCH_UPDATE) {
          self->forEachCoalescedPoint(event,
                                      [self, sequence](Point q) { self->pointer.touchMoved(sequence, q.x, q.y); });
          self->pointer.touchMoved(sequence, p.x, p.y);
        } else {
          self->pointer.touchEnded(sequence, type == GDK_TOUCH_CANCEL);
        }
        break;
      }
      case GDK_TOUCHPAD_PINCH: {
        switch (gdk_touchpad_event_get_gesture_phase(event)) {
          case GDK_TOUCHPAD_GESTURE_PHASE_BEGIN: {
            const Point p = self->areaPoint(event);
            self->pointer.pinchBegan(p.x, p.y);
            break;
          }
          case GDK_TOUCHPAD_GESTURE_PHASE_UPDATE:
            self->pointer.pinchChanged(gdk_touchpad_event_get_pinch_scale(event));
            break;
          case GDK_TOUCHPAD_GESTURE_PHASE_END:
            self->pointer.pinchEnded(false);
            break;
          case GDK_TOUCHPAD_GESTURE_PHASE_CANCEL:
            self->pointer.pinchEnded(true);
            break;
        }
        break;
      }
      default:
        return FALSE;
    }
    self->settle();
    return TRUE;
  }

  void rotate(bool left) {
    pointer.cancelAll();
    if (left)
      Device::current().rotateLeft();
    else
      Device::current().rotateRight();
    settle();
  }

  // The mouse wheel scrolls the scroll view under the pointer, as a finger would
  // drag it: a run of wheel steps counts as one drag.
  static gboolean wheelScrolled(GtkEventControllerScroll* controller, double dx, double dy, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    Window* w = self->window();
    if (!w) return FALSE;
    const Point p{self->lastPointer.x / self->zoom, self->lastPointer.y / self->zoom};
    // Shift turns a vertical wheel sideways, as everywhere on the desktop.
    if (gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(controller)) & GDK_SHIFT_MASK)
      std::swap(dx, dy);
    // By the event's own time, so a run of steps stays one drag however late a
    // busy window handles them.
    const guint32 now = gtk_event_controller_get_current_event_time(GTK_EVENT_CONTROLLER(controller));
    if (!self->wheelScroller.scroll(*w, p, dx, dy, now / 1000.0)) return FALSE;
    gtk_widget_queue_draw(self->area);
    return TRUE;
  }

  static gboolean keyPressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType state, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    const bool ctrl = (state & GDK_CONTROL_MASK) != 0;
    if (ctrl && (keyval == GDK_KEY_Left || keyval == GDK_KEY_KP_Left)) {
      self->rotate(true);
      return TRUE;
    }
    if (ctrl && (keyval == GDK_KEY_Right || keyval == GDK_KEY_KP_Right)) {
      self->rotate(false);
      return TRUE;
    }
    const guint lower = gdk_keyval_to_lower(keyval);
    if ((state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_ALT_MASK)) == GDK_CONTROL_MASK &&
        (lower == GDK_KEY_q || lower == GDK_KEY_w)) {
      self->closeWindow();
      return TRUE;
    }
    KeyInput* input = self->focusedInput();
    if (!input) return self->shortcut(keyval, state) ? TRUE : FALSE;
    switch (keyval) {
      case GDK_KEY_Return:
      case GDK_KEY_KP_Enter:
      case GDK_KEY_ISO_Enter:
        input->returnKey();
        break;
      case GDK_KEY_BackSpace:
        input->deleteBackward();
        break;
      case GDK_KEY_Escape:
        input->escapeKey();
        break;
      default:
        return FALSE;
    }
    self->settle();
    return TRUE;
  }

  // A tap at `p` (screen points), for a shortcut that presses a button.
  void tapAt(Point p) {
    Window* w = window();
    if (!w) return;
    constexpr int kShortcutTouch = 0x5c0;  // apart from the pointer's touch ids
    w->sendTouches({{kShortcutTouch, TouchPhase::Began, p}});
    runLoop->runDue();
    w->sendTouches({{kShortcutTouch, TouchPhase::Ended, p}});
  }

  // The keyboard shortcuts (KeyShortcuts) while no text field edits.
  bool shortcut(guint keyval, GdkModifierType state) {
    Window* w = window();
    if (!w) return false;
    const GdkModifierType mods =
        static_cast<GdkModifierType>(state & (GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_ALT_MASK | GDK_SUPER_MASK));
    std::optional<KeyShortcut> which;
    if (mods == GDK_CONTROL_MASK && (keyval == GDK_KEY_o || keyval == GDK_KEY_O)) which = KeyShortcut::OpenPicture;
    if (mods == GDK_CONTROL_MASK && (keyval == GDK_KEY_z || keyval == GDK_KEY_Z)) which = KeyShortcut::Undo;
    if (mods == 0 && (keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter))
      which = KeyShortcut::Apply;
    if (mods == 0 && keyval == GDK_KEY_Escape) which = KeyShortcut::Escape;
    if (mods == 0 && keyval == GDK_KEY_F1) which = KeyShortcut::Help;
    if (mods == GDK_CONTROL_MASK && (keyval == GDK_KEY_v || keyval == GDK_KEY_V)) {
      paste();
      return true;
    }
    if (mods == (GDK_CONTROL_MASK | GDK_SHIFT_MASK) && gdk_keyval_to_lower(keyval) == GDK_KEY_p) {
      if (!KeyShortcuts::homeScreenUncovered(*w)) return false;
      takeScreenshot();
      return true;
    }
    if (const std::optional<EditorKey> editorKey = editorKeyFor(keyval, mods)) {
      const bool acted = KeyShortcuts::performEditorKey(*w, *app, *editorKey);
      if (acted) settle();
      return acted;
    }
    if (!which) return false;
    const bool acted = KeyShortcuts::perform(
        *w, *which, [this](Point p) { tapAt(p); },
        [this] {
          if (Status shown = app->showHelp(); !shown) std::cerr << "lorvane: help: " << shown.reason() << "\n";
        });
    if (acted) settle();
    return acted;
  }

  // Ctrl+C, Ctrl+S, Ctrl+Shift+S, and Ctrl+Shift+Z or Ctrl+Y (redo).
  static std::optional<EditorKey> editorKeyFor(guint keyval, GdkModifierType mods) {
    const guint key = gdk_keyval_to_lower(keyval);
    const GdkModifierType ctrlShift = static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK);
    if (mods == GDK_CONTROL_MASK && key == GDK_KEY_c) return EditorKey::Copy;
    if (mods == GDK_CONTROL_MASK && key == GDK_KEY_s) return EditorKey::Save;
    if (mods == ctrlShift && key == GDK_KEY_s) return EditorKey::SaveAs;
    if ((mods == ctrlShift && key == GDK_KEY_z) || (mods == GDK_CONTROL_MASK && key == GDK_KEY_y))
      return EditorKey::Redo;
    return std::nullopt;
  }

  // Ctrl+V: the clipboard's picture opens as a picture file would.
  void paste() {
    GdkClipboard* clipboard = gdk_display_get_clipboard(gdk_display_get_default());
    DesktopClipboard::readPicture(clipboard, [this](Result<std::vector<uint8_t>> bytes) {
      if (!app) return;
      if (!bytes) {
        std::cerr << "lorvane: paste: " << bytes.reason() << "\n";
        showFailure(substitute(_("There is no picture to paste: %s"), bytes.reason()));
        return;
      }
      auto picture = TemporaryPicture::fromBytes(*bytes);
      if (!picture) {
        std::cerr << "lorvane: paste: " << picture.reason() << "\n";
        showFailure(substitute(_("The pasted picture cannot be opened: %s"), picture.reason()));
        return;
      }
      pastedPicture.reset();
      pastedPicture.emplace(std::move(*picture));
      openPicture(pastedPicture->path(), "the pasted picture");
    });
  }

  // A failure the user must see: the alert over whatever shows (none when an
  // alert shows already), and a redraw.
  void showFailure(const std::string& message) {
    if (!app) return;
    app->showFailure(message);
    settle();
  }

  // The desktop's clipboard and file choosers behind the app's services.
  void plugDesktopServices() {
    Clipboard::general().setBackend(
        std::make_unique<DesktopClipboard>(gdk_display_get_clipboard(gdk_display_get_default())));
    if (output && !output->isStandardOutput())
      // "Save", "Save As" and "Save to Files" write the --output file, asking nothing.
      SaveToFilesActivity::setFileChooser(
          [file = std::filesystem::path(output->target())](const std::string&, auto chosen) { chosen(file); });
    else
      SaveToFilesActivity::setFileChooser([this](const std::string& suggested, auto chosen) {
        DesktopFileChooser::save(GTK_WINDOW(gtkWindow), suggested, std::move(chosen));
      });
    ImagePickerController::setNativeChooser(
        [this](const ImagePickerRequest& request, ImagePickerController::ChooserAnswer answer) {
          DesktopFileChooser::open(GTK_WINDOW(gtkWindow), request.startFolder, std::move(answer));
        });
  }

  void unplugDesktopServices() {
    ImagePickerController::setNativeChooser({});
    SaveToFilesActivity::setFileChooser({});
    Clipboard::general().setBackend(nullptr);
  }

  static void committed(GtkIMContext*, const char* text, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    KeyInput* input = self->focusedInput();
    if (!input || !text || !*text) return;
    input->insertText(text);
    self->settle();
  }

  static void focusChanged(GtkEventControllerFocus*, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    self->areaFocused = gtk_widget_has_focus(self->area);
    self->updateInputMethod();
  }

  static gboolean dropped(GtkDropTarget*, const GValue* value, double, double, gpointer data) {
    auto* self = static_cast<Impl*>(data);
    if (!G_VALUE_HOLDS(value, G_TYPE_FILE)) return FALSE;
    GFile* file = G_FILE(g_value_get_object(value));
    const GCharPtr path(g_file_get_path(file));
    if (!path) {
      const GCharPtr uri(g_file_get_uri(file));
      std::cerr << "lorvane: " << (uri ? uri.get() : "the dropped item")
                << ": only local picture files can be opened\n";
      self->showFailure(_("Only picture files on this computer can be opened."));
      return FALSE;
    }
    return self->openPicture(path.get());
  }

  bool openPicture(const std::filesystem::path& path, const std::string& shownName = {}) {
    const Status status = app->openPictureFile(path);
    if (!status) {
      std::cerr << "lorvane: " << (shownName.empty() ? path.string() : shownName) << ": " << status.reason() << "\n";
      // The home screen shows its own alert for a file it cannot read; this
      // one tells of the rest (another screen covers the home screen).
      showFailure(substitute(_("The picture cannot be opened: %s."), status.reason()));
    }
    settle();
    return static_cast<bool>(status);
  }

  static gboolean closeRequested(GtkWindow*, gpointer data) {
    static_cast<Impl*>(data)->closeWindow();
    return TRUE;  // the host tears the window down itself, after the app
  }

  // The window manager's close, Ctrl+Q and Ctrl+W: the app asks first when the
  // editor holds edits that were neither saved nor shared.
  void closeWindow() {
    // --output and --copy-on-close keep the picture themselves: nothing to ask.
    if (!deliveredAtClose && (output || commandLine.copyOnClose) && app && app->editorPicture()) {
      if (deliverAtClose(true))
        g_main_loop_quit(mainLoop.get());
      else
        settle();
      return;
    }
    const bool now = !app || app->requestClose([this] {
      if (mainLoop) g_main_loop_quit(mainLoop.get());
    });
    if (now)
      g_main_loop_quit(mainLoop.get());
    else
      settle();
  }

  // Sends the editor's picture where --output and --copy-on-close say: the
  // output file when it holds edits not saved there (standard output always),
  // and the clipboard. A failure is said on standard error and, when `inWindow`,
  // in the window's alert; the window then stays, and its next close asks as
  // usual. False when something failed.
  bool deliverAtClose(bool inWindow) {
    deliveredAtClose = true;
    const Image picture = app ? app->editorPicture() : Image();
    if (!picture) return true;
    bool delivered = true;
    auto failed = [&](const std::string& what, const std::string& reason) {
      std::cerr << "lorvane: " << what << ": " << reason << "\n";
      if (inWindow) showFailure("The picture could not be " + what + ": " + reason + ".");
      delivered = false;
    };
    if (output && (output->isStandardOutput() || app->editorHasUnsavedEdits())) {
      if (Status written = output->write(picture); !written)
        failed(output->isStandardOutput() ? std::string("written to standard output") : "saved to " + output->target(),
               written.reason());
    }
    if (commandLine.copyOnClose) {
      if (Status copied = ClipboardServer::handOver(picture); !copied)
        failed("left on the clipboard", copied.reason());
      else
        copiedOnClose = true;
    }
    return delivered;
  }

  // Ctrl+Shift+P and --screenshot: the desktop's screenshot opens in the editor;
  // where the desktop cannot take one, the window's alert says so.
  void takeScreenshot() {
    if (screenshotPending) return;
    screenshotPending = true;
    std::weak_ptr<bool> living = alive;
    DesktopScreenshot::take(GTK_WINDOW(gtkWindow), [this, living](DesktopScreenshot::Outcome outcome) {
      if (living.expired()) return;
      screenshotPending = false;
      if (!app) return;
      if (outcome.cancelled) {
        std::cerr << "lorvane: screenshot: cancelled\n";
        return;
      }
      if (outcome.file.empty()) {
        std::cerr << "lorvane: screenshot: " << outcome.reason << "\n";
        showFailure(DesktopScreenshot::failureMessage(outcome.reason));
        return;
      }
      openPicture(outcome.file, "the screenshot");
    });
  }

  // The first frame has been painted, for the start-up benchmark: says when
  // (the monotonic clock's nanoseconds) and ends the run.
  static void firstFramePainted(GdkFrameClock* clock, gpointer data) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::cout << "first-frame " << static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec << std::endl;
    g_signal_handlers_disconnect_by_func(clock, reinterpret_cast<gpointer>(&Impl::firstFramePainted), data);
    g_main_loop_quit(static_cast<Impl*>(data)->mainLoop.get());
  }

  static gboolean signalled(gpointer data) {
    auto* self = static_cast<Impl*>(data);
    g_main_loop_quit(self->mainLoop.get());
    return G_SOURCE_CONTINUE;
  }

  void buildWindow() {
    gtkWindow = gtk_window_new();
    gtk_window_set_title(GTK_WINDOW(gtkWindow), "Lorvane");
    gtk_window_set_icon_name(GTK_WINDOW(gtkWindow), kApplicationId);
    // The window opens at the device's screen (zoomed) and turns with the
    // device; resizing it re-fits the screen (areaResized).
    gtk_window_set_resizable(GTK_WINDOW(gtkWindow), TRUE);
    g_signal_connect(gtkWindow, "close-request", G_CALLBACK(&Impl::closeRequested), this);

    overlay = gtk_overlay_new();
    area = gtk_drawing_area_new();
    gtk_widget_set_focusable(area, TRUE);
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area), &Impl::draw, this, nullptr);
    g_signal_connect(area, "notify::scale-factor", G_CALLBACK(&Impl::scaleChanged), this);
    g_signal_connect(area, "resize", G_CALLBACK(&Impl::areaResized), this);
    gtk_overlay_set_child(GTK_OVERLAY(overlay), area);
    gtk_window_set_child(GTK_WINDOW(gtkWindow), overlay);

    GtkEventController* legacy = gtk_event_controller_legacy_new();
    g_signal_connect(legacy, "event", G_CALLBACK(&Impl::pointerEvent), this);
    gtk_widget_add_controller(area, legacy);

    im = GObjectPtr<GtkIMContext>::adopt(gtk_im_multicontext_new());
    gtk_im_context_set_client_widget(im.get(), area);
    g_signal_connect(im.get(), "commit", G_CALLBACK(&Impl::committed), this);
    zoomInput = std::make_unique<DesktopZoomInput>(
        area, DesktopZoomInput::Hooks{[this] { return window(); },
                                      [this] {
                                        return Point{lastPointer.x / zoom, lastPointer.y / zoom};
                                      },
                                      [this] { settle(); }});
    GtkEventController* wheel = gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_BOTH_AXES);
    g_signal_connect(wheel, "scroll", G_CALLBACK(&Impl::wheelScrolled), this);
    gtk_widget_add_controller(area, wheel);
    hover = std::make_unique<HoverInput>(
        area, HoverInput::Hooks{[this] { return window(); },
                                [this](double x, double y) { return pointer.toScreen(x - origin.x, y - origin.y); },
                                [this] { settle(); }});
    GtkEventController* keys = gtk_event_controller_key_new();
    gtk_event_controller_key_set_im_context(GTK_EVENT_CONTROLLER_KEY(keys), im.get());
    g_signal_connect(keys, "key-pressed", G_CALLBACK(&Impl::keyPressed), this);
    gtk_widget_add_controller(area, keys);

    GtkEventController* focus = gtk_event_controller_focus_new();
    g_signal_connect(focus, "enter", G_CALLBACK(&Impl::focusChanged), this);
    g_signal_connect(focus, "leave", G_CALLBACK(&Impl::focusChanged), this);
    gtk_widget_add_controller(area, focus);

    GtkDropTarget* drop = gtk_drop_target_new(G_TYPE_FILE, GDK_ACTION_COPY);
    g_signal_connect(drop, "drop", G_CALLBACK(&Impl::dropped), this);
    gtk_widget_add_controller(area, GTK_EVENT_CONTROLLER(drop));

    webOverlay = std::make_unique<WebOverlay>(GTK_OVERLAY(overlay));
    WebView::setEngineFactory(webOverlay->engineFactory());
  }

  // The first monitor's work area, if there is a monitor.
  static std::optional<Size> workArea() {
    GListModel* monitors = gdk_display_get_monitors(gdk_display_get_default());
    if (!monitors || g_list_model_get_n_items(monitors) == 0) return std::nullopt;
    auto monitor = GObjectPtr<GdkMonitor>::adopt(GDK_MONITOR(g_list_model_get_item(monitors, 0)));
    const GdkRectangle area = monitorWorkArea(monitor.get());
    return Size(area.width, area.height);
  }

  // The desktop device's first window: the size remembered, else the work area
  // less a margin (at most 1440 x 900); never below the smallest whole layout.
  static Size chooseWindowSize() {
    return rememberedWindowSize().value_or(
        atLeastMinimum(DesktopHost::firstWindowSize(workArea().value_or(Size(1280, 800)))));
  }

  // The size remembered from the last run, which needs no display to know.
  static std::optional<Size> rememberedWindowSize() {
    const std::optional<Size> size = WindowState::loadWindowSize(PreferencesStore::directory());
    if (!size) return std::nullopt;
    return atLeastMinimum(*size);
  }

  static Size atLeastMinimum(Size size) {
    const Size minimum = DesktopHost::kMinimumWindowSize;
    return {std::max(size.width, minimum.width), std::max(size.height, minimum.height)};
  }

  // The desktop device's screen takes the window's first size, and the picture
  // file to open, if any, starts decoding for it.
  void settleFirstWindowSize(Size size) {
    firstWindowSize = size;
    Device::current().setScreenSize(size);
    if (!earlyDecode) return;
    if (stdinPicture)
      earlyDecode(stdinPicture->path());
    else if (commandLine.file)
      earlyDecode(*commandLine.file);
  }

  // --zoom (remembered for the next start), else the zoom remembered, else the
  // one that fits the monitor's work area. The desktop device is shown 1:1.
  double chooseZoom() const {
    if (Device::current().screenIsWindow()) return 1;
    const std::filesystem::path folder = PreferencesStore::directory();
    if (commandLine.zoom) {
      if (Status saved = WindowState::saveZoom(folder, *commandLine.zoom); !saved)
        std::cerr << "lorvane: the zoom is not remembered: " << saved.reason() << "\n";
      return *commandLine.zoom;
    }
    if (auto remembered = WindowState::loadZoom(folder)) return *remembered;
    const auto area = workArea();
    return area ? fittingZoom(Device::current().screenBounds().size, *area) : 1;
  }

  int run() {
    // Before any thread starts: the choice may set environment variables.
    RendererChoice::apply();
    // The desktop matches the window to its launcher entry by this name.
    g_set_prgname(kApplicationId);
    quitAfterFirstFrame = std::getenv("LORVANE_QUIT_AFTER_FIRST_FRAME") != nullptr;
    const auto profile = DeviceProfile::named(commandLine.device.value_or("desktop"));
    Device::setCurrent(profile ? *profile : DeviceProfile::all().front());
    if (commandLine.prefs) PreferencesStore::setDirectory(*commandLine.prefs);
    // The app's start-up work that needs no window runs on the background queue
    // beside GTK's own start; the app launches once it is done.
    auto warming = std::make_shared<std::promise<void>>();
    const std::future<void> warmedUp = warming->get_future();
    if (!warmUp || !BackgroundQueue::global().async([work = warmUp, warming] {
          work();
          warming->set_value();
        }))
      warming->set_value();
    if (commandLine.output) {
      output.emplace(*commandLine.output);
      if (Status usable = output->check(); !usable) {
        std::cerr << "lorvane: --output " << output->target() << ": " << usable.reason() << "\n";
        return 1;
      }
    }
    if (commandLine.file && *commandLine.file == "-") {
      auto picture = TemporaryPicture::fromDescriptor(STDIN_FILENO);
      if (!picture) {
        std::cerr << "lorvane: -: " << picture.reason() << "\n";
        return 1;
      }
      // What is no picture is said here, before a window opens in a pipeline.
      if (auto info = ImageCodec::fileInfo(picture->path().string()); !info) {
        std::cerr << "lorvane: -: standard input holds no picture: " << info.reason() << "\n";
        return 1;
      }
      stdinPicture.emplace(std::move(*picture));
    }
    // A returning user's window size is known before the toolkit starts, and
    // so is the size at which the editor shows the picture to open (when there
    // is a display to show it on).
    const bool mayHaveDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (Device::current().screenIsWindow() && mayHaveDisplay)
      if (const std::optional<Size> remembered = rememberedWindowSize()) settleFirstWindowSize(*remembered);
    // The program has set the locale's message and character categories
    // itself (Translations::setUp); numbers keep the C locale's form, so the
    // files it writes read alike in every language.
    gtk_disable_setlocale();
    if (!gtk_init_check()) {
      std::cerr << noDisplayMessage() << "\n";
      return 1;
    }

    if (Device::current().screenIsWindow() && !firstWindowSize) settleFirstWindowSize(chooseWindowSize());
    g_set_application_name("Lorvane");
    auto loop = std::make_unique<RealRunLoop>();
    runLoop = loop.get();
    RunLoop::install(std::move(loop));
    runLoopSource = std::make_unique<RunLoopSource>(*runLoop, nullptr, [this] { refresh(); });

    if (commandLine.library) PhotoLibrary::setFolder(*commandLine.library);
    if (commandLine.cache) LibraryCache::setFolder(*commandLine.cache);
    if (commandLine.remoteFolder) CachingImageManager::markFolderRemote(commandLine.remoteFolder->string());
    // A phone's or tablet's screen asks the user, as on a fresh install, unless
    // told otherwise; on the desktop the library is a folder the user owns, so
    // access starts granted.
    PhotoLibraryAuthorization::setDefaultStatus(Device::current().screenIsWindow()
                                                    ? PhotoAuthorizationStatus::Authorized
                                                    : PhotoAuthorizationStatus::NotDetermined);
    if (commandLine.photosAccess)
      if (auto status = PhotoLibraryAuthorization::parse(*commandLine.photosAccess))
        PhotoLibraryAuthorization::setStatus(*status);

    mainLoop = GMainLoopPtr::adopt(g_main_loop_new(nullptr, FALSE));
    SourceId sigint(g_unix_signal_add(SIGINT, &Impl::signalled, this));
    SourceId sigterm(g_unix_signal_add(SIGTERM, &Impl::signalled, this));

    zoom = chooseZoom();
    pointer.setZoom(zoom);
    keyboardPanel = std::make_unique<KeyboardPanel>();
    buildWindow();
    if (Device::current().screenIsWindow()) {
      const Size first = firstWindowSize.value_or(chooseWindowSize());
      laidOutWindow = newestWindow = first;
      gtk_widget_set_size_request(area, static_cast<int>(kMinimumWindowSize.width),
                                  static_cast<int>(kMinimumWindowSize.height));
      gtk_window_set_default_size(GTK_WINDOW(gtkWindow), static_cast<int>(first.width), static_cast<int>(first.height));
      gtk_widget_realize(gtkWindow);
      takeMonitorScale();
    }
    plugDesktopServices();
    if (Device::current().screenIsWindow()) logoutGuard = std::make_unique<LogoutGuard>(GTK_WINDOW(gtkWindow));

    warmedUp.wait();
    app = factory();
    app->launch();
    runLoop->runDue();
    resizeToScreen();
    gtk_window_present(GTK_WINDOW(gtkWindow));
    gtk_widget_grab_focus(area);

    if (stdinPicture)
      openPicture(stdinPicture->path(), "standard input");
    else if (commandLine.file)
      openPicture(*commandLine.file);
    else if (commandLine.screenshot)
      takeScreenshot();
    refresh();
    if (started) runLoop->async(started);

    g_main_loop_run(mainLoop.get());

    // Ended by a signal: the picture still goes where it was to go.
    if (!deliveredAtClose && (output || commandLine.copyOnClose)) deliverAtClose(false);
    const int status = exitStatus();

    // Take the app down while its window's native parts still exist, then the
    // window itself.
    sigint.reset();
    sigterm.reset();
    if (tickId) gtk_widget_remove_tick_callback(area, tickId);
    tickId = 0;
    // A zoom or window size chosen by resizing just before the window closed is
    // kept too.
    if (saveZoomTimer) {
      saveZoomTimer.reset();
      saveZoomNow(this);
    }
    relayoutTimer.reset();
    if (saveWindowTimer) {
      saveWindowTimer.reset();
      saveWindowNow(this);
    }
    WebView::setEngineFactory({});
    unplugDesktopServices();
    AppShutdown::takeDown(app);
    logoutGuard.reset();
    webOverlay.reset();
    gtk_window_destroy(GTK_WINDOW(gtkWindow));
    gtkWindow = overlay = area = nullptr;
    im.reset();
    keyboardPanel.reset();
    pastedPicture.reset();
    runLoopSource.reset();
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    mainLoop.reset();
    // What the window's last events queued goes now, not at the process's exit.
    RunLoop::main().cancelAll();
    return status;
  }

  // 1 when --output wrote nothing or --copy-on-close left nothing on the
  // clipboard, with a line that says so.
  int exitStatus() const {
    int status = 0;
    if (output && !output->written()) {
      std::cerr << "lorvane: nothing was written to "
                << (output->isStandardOutput() ? std::string("standard output") : output->target()) << "\n";
      status = 1;
    }
    if (commandLine.copyOnClose && !copiedOnClose) {
      std::cerr << "lorvane: nothing was left on the clipboard (no picture was open in the editor)\n";
      status = 1;
    }
    return status;
  }
};

DesktopHost::DesktopHost(CommandLine commandLine, AppFactory factory) : impl_(std::make_unique<Impl>()) {
  // The window offers the computer's own camera unless told otherwise.
  const auto camera = commandLine.camera ? CameraSources::parse(*commandLine.camera) : std::nullopt;
  CameraSources::setCurrent(camera.value_or(CameraSource::Auto));
  impl_->commandLine = std::move(commandLine);
  impl_->factory = std::move(factory);
}

DesktopHost::~DesktopHost() = default;

int DesktopHost::run() { return impl_->run(); }

void DesktopHost::quit() {
  if (impl_->mainLoop) g_main_loop_quit(impl_->mainLoop.get());
}

void DesktopHost::setStartedHandler(std::function<void()> handler) { impl_->started = std::move(handler); }
void DesktopHost::setWarmUp(std::function<void()> work) { impl_->warmUp = std::move(work); }
void DesktopHost::setEarlyDecode(std::function<void(const std::filesystem::path&)> start) {
  impl_->earlyDecode = std::move(start);
}

HostedApp* DesktopHost::app() const { return impl_->app.get(); }
Window* DesktopHost::window() const { return impl_->window(); }
double DesktopHost::zoom() const { return impl_->zoom; }
uint64_t DesktopHost::framesDrawn() const { return impl_->frames; }

Point DesktopHost::screenOrigin() const {
  if (!impl_->area) return {};
  GtkNative* native = gtk_widget_get_native(impl_->area);
  double nx = 0, ny = 0;
  gtk_native_get_surface_transform(native, &nx, &ny);
  double x = 0, y = 0;
  gtk_widget_translate_coordinates(impl_->area, GTK_WIDGET(native), impl_->origin.x, impl_->origin.y, &x, &y);
  return {x + nx, y + ny};
}

Size DesktopHost::windowAreaSize(Size screen, double zoom) {
  return {std::ceil(screen.width * zoom - 1e-6), std::ceil(screen.height * zoom - 1e-6)};
}

double DesktopHost::zoomForArea(Size screen, Size area) {
  if (screen.isEmpty() || area.isEmpty()) return 1;
  return std::clamp(std::min(area.width / screen.width, area.height / screen.height), 0.1, 8.0);
}

Point DesktopHost::screenOriginInArea(Size screen, double zoom, Size area) {
  const Size shown = windowAreaSize(screen, zoom);
  // Whole pixels, so the screen's pixels lie on the window's.
  return {std::max(0.0, std::floor((area.width - shown.width) / 2)),
          std::max(0.0, std::floor((area.height - shown.height) / 2))};
}

Size DesktopHost::firstWindowSize(Size workArea) {
  // Room for the title bar and a margin around the window.
  constexpr double kMargin = 48, kTitleBar = 40;
  return {std::clamp(std::floor(workArea.width - 2 * kMargin), 1.0, kLargestFirstWindowSize.width),
          std::clamp(std::floor(workArea.height - kTitleBar - 2 * kMargin), 1.0, kLargestFirstWindowSize.height)};
}

double DesktopHost::fittingZoom(Size screen, Size workArea) {
  if (screen.isEmpty() || workArea.isEmpty()) return 1;
  // Most of the work area, with room for the title bar and a margin.
  constexpr double kTitleBar = 40;
  const double fit = std::min((workArea.width * 0.9) / screen.width,
                              (std::max(0.0, workArea.height - kTitleBar) * 0.9) / screen.height);
  const double stepped = std::floor(fit * 100 + 1e-9) / 100;
  return std::clamp(stepped, 0.25, 8.0);
}

const char* DesktopHost::noDisplayMessage() {
  return "lorvane: no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?); "
         "run scripts without one with: lorvane --headless --script FILE";
}

int runDesktopHost(const CommandLine& commandLine) {
  DesktopHost host(commandLine, [] { return createLorvaneApp(); });
  host.setWarmUp(&warmUpLorvaneApp);
  host.setEarlyDecode(&decodePictureFileEarly);
  return host.run();
}

}  // namespace lv
