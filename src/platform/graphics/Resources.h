#pragma once
// Finds the folder of the app's resources (artwork, font configuration). Looked
// for in this order, the first existing folder wins:
//   1. the folder named by the environment variable LORVANE_RESOURCES;
//   2. ../share/lorvane next to the running executable (a relocated install);
//   3. the install prefix's share/lorvane;
//   4. the source tree's resources/ (running from a build tree).

#include <filesystem>
#include <string>

namespace lv {

class Resources {
 public:
  // The resources folder; empty when none of the places exists.
  static std::filesystem::path directory();
  // `relative` inside the resources folder (which need not exist); empty when
  // there is no resources folder.
  static std::filesystem::path path(const std::string& relative);
  // The folder of the app's translations (LL/LC_MESSAGES/lorvane.mo): the
  // locale folder beside an installed resources folder (../share/locale), else
  // the build tree's own.
  static std::filesystem::path localeDirectory();
};

}  // namespace lv
