#include "settings/DeploymentValues.h"

#include <cstdio>

#include "platform/graphics/Resources.h"

namespace lv::DeploymentValues {

std::string helpPageAddress() {
  const std::string path = Resources::path(kHelpPage).string();
  std::string address = "file://";
  for (unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      address += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      address += escaped;
    }
  }
  return address;
}

}  // namespace lv::DeploymentValues
