#pragma once
// Writing mail through the desktop's mail program: a new message with its
// recipients, subject and plain-text body opens in whatever program handles
// mailto: addresses, started through xdg-email with an argument vector:
//
//   xdg-email --utf8 --subject SUBJECT --body BODY RECIPIENT…
//
// The message is the user's to send or throw away there; nothing comes back.

#include <string>
#include <vector>

#include "platform/core/Result.h"
#include "platform/services/DesktopLauncher.h"

namespace lv {

struct MailMessage {
  std::vector<std::string> toRecipients;
  std::string subject;
  // Plain text: mail programs take no formatted body from outside.
  std::string body;
};

class MailComposer {
 public:
  static constexpr const char* kProgram = "xdg-email";

  MailComposer() = delete;

  // Whether mail can be written here: the desktop has a program for mailto:
  // addresses and xdg-email is there to reach it.
  static bool canSendMail();
  // The argument vector that opens the message. Fails on a recipient that is not
  // a plain address (a name, a mailto: address with its own fields, an option).
  static Result<std::vector<std::string>> arguments(const MailMessage& message);
  // Opens the message; `done` hears on the main thread whether the program
  // started (it may be empty).
  static void compose(const MailMessage& message, DesktopLauncher::Completion done = {});
};

}  // namespace lv
