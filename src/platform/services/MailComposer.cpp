#include "platform/services/MailComposer.h"

#include <algorithm>

#include "platform/runtime/RunLoop.h"

namespace lv {

namespace {

// A plain address: one "@" with something on both sides, and only the
// characters addresses are made of, so it cannot be read as an option or as a
// mailto: address that brings fields of its own.
bool isPlainAddress(const std::string& address) {
  const auto at = address.find('@');
  if (at == std::string::npos || at == 0 || at + 1 == address.size()) return false;
  if (address.find('@', at + 1) != std::string::npos || address.front() == '-') return false;
  return std::all_of(address.begin(), address.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("@._%+-").find(c) != std::string_view::npos;
  });
}

}  // namespace

bool MailComposer::canSendMail() {
  return DesktopLauncher::hasHandlerForScheme("mailto") && DesktopLauncher::hasProgram(kProgram);
}

Result<std::vector<std::string>> MailComposer::arguments(const MailMessage& message) {
  std::vector<std::string> argv = {kProgram, "--utf8"};
  if (!message.subject.empty()) argv.insert(argv.end(), {"--subject", message.subject});
  if (!message.body.empty()) argv.insert(argv.end(), {"--body", message.body});
  for (const std::string& to : message.toRecipients) {
    if (!isPlainAddress(to)) return Error{"\"" + to + "\" is not a mail address."};
    argv.push_back(to);
  }
  return argv;
}

void MailComposer::compose(const MailMessage& message, DesktopLauncher::Completion done) {
  Result<std::vector<std::string>> argv = arguments(message);
  if (!argv) {
    RunLoop::main().async([done = std::move(done), error = argv.error()] {
      if (done) done(error);
    });
    return;
  }
  DesktopLauncher::launch(argv.value(), std::move(done));
}

}  // namespace lv
