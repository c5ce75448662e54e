/*
 * Checks addresses and hands them to xdg-open. schemeOf extracts the scheme in lower case;
 * canOpenURL needs a scheme, a handler for it and the program. openURL either refuses through the
 * main run loop or passes the address to DesktopLauncher::launch as a single argument.
 */
#include "platform/services/AddressOpener.h"

#include <algorithm>

#include "platform/runtime/RunLoop.h"

namespace lv {

std::string AddressOpener::schemeOf(const std::string& address) {
  const auto colon = address.find(':');
  // No colon, or a colon at the very start, gives the empty scheme, as for "nocolon" and ":x".
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = address.substr(0, colon);
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!isLetter(scheme.front())) return {};
  for (char& c : scheme) {
    if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return {};
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return scheme;
}

bool AddressOpener::canOpenURL(const std::string& address) {
  const std::string scheme = schemeOf(address);
  return !scheme.empty() && DesktopLauncher::hasHandlerForScheme(scheme) && DesktopLauncher::hasProgram(kProgram);
}

void AddressOpener::openURL(const std::string& address, DesktopLauncher::Completion done) {
  // Bytes up to and including space, and DEL, are refused; the unsigned cast keeps UTF-8 bytes
  // above 127 allowed.
  const bool plain = std::none_of(address.begin(), address.end(),
                                  [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; });
  if (schemeOf(address).empty() || !plain) {
    RunLoop::main().async([done = std::move(done), address] {
      if (done) done(Error{"\"" + address + "\" is not an address that can be opened."});
    });
    return;
  }
  DesktopLauncher::launch({kProgram, address}, std::move(done));
}

}  // namespace lv
