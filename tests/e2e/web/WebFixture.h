#pragma once
// What the tests of real web pages share: helper processes (the loopback web
// server, the name server that knows no names), whether WebKit can start here,
// running a test again inside namespaces of its own, and the app in the
// headless host with WebKit engines.
//
// These tests run under a virtual display (CTest starts them with xvfb-run) and
// talk only to servers they start on 127.0.0.1.

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/desktop/WebEngineProbe.h"
#include "platform/core/Result.h"
#include "platform/ui/AlertController.h"
#include "sources/HomeFixture.h"
#include "sources/WebViewController.h"

namespace lv::test {

// The folder of these tests' scripts and helpers.
std::filesystem::path webTestFolder();

// A python3 helper that prints "port N" once it listens; stopped when this goes.
class HelperProcess {
 public:
  static Result<std::unique_ptr<HelperProcess>> start(const std::filesystem::path& script,
                                                      const std::vector<std::string>& args = {});
  ~HelperProcess();
  HelperProcess(const HelperProcess&) = delete;
  HelperProcess& operator=(const HelperProcess&) = delete;
  int port() const { return port_; }

 private:
  HelperProcess(pid_t pid, int port) : pid_(pid), port_(port) {}
  pid_t pid_;
  int port_;
};

// Whether WebKit can start here: the app's own probe, asked once.
const WebEngineProbe::Outcome& webEngineOutcome();

// The role a test was given when it runs itself again inside namespaces; empty
// in the first run.
std::string insideRole();
// Whether `unshare FLAGS` works here (it needs root) and `ip` is there.
bool canMakeNamespaces(const std::string& flags);
struct InsideRun {
  int status = -1;
  std::string output;
};
// Runs the current test again in a child process inside `unshare FLAGS`, after
// the shell commands `setup`, with insideRole() giving `role`.
InsideRun runInsideNamespaces(const std::string& flags, const std::string& setup, const std::string& role);

// The app on the headless host, its web views on WebKit.
class WebAppTest : public HomeTest {
 protected:
  WebAppTest();

  // The app after its first run with the web screen open.
  void openWebScreen();
  WebViewController* web() const { return dynamic_cast<WebViewController*>(top()); }
  AlertController* alert() const { return dynamic_cast<AlertController*>(top()); }
  // Types `text` into the address field and presses Return.
  void typeAddress(const std::string& text);
  // Lets the page load (up to `seconds`), then lets what it set off settle.
  bool waitLoad(double seconds = 20);
  std::string storedAddress() const;
};

}  // namespace lv::test
