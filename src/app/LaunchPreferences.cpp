#include "app/LaunchPreferences.h"

#include <string>

#include "base/InitialSetupHelper.h"
#include "base/PreferencesHelper.h"
#include "editor/ToolCatalog.h"

namespace lv {

void runLaunchPreferenceSteps() {
  InitialSetupHelper::setToolOrderOnFirstLaunch(ToolCatalog::defaultToolOrder());
  if (PreferencesHelper::isMigrationNeeded()) {
    for (const std::string& toolName : ToolCatalog::toolsAddedByUpdates())
      InitialSetupHelper::addToolOptionToTools(toolName);
    InitialSetupHelper::setSaveImageAutomaticallyValue(2);
    PreferencesHelper::savedAppVersionPreference();
  }
}

}  // namespace lv
