#pragma once
// The part of a monitor windows may use: the work area (panels left out) on
// X11, the monitor's geometry elsewhere. Apart from the host, because the X11
// headers define macros that clash with our names.

#include <gtk/gtk.h>

namespace lv {

GdkRectangle monitorWorkArea(GdkMonitor* monitor);

}  // namespace lv
