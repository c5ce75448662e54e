#include "app/LaunchPreferences.h"

#include <string>

#include "base/InitialSetupHelper.h"
#include "base/PreferencesHelper.h"
#include "editor/ToolCatalog.h"

namespace lv {

void runLaunchPreferenceSteps() {
  InitialSetupHelper::setToolOrderOnFirstLaunch(ToolCatalog::defaultToolOrder());
  // An order a damaged file or another program left unusable becomes what a new
  // user gets: the default order with the tools that updates brought.
  ToolOrder newUser = ToolCatalog::defaultToolOrder();
  for (const std::string& toolName : ToolCatalog::toolsAddedByUpdates()) newUser.activeTools.push_back(toolName);
  InitialSetupHelper::repairToolOrder(newUser);
  if (PreferencesHelper::isMigrationNeeded()) {
    for (const std::string& toolName : ToolCatalog::toolsAddedByUpdates())
      InitialSetupHelper::addToolOptionToTools(toolName);
    InitialSetupHelper::setSaveImageAutomaticallyValue(2);
    PreferencesHelper::savedAppVersionPreference();
  }
}

}  // namespace lv
