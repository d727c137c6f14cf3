#include "kit/application.h"

#include <QApplication>

#include "kit/dialog.h"
#include "kit/single_instance.h"

namespace gridmere {
namespace {

Application*& Registered() {
  static Application* application = nullptr;
  return application;
}

}  // namespace

Application::Application() { Registered() = this; }

Application::~Application() {
  if (Registered() == this) Registered() = nullptr;
}

Application* Application::Instance() { return Registered(); }

int RunApplication(int argc, char** argv) {
  QApplication qtApplication(argc, argv);
  Application* application = Application::Instance();
  if (application == nullptr) return 1;

  InstanceGuard guard(QCoreApplication::applicationFilePath());
  const auto mainWindow = [application]() -> QWidget* {
    Dialog* form = application->MainWindow();
    return form != nullptr ? form->Window() : nullptr;
  };
  if (ApplySingleInstanceRule(guard, mainWindow) == StartDecision::HandedOver) return -1;

  if (!application->StartInstance()) return 0;
  return QApplication::exec();
}

}  // namespace gridmere
