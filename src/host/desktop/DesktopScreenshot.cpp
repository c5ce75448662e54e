/*
 * Takes an interactive screenshot through libportal and hands the result to a callback as an
 * Outcome. take first checks for a session bus; without one, it queues the failure on an idle
 * source, so the callback still runs from the main loop and never inside take. Otherwise a heap
 * Pending holds the callback and the portal object. answered owns and frees that Pending, sorts
 * the reply into a file, a cancellation or a reason, and calls the callback once.
 */
#include "host/desktop/DesktopScreenshot.h"

#include <libportal-gtk4/portal-gtk4.h>

#include <memory>
#include <utility>

#include "platform/core/Translate.h"
#include "platform/runtime/GLibHandles.h"

namespace lv {

namespace {

// Lives from the request until the answer; holding a reference to the portal keeps it alive while
// the request is out.
struct Pending {
  std::function<void(DesktopScreenshot::Outcome)> done;
  GObjectPtr<XdpPortal> portal;
};

void answered(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  GError* rawError = nullptr;
  const GCharPtr uri(xdp_portal_take_screenshot_finish(XDP_PORTAL(source), result, &rawError));
  const GErrorPtr error(rawError);
  DesktopScreenshot::Outcome outcome;
  if (!uri) {
    // The user closing the desktop's dialog comes back as a cancellation: no reason is set, so no
    // alert follows.
    if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
      outcome.cancelled = true;
    } else if (error && (g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                         g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER) ||
                         g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD) ||
                         g_error_matches(error.get(), G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE))) {
      // These bus errors mean no service answers the portal call at all, so a fixed reason
      // replaces the bus's wording.
      outcome.reason = "no desktop portal offers screenshots here";
    } else {
      outcome.reason = error ? error->message : "the desktop portal gave no picture";
    }
  } else {
    GError* rawPathError = nullptr;
    // The portal answers with a URI; only a file: URI turns into a local path, and anything else
    // puts the URI itself in the reason.
    const GCharPtr path(g_filename_from_uri(uri.get(), nullptr, &rawPathError));
    const GErrorPtr pathError(rawPathError);
    if (path)
      outcome.file = path.get();
    else
      outcome.reason = std::string("the desktop's picture is not a local file (") + uri.get() + ")";
  }
  pending->done(std::move(outcome));
}

}  // namespace

void DesktopScreenshot::take(GtkWindow* parent, std::function<void(Outcome)> done) {
  // libportal needs the session bus and would only warn without one.
  GError* rawError = nullptr;
  const auto bus = GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &rawError));
  const GErrorPtr error(rawError);
  if (!bus) {
    Outcome outcome;
    outcome.reason = std::string("there is no session bus to reach the desktop portal on (") +
                     (error ? error->message : "unknown error") + ")";
    // Deferred to an idle callback so that `done` runs on the main loop after take returns, as it
    // does when the portal answers; the heap pair carries the callback and the outcome and is
    // freed there.
    g_idle_add_once(
        [](gpointer data) {
          std::unique_ptr<std::pair<std::function<void(Outcome)>, Outcome>> call(
              static_cast<std::pair<std::function<void(Outcome)>, Outcome>*>(data));
          call->first(std::move(call->second));
        },
        new std::pair<std::function<void(Outcome)>, Outcome>(std::move(done), std::move(outcome)));
    return;
  }
  auto* pending = new Pending{std::move(done), GObjectPtr<XdpPortal>::adopt(xdp_portal_new())};
  XdpParent* xdpParent = parent ? xdp_parent_new_gtk(parent) : nullptr;
  xdp_portal_take_screenshot(pending->portal.get(), xdpParent, XDP_SCREENSHOT_FLAG_INTERACTIVE, nullptr, &answered,
                             pending);
  if (xdpParent) xdp_parent_free(xdpParent);
}

std::string DesktopScreenshot::failureMessage(const std::string& reason) {
  return substitute(_("No screenshot could be taken: %s. Take one with your desktop's own tool and open it with "
                      "Ctrl+V or on the command line."),
                    reason);
}

}  // namespace lv
