// SPDX-License-Identifier: MIT
#include "kit/application.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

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

namespace {

// A word that is an option: "--" and a name, or "-" and a letter. "-0.1246" and the
// like are negative numbers of a position.
bool IsOption(std::string_view word) {
  return (word.starts_with("--") && word.size() > 2) ||
         (word.size() > 1 && word[0] == '-' &&
          ((word[1] >= 'a' && word[1] <= 'z') || (word[1] >= 'A' && word[1] <= 'Z')));
}

// Whether word is one of the options Qt's application object takes for itself
// ("-platform offscreen", "--style=fusion").
bool IsQtOption(std::string_view word) {
  static constexpr std::string_view kQtOptions[] = {"platform",
                                                    "platformpluginpath",
                                                    "platformtheme",
                                                    "plugin",
                                                    "qwindowgeometry",
                                                    "qwindowtitle",
                                                    "qwindowicon",
                                                    "reverse",
                                                    "session",
                                                    "style",
                                                    "stylesheet",
                                                    "widgetcount",
                                                    "display",
                                                    "geometry",
                                                    "name",
                                                    "title",
                                                    "visual",
                                                    "ncols",
                                                    "cmap",
                                                    "nograb",
                                                    "dograb",
                                                    "sync",
                                                    "fn",
                                                    "font",
                                                    "bg",
                                                    "background",
                                                    "fg",
                                                    "foreground",
                                                    "btn",
                                                    "button",
                                                    "im",
                                                    "inputstyle",
                                                    "qmljsdebugger"};
  word.remove_prefix(word.starts_with("--") ? 2 : 1);
  word = word.substr(0, word.find('='));
  return std::find(std::begin(kQtOptions), std::end(kQtOptions), word) != std::end(kQtOptions);
}

void Print(std::FILE* stream, const std::string& text) {
  static_cast<void>(std::fputs(text.c_str(), stream));
}

// How often texts handed over while a message box of the form is up look again.
constexpr int kWaitForBoxMs = 100;

}  // namespace

int RunApplication(int argc, char** argv) {
  Application* application = Application::Instance();
  if (application == nullptr) return 1;
  // --help, --version and an unknown option need no display.
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    const std::string_view word = argv[i];
    if (word == "--help" || word == "-h") {
      Print(stdout, application->HelpText());
      return 0;
    }
    if (word == "--version") {
      Print(stdout, application->VersionText());
      return 0;
    }
    if (IsOption(word) && !IsQtOption(word)) {
      Print(stderr,
            "gridmere: unknown option " + std::string(word) + "\n\n" + application->HelpText());
      return 2;
    }
  }

  // Without a display Qt would abort; say what is missing and what works without one.
  bool platformGiven = std::getenv("QT_QPA_PLATFORM") != nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    platformGiven = platformGiven || word == "-platform" || word == "--platform" ||
                    word.starts_with("-platform=") || word.starts_with("--platform=");
  }
  if (!platformGiven && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    Print(stderr,
          "gridmere: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set): the "
          "form needs one; gridmere-cli converts without one\n");
    return 1;
  }

  QApplication qtApplication(argc, argv);
  // What Qt leaves of the arguments is the text to open.
  QStringList words = QCoreApplication::arguments().mid(1);
  words.removeOne(u"--"_qs);
  application->SetStartText(words.join(u' ').toStdU16String());

  InstanceGuard guard(QCoreApplication::applicationFilePath());
  const auto mainWindow = [application]() -> QWidget* {
    Dialog* form = application->MainWindow();
    return form != nullptr ? form->Window() : nullptr;
  };
  // A later copy's text opens in the form, once any message box of the form is closed:
  // the texts wait, in order, and look again until it is.
  std::deque<QString> waiting;
  QTimer lookAgain;
  lookAgain.setSingleShot(true);
  lookAgain.setInterval(kWaitForBoxMs);
  const std::function<void()> openWaiting = [application, &waiting, &lookAgain] {
    while (!waiting.empty()) {
      Dialog* form = application->MainWindow();
      if (form == nullptr) {
        waiting.clear();
        return;
      }
      if (QApplication::activeModalWidget() != form->Window()) {
        lookAgain.start();
        return;
      }
      const QString text = waiting.front();
      waiting.pop_front();
      form->OpenText(text.toStdU16String());
    }
  };
  QObject::connect(&lookAgain, &QTimer::timeout, openWaiting);
  const auto receive = [&waiting, &openWaiting](const QString& text) {
    waiting.push_back(text);
    openWaiting();
  };
  const QString startText = QString::fromStdU16String(application->StartText());
  if (ApplySingleInstanceRule(guard, mainWindow, startText, receive) == StartDecision::HandedOver) {
    return -1;
  }

  if (!application->StartInstance()) return 0;
  return QApplication::exec();
}

}  // namespace gridmere
