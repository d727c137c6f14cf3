// SPDX-License-Identifier: MIT
// The single-instance rule with real copies of gridmere, each in its own process
// under a runtime directory of the test's own.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <functional>

#include "kit/single_instance.h"

namespace gridmere {
namespace {

const QString kProgram = QStringLiteral(GRIDMERE_PROGRAM);

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 50) {
    if (done()) return true;
    QTest::qWait(50);
  }
  return done();
}

class InstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime.isValid());
    previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
  }
  void TearDown() override {
    for (QProcess* copy : copies) {
      copy->kill();
      copy->waitForFinished(5000);
      delete copy;
    }
    qputenv("XDG_RUNTIME_DIR", previous);
  }

  QProcess& Start(const QStringList& arguments = {}) {
    auto* copy = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    copy->setProcessEnvironment(environment);
    copy->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    copy->start(kProgram, arguments);
    copies.push_back(copy);
    EXPECT_TRUE(copy->waitForStarted(5000));
    return *copy;
  }

  // Waits, answering searches meanwhile, until copy has ended; its exit code or -2.
  static int ExitCode(QProcess& copy, int timeoutMs) {
    if (!WaitUntil([&] { return copy.state() == QProcess::NotRunning; }, timeoutMs)) return -2;
    return copy.exitStatus() == QProcess::NormalExit ? copy.exitCode() : -3;
  }

  QTemporaryDir runtime;
  QByteArray previous;
  std::vector<QProcess*> copies;
};

TEST_F(InstanceTest, SecondCopyHandsOverAndEndsWithStatus255) {
  QProcess& first = Start();
  InstanceGuard probe(kProgram);
  ASSERT_TRUE(WaitUntil([&] { return probe.SearchRunningCopy(); }, 10000));

  QProcess& second = Start();
  EXPECT_EQ(ExitCode(second, 10000), 255);
  EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(InstanceTest, RunningCopyRaisesItsWindowForTheSecond) {
  InstanceGuard running(kProgram);
  ASSERT_TRUE(running.Acquire());
  QWidget window;
  window.showMinimized();
  running.Listen([&window] { return &window; });

  QProcess& second = Start();
  EXPECT_EQ(ExitCode(second, 10000), 255);
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(window.isVisible());
}

TEST_F(InstanceTest, TheSecondCopyHandsItsTextToTheRunningOne) {
  InstanceGuard running(kProgram);
  ASSERT_TRUE(running.Acquire());
  QWidget window;
  window.show();
  QStringList texts;
  running.Listen([&window] { return &window; },
                 [&texts](const QString& text) { texts.push_back(text); });

  QProcess& second = Start({u"TG"_qs, u"51409"_qs, u"13177"_qs});
  EXPECT_EQ(ExitCode(second, 10000), 255);
  QProcess& third = Start({u"--"_qs, u"51.5007"_qs, u"\u22120.1246"_qs});
  EXPECT_EQ(ExitCode(third, 10000), 255);
  EXPECT_EQ(texts, (QStringList{u"TG 51409 13177"_qs, u"51.5007 \u22120.1246"_qs}));
}

// --help and --version print without a window, and an unknown option is refused
// without one: none of them needs a display.
TEST_F(InstanceTest, HelpAndVersionPrintWithoutAWindow) {
  const struct {
    QString option;
    int exitCode;
    const char* start;  // of standard output, or of standard error when refused
  } cases[] = {
      {u"--help"_qs, 0, "Usage: gridmere [REF | LAT LON]\n"},
      {u"--version"_qs, 0, "gridmere "},
      {u"--bogus"_qs, 2, "gridmere: unknown option --bogus\n"},
      {u"-x"_qs, 2, "gridmere: unknown option -x\n"},
  };
  for (const auto& c : cases) {
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    copy.setProcessEnvironment(environment);
    copy.start(kProgram, {c.option});
    ASSERT_TRUE(copy.waitForFinished(5000));
    EXPECT_EQ(copy.exitCode(), c.exitCode) << c.option.toStdString();
    const QByteArray printed =
        c.exitCode == 0 ? copy.readAllStandardOutput() : copy.readAllStandardError();
    EXPECT_TRUE(printed.startsWith(c.start)) << c.option.toStdString() << printed.toStdString();
  }
}

TEST_F(InstanceTest, WithoutAWindowTheSecondStartsAfterThreeSearches) {
  InstanceGuard running(kProgram);
  ASSERT_TRUE(running.Acquire());
  int searches = 0;
  running.Listen([&searches]() -> QWidget* {
    ++searches;
    return nullptr;
  });

  QProcess& second = Start();
  ASSERT_TRUE(WaitUntil([&] { return searches == 3; }, 15000));
  EXPECT_EQ(ExitCode(second, 2500), -2);  // still running: it started its own form
  EXPECT_EQ(searches, 3);
}

TEST_F(InstanceTest, LockOfACrashedCopyDoesNotBlockTheNext) {
  QProcess& crashed = Start();
  InstanceGuard probe(kProgram);
  ASSERT_TRUE(WaitUntil([&] { return probe.SearchRunningCopy(); }, 10000));
  crashed.kill();  // SIGKILL: the lock file and the socket stay behind
  ASSERT_TRUE(crashed.waitForFinished(5000));
  ASSERT_TRUE(QFile::exists(probe.LockPath()));

  // A copy that took over the lock answers before a copy that did not could have
  // finished its three searches.
  QProcess& next = Start();
  EXPECT_TRUE(WaitUntil([&] { return probe.SearchRunningCopy(); }, 2500));
  EXPECT_EQ(next.state(), QProcess::Running);
}

}  // namespace
}  // namespace gridmere
