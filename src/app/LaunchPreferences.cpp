#include "app/LaunchPreferences.h"

#include "app/InitialSetupHelper.h"
#include "app/PreferencesHelper.h"

namespace lv {

void runLaunchPreferenceSteps() {
  InitialSetupHelper::setToolOrderOnFirstLaunch();
  if (PreferencesHelper::isMigrationNeeded()) {
    InitialSetupHelper::addBlurToolOptionToTools();
    InitialSetupHelper::addMagnifyingToolOptionToTools();
    InitialSetupHelper::setSaveImageAutomaticallyValue(2);
    PreferencesHelper::savedAppVersionPreference();
  }
}

}  // namespace lv
