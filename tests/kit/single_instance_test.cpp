// SPDX-License-Identifier: MIT
// Naming and placing the single-instance lock; searching and raising within one
// process. Tests with real second copies are in tests/app.
#include "kit/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <thread>
#include <vector>

namespace gridmere {
namespace {

// Points XDG_RUNTIME_DIR at a directory for the life of the object.
class RuntimeDir {
 public:
  explicit RuntimeDir(const QByteArray& path) : previous_(qgetenv("XDG_RUNTIME_DIR")) {
    qputenv("XDG_RUNTIME_DIR", path);
  }
  ~RuntimeDir() { qputenv("XDG_RUNTIME_DIR", previous_); }

 private:
  QByteArray previous_;
};

TEST(InstanceKey, HashesTheCanonicalPath) {
  QTemporaryDir dir;
  const QString program = dir.filePath(QStringLiteral("prog"));
  const QString link = dir.filePath(QStringLiteral("link"));
  QFile(program).open(QIODevice::WriteOnly);
  ASSERT_TRUE(QFile::link(program, link));
  EXPECT_EQ(InstanceKey(program), InstanceKey(link));
  EXPECT_EQ(InstanceKey(program), InstanceKey(dir.path() + QStringLiteral("/./prog")));
  EXPECT_NE(InstanceKey(program), InstanceKey(dir.filePath(QStringLiteral("other"))));
  EXPECT_FALSE(InstanceKey(program).contains(QStringLiteral("prog")));
  EXPECT_EQ(InstanceKey(program).size(), QStringLiteral("gridmere-").size() + 32);
}

TEST(InstanceDirectory, UsesAPrivateRuntimeDirectoryOnly) {
  QTemporaryDir dir;  // made with mode 0700
  {
    RuntimeDir runtime(dir.path().toLocal8Bit());
    EXPECT_EQ(InstanceDirectory(), dir.path());
  }
  const QString ownFallback =
      QDir::tempPath() + QStringLiteral("/gridmere-") + QString::number(geteuid());
  ASSERT_EQ(chmod(dir.path().toLocal8Bit().constData(), 0777), 0);
  for (const QByteArray& unusable :
       {dir.path().toLocal8Bit(), QByteArray("relative/dir"), QByteArray()}) {
    RuntimeDir runtime(unusable);
    EXPECT_EQ(InstanceDirectory(), ownFallback) << unusable.constData();
  }
  struct stat info {};
  ASSERT_EQ(lstat(ownFallback.toLocal8Bit().constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(InstanceGuard, OneHolderAtATimeAndSearchesRaiseItsWindow) {
  QTemporaryDir dir;
  RuntimeDir runtime(dir.path().toLocal8Bit());
  InstanceGuard first(QStringLiteral("/usr/bin/some-program"));
  InstanceGuard second(QStringLiteral("/usr/bin/some-program"));
  ASSERT_TRUE(first.Acquire());
  EXPECT_FALSE(second.Acquire());

  QWidget window;
  window.showMinimized();
  QWidget* shown = nullptr;
  first.Listen([&shown] { return shown; });

  // The search blocks, so it runs on a thread while this one answers.
  auto search = [&second] {
    bool raised = false;
    QEventLoop loop;
    std::thread searcher([&] {
      raised = second.SearchRunningCopy();
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    searcher.join();
    return raised;
  };
  EXPECT_FALSE(search());  // no window yet
  shown = &window;
  EXPECT_TRUE(search());
  EXPECT_FALSE(window.isMinimized());

  QFile::remove(first.LockPath());
}

// A receiver that shows a box (a nested event loop) while the socket that brought its
// text goes away, and while a further text arrives: nothing is used after it is gone,
// and the later text comes once the box has closed, not before and not never.
TEST(InstanceGuard, TextsHandedOverWhileABoxIsUpComeAfterIt) {
  QTemporaryDir dir;
  RuntimeDir runtime(dir.path().toLocal8Bit());
  InstanceGuard first(QStringLiteral("/usr/bin/some-program"));
  InstanceGuard second(QStringLiteral("/usr/bin/some-program"));
  ASSERT_TRUE(first.Acquire());
  QWidget window;
  window.show();

  // Searches on a thread, answered by whichever event loop runs on this one.
  const auto searchFrom = [&second](const QString& text, bool& raised, QEventLoop& loop) {
    return std::thread([&second, text, &raised, &loop] {
      raised = second.SearchRunningCopy(text);
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
  };
  std::vector<QString> received;
  std::vector<QString> whileBoxUp;
  bool secondRaised = false;
  first.Listen([&window] { return &window; },
               [&](const QString& text) {
                 received.push_back(text);
                 if (received.size() == 1) {
                   QEventLoop box;  // as a message box's own loop
                   std::thread later = searchFrom(QStringLiteral("two"), secondRaised, box);
                   box.exec();
                   later.join();
                   // Let the second search's delivery be tried while the box is still up.
                   QCoreApplication::processEvents();
                   whileBoxUp = received;
                 }
               });

  bool firstRaised = false;
  QEventLoop loop;
  std::thread searcher = searchFrom(QStringLiteral("one"), firstRaised, loop);
  loop.exec();
  searcher.join();
  for (int i = 0; i < 50 && received.size() < 2; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_TRUE(firstRaised);
  EXPECT_TRUE(secondRaised);
  EXPECT_EQ(whileBoxUp, std::vector<QString>{QStringLiteral("one")});
  EXPECT_EQ(received, (std::vector<QString>{QStringLiteral("one"), QStringLiteral("two")}));
  QFile::remove(first.LockPath());
}

}  // namespace
}  // namespace gridmere
