#pragma once
// How the desktop portal names a parent window: "x11:XID" for an X11 window,
// empty (no parent) elsewhere. Apart from the host, because the X11 headers
// define macros that clash with our names.

#include <gtk/gtk.h>

#include <string>

namespace lv {

std::string portalWindowIdentifier(GtkWindow* window);

}  // namespace lv
