#pragma once
// Opening an address in the program the desktop has for it: a web page in the
// browser, an appstream:// address in the software centre. The program is
// started through xdg-open with an argument vector (`xdg-open ADDRESS`).

#include <string>

#include "platform/services/DesktopLauncher.h"

namespace lv {

class AddressOpener {
 public:
  static constexpr const char* kProgram = "xdg-open";

  AddressOpener() = delete;

  // The scheme of an address in lower case ("https" of "https://example.org/"),
  // or nothing when it has none (a scheme starts with a letter and goes on with
  // letters, digits, "+", "-" and "." up to the first ":").
  static std::string schemeOf(const std::string& address);
  // Whether the desktop has a program for the address's scheme.
  static bool canOpenURL(const std::string& address);
  // Hands the address to that program; `done` hears on the main thread whether
  // it started (it may be empty). An address without a scheme, or with spaces
  // or control characters in it, is refused.
  static void openURL(const std::string& address, DesktopLauncher::Completion done = {});
};

}  // namespace lv
