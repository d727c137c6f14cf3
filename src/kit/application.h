// SPDX-License-Identifier: MIT
// The application object and the program's start: the Qt application, the
// single-instance rule, then the start-up hook.
#pragma once

#include <string>

namespace gridmere {

class Dialog;

class Application {
 public:
  // The one application object registers itself; construct it before RunApplication.
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The start-up hook, called once; false ends the program without an event loop.
  virtual bool StartInstance() = 0;

  // What --help and --version print, each ending in a line feed.
  virtual std::string HelpText() const = 0;
  virtual std::string VersionText() const = 0;

  // The words the program was started with (Qt's own options and a leading "--"
  // aside), joined by spaces: the text its form opens with. Empty for none.
  const std::u16string& StartText() const { return startText_; }
  void SetStartText(std::u16string text) { startText_ = std::move(text); }

  // The form that a later copy of the program raises.
  void SetMainWindow(Dialog* dialog) { mainWindow_ = dialog; }
  Dialog* MainWindow() const { return mainWindow_; }

  // The registered object, or null.
  static Application* Instance();

 private:
  Dialog* mainWindow_ = nullptr;
  std::u16string startText_;
};

// The program's main: answers --help and --version without a window; refuses any
// other option but Qt's own with the help (exit code 2), also without a window;
// creates the Qt application (which takes the process locale from the environment),
// applies the single-instance rule, handing the start text to a running copy, runs
// StartInstance and, only when it returns true, the event loop. The running copy opens
// the texts of later copies in its main window. Returns the exit code: -1 when a
// running copy took over, 1 when no application object exists.
int RunApplication(int argc, char** argv);

}  // namespace gridmere
