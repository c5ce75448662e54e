#pragma once
// The addresses that depend on where the app is published, in one place (the
// README lists them under "Deployment values"): where support mail goes, the
// app's page in the desktop's software centre, the page named for the other
// store in the recommendation mail, and the help page that ships with the app.

#include <string>

namespace lv::DeploymentValues {

// Recipient of the "Help / Support" and "Get this SDK" mails.
inline constexpr const char* kSupportAddress = "support@lorvane.example";
// This app's page in the desktop's software centre ("Rate us", the
// recommendation mail, the app's own row among the other apps).
inline constexpr const char* kStorePage = "appstream://example.lorvane.Lorvane";
// The app's page in the other store the recommendation mail names; also where
// the app's own row goes on a desktop without a software centre.
inline constexpr const char* kOtherStorePage = "https://lorvane.example/download";
// The help page, a file in the app's resources folder.
inline constexpr const char* kHelpPage = "help/index.html";

// The help page's file address (file:///…/help/index.html, or the page in the
// app's language beside it, index.LL.html): the one address the help screen opens.
std::string helpPageAddress();

}  // namespace lv::DeploymentValues
