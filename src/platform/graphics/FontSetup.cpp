/*
 * Installs the font configuration on this thread and returns its load status.
 */
#include "platform/graphics/FontSetup.h"

#include "platform/graphics/backend/PangoSetup.h"

namespace lv {

Status FontSetup::ensureLoaded() {
  PangoSetup::install();
  return PangoSetup::loadStatus();
}

}  // namespace lv
