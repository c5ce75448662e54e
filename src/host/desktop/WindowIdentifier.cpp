/*
 * Formats a GTK window's X11 id as "x11:" followed by lowercase hex for the desktop portal,
 * returning an empty string for a null window, a non-X11 surface, or a build without X11.
 */
#include "host/desktop/WindowIdentifier.h"

#include <cstdio>

#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

namespace lv {

std::string portalWindowIdentifier(GtkWindow* window) {
#ifdef GDK_WINDOWING_X11
  GdkSurface* surface = window ? gtk_native_get_surface(GTK_NATIVE(window)) : nullptr;
  if (surface && GDK_IS_X11_SURFACE(surface)) {
    char text[32];
    std::snprintf(text, sizeof text, "x11:%lx", static_cast<unsigned long>(gdk_x11_surface_get_xid(surface)));
    return text;
  }
#else
  (void)window;
#endif
  return {};
}

}  // namespace lv
