#pragma once
// The preference steps of the launch sequence: the first-launch tool order, then,
// when the app's version has risen, the update migration.

namespace lv {

void runLaunchPreferenceSteps();

}  // namespace lv
