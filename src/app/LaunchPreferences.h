#pragma once
// The preference steps of the launch sequence: the first-launch tool order, then,
// when the app's version has risen, the update migration. Both take the tools
// from the installed tool catalogue (its default order and the tools updates
// brought), so it must be installed first.

namespace lv {

void runLaunchPreferenceSteps();

}  // namespace lv
