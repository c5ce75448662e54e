/*
 * Starts from the monitor's whole geometry and replaces it with the work area only when the
 * monitor is an X11 one.
 */
#include "host/desktop/WorkArea.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/x11/gdkx.h>
#endif

namespace lv {

GdkRectangle monitorWorkArea(GdkMonitor* monitor) {
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
#ifdef GDK_WINDOWING_X11
  if (GDK_IS_X11_MONITOR(monitor)) gdk_x11_monitor_get_workarea(monitor, &area);
#endif
  return area;
}

}  // namespace lv
