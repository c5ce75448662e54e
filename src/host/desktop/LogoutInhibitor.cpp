/*
 * Holds or releases a logout inhibition through the desktop portal's Inhibit call. All state sits
 * in a shared State, so D-Bus answers, which carry their own shared_ptr, still find it after the
 * inhibitor is gone. setInhibited records what is wanted, and sync brings the portal in line: it
 * closes a held request once that is no longer wanted, and it asks anew when the inhibition is
 * wanted and nothing is held or pending. The answer stores the request handle and syncs again.
 */
#include "host/desktop/LogoutInhibitor.h"

#include <gio/gio.h>

#include <iostream>

#include "platform/runtime/GLibHandles.h"

namespace lv {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kInhibitInterface = "org.freedesktop.portal.Inhibit";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

}  // namespace

struct LogoutInhibitor::State {
  std::string window;
  GObjectPtr<GDBusConnection> bus;
  // True once the session bus was fetched or a bus was given, so a failed lookup is not repeated.
  bool triedBus = false;
  bool wanted = false;
  std::string reason;
  // An Inhibit call not answered yet.
  bool asking = false;
  // The request the portal holds the inhibition under, once answered.
  std::string handle;
  // Keeps the warning to one line per inhibitor, however often asking fails.
  bool warned = false;
  // False once the inhibitor is gone: a late answer only closes its request.
  bool alive = true;

  void warnOnce(const std::string& why) {
    if (warned) return;
    warned = true;
    std::cerr << "lorvane: cannot ask the desktop to wait before logging out: " << why << "\n";
  }

  GDBusConnection* connection() {
    if (!triedBus) {
      triedBus = true;
      GError* raw = nullptr;
      bus = GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
      const GErrorPtr error(raw);
      if (!bus) warnOnce(error ? error->message : "no session bus");
    }
    return bus.get();
  }

  void closeRequest(const std::string& path) {
    if (!bus || path.empty()) return;
    // Closing the request ends the inhibition; no reply is awaited.
    g_dbus_connection_call(bus.get(), kPortalName, path.c_str(), kRequestInterface, "Close", nullptr, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
  }

  // Brings the portal in line with what is wanted.
  static void sync(const std::shared_ptr<State>& self) {
    if (!self->wanted && !self->handle.empty()) {
      self->closeRequest(self->handle);
      self->handle.clear();
    }
    // At most one Inhibit call is out at a time; while one is, the answer's own sync takes over.
    if (!self->wanted || self->asking || !self->handle.empty()) return;
    GDBusConnection* bus = self->connection();
    if (!bus) return;
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "reason", g_variant_new_string(self->reason.c_str()));
    self->asking = true;
    // The callback's data is a heap copy of the shared pointer, which answered frees; it keeps
    // State alive until the reply.
    g_dbus_connection_call(bus, kPortalName, kPortalPath, kInhibitInterface, "Inhibit",
                           g_variant_new("(sua{sv})", self->window.c_str(), kLogoutFlag, &options),
                           G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &State::answered,
                           new std::shared_ptr<State>(self));
  }

  static void answered(GObject* source, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<std::shared_ptr<State>> holder(static_cast<std::shared_ptr<State>*>(data));
    const std::shared_ptr<State> self = *holder;
    GError* raw = nullptr;
    const GVariantPtr reply =
        GVariantPtr::adopt(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw));
    const GErrorPtr error(raw);
    self->asking = false;
    if (!reply) {
      // Not asked again until wanted anew: a missing portal stays missing.
      if (self->alive) self->warnOnce(error ? error->message : "no answer");
      // Clearing wanted stops retries until setInhibited(true) comes again.
      self->wanted = false;
      return;
    }
    const gchar* path = nullptr;
    g_variant_get(reply.get(), "(&o)", &path);
    self->handle = path ? path : "";
    // If wanted went false while the call was out, this sync closes the handle just received.
    sync(self);
  }
};

LogoutInhibitor::LogoutInhibitor(std::string window, GDBusConnection* bus) : state_(std::make_shared<State>()) {
  state_->window = std::move(window);
  if (bus) {
    state_->bus = GObjectPtr<GDBusConnection>::retain(bus);
    state_->triedBus = true;
  }
}

LogoutInhibitor::~LogoutInhibitor() {
  state_->alive = false;
  state_->wanted = false;
  State::sync(state_);
  // Flushed so that the Close call queued by sync is sent before the inhibitor goes.
  if (state_->bus) g_dbus_connection_flush_sync(state_->bus.get(), nullptr, nullptr);
}

void LogoutInhibitor::setInhibited(bool inhibited, const std::string& reason) {
  state_->wanted = inhibited;
  if (inhibited) state_->reason = reason;
  State::sync(state_);
}

bool LogoutInhibitor::isHeld() const { return !state_->handle.empty(); }

}  // namespace lv
