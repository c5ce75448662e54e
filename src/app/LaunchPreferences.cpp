#include "app/LaunchPreferences.h"

#include "base/InitialSetupHelper.h"
#include "base/PreferencesHelper.h"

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
