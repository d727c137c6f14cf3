// The application object and the program's start: the Qt application, the
// single-instance rule, then the start-up hook.
#pragma once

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

  // The form that a later copy of the program raises.
  void SetMainWindow(Dialog* dialog) { mainWindow_ = dialog; }
  Dialog* MainWindow() const { return mainWindow_; }

  // The registered object, or null.
  static Application* Instance();

 private:
  Dialog* mainWindow_ = nullptr;
};

// The program's main: creates the Qt application (which takes the process locale
// from the environment), applies the single-instance rule, runs StartInstance and,
// only when it returns true, the event loop. Returns the exit code: -1 when a
// running copy took over, 1 when no application object exists.
int RunApplication(int argc, char** argv);

}  // namespace gridmere
