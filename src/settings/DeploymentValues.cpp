#include "settings/DeploymentValues.h"

#include "platform/graphics/Resources.h"
#include "platform/services/WebView.h"

namespace lv::DeploymentValues {

std::string helpPageAddress() { return WebView::fileUrl(Resources::path(kHelpPage)); }

}  // namespace lv::DeploymentValues
