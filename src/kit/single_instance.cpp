// SPDX-License-Identifier: MIT
#include "kit/single_instance.h"

#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStringDecoder>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>

namespace gridmere {
namespace {

constexpr int kSearches = 3;
constexpr auto kSleepAfterSearch = std::chrono::milliseconds(1000);
constexpr int kSocketTimeoutMs = 1000;
constexpr char kRaiseRequest[] = "raise\n";
constexpr char kOpenRequest[] = "open ";  // then the text, UTF-8 in base64, and a line feed
constexpr char kRaisedReply[] = "raised\n";
constexpr char kNoWindowReply[] = "none\n";
constexpr qint64 kMaxLine = qint64{4} * kMaxHandedText;

// A directory of this user that no one else may enter or write.
bool IsPrivateDirectory(const QByteArray& path, bool followLinks) {
  struct stat info {};
  const int result = followLinks ? stat(path.constData(), &info) : lstat(path.constData(), &info);
  return result == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0;
}

struct SchedulingPolicy {
  int policy = SCHED_OTHER;
  sched_param parameters{};
};

SchedulingPolicy CurrentPolicy() {
  SchedulingPolicy current;
  pthread_getschedparam(pthread_self(), &current.policy, &current.parameters);
  return current;
}

bool SetPolicy(const SchedulingPolicy& target) {
  return pthread_setschedparam(pthread_self(), target.policy, &target.parameters) == 0;
}

// Linux lets a thread without CAP_SYS_NICE drop to the idle policy but usually not
// come back from it. A throw-away thread with the same policy tries the round trip
// first, so that this thread never stays at idle priority for the life of the form.
bool CanReturnFromIdle(const SchedulingPolicy& previous) {
  bool returned = false;
  std::thread probe([&] {
    const SchedulingPolicy idle{SCHED_IDLE, {}};
    returned = SetPolicy(previous) && SetPolicy(idle) && SetPolicy(previous);
  });
  probe.join();
  return returned;
}

void SleepAtIdlePriority(std::chrono::milliseconds duration) {
  const SchedulingPolicy previous = CurrentPolicy();
  const bool lowered = CanReturnFromIdle(previous) && SetPolicy({SCHED_IDLE, {}});
  std::this_thread::sleep_for(duration);
  if (lowered) SetPolicy(previous);
}

// The text of an open request; false for any other line, or a text that is not base64
// of UTF-8.
bool ReadOpenRequest(const QByteArray& line, QString& text) {
  if (!line.startsWith(kOpenRequest) || !line.endsWith('\n')) return false;
  const QByteArray encoded = line.mid(static_cast<qsizetype>(sizeof kOpenRequest) - 1).chopped(1);
  const auto decoded =
      QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return false;
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  text = utf8.decode(*decoded);
  return !utf8.hasError();
}

// The texts handed over, given to the receiver one at a time outside any socket's
// handler: a receiver may show a box, whose nested event loop may delete the socket
// and bring further texts, which wait until the box has closed.
struct HandedTexts {
  TextReceiver receive;
  std::deque<QString> pending;
  bool delivering = false;
  QTimer soon;  // single-shot at 0: the delivery, from the event loop

  void Deliver() {
    if (delivering) {
      return;  // the delivery under way takes it once its receiver returns
    }
    delivering = true;
    while (!pending.empty()) {
      const QString text = std::move(pending.front());
      pending.pop_front();
      receive(text);
    }
    delivering = false;
  }
};

// Answers a search and is done with the socket before any text is delivered: the
// delivery is queued, to run once this handler has returned.
void AnswerSearch(QLocalSocket& peer, const WindowProvider& window,
                  const std::shared_ptr<HandedTexts>& texts) {
  if (!peer.canReadLine()) {
    if (peer.bytesAvailable() > kMaxLine) peer.abort();
    return;
  }
  const QByteArray line = peer.readLine(kMaxLine);
  QString text;
  const bool open = ReadOpenRequest(line, text);
  QWidget* target = line == kRaiseRequest || open ? window() : nullptr;
  const bool raised = target != nullptr && target->isVisible();
  if (raised) {
    RaiseWindow(*target);
  }
  peer.write(raised ? kRaisedReply : kNoWindowReply);
  peer.flush();
  peer.disconnectFromServer();
  if (raised && open && texts->receive) {
    texts->pending.push_back(text);
    texts->soon.start();
  }
}

}  // namespace

QString InstanceKey(const QString& programFile) {
  const QString canonical = QFileInfo(programFile).canonicalFilePath();
  const QByteArray digest = QCryptographicHash::hash(
      (canonical.isEmpty() ? programFile : canonical).toUtf8(), QCryptographicHash::Sha256);
  return QStringLiteral("gridmere-") + QString::fromLatin1(digest.left(16).toHex());
}

QString InstanceDirectory() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && runtime.startsWith('/') && IsPrivateDirectory(runtime, true)) {
    return QString::fromLocal8Bit(runtime);
  }
  const QByteArray own =
      QDir::tempPath().toLocal8Bit() + "/gridmere-" + QByteArray::number(geteuid());
  if (mkdir(own.constData(), 0700) != 0 && errno != EEXIST) return {};
  return IsPrivateDirectory(own, false) ? QString::fromLocal8Bit(own) : QString();
}

InstanceGuard::InstanceGuard(const QString& programFile)
    : directory_(InstanceDirectory()), key_(InstanceKey(programFile)) {}

InstanceGuard::~InstanceGuard() = default;

QString InstanceGuard::LockPath() const {
  return directory_ + u'/' + key_ + QStringLiteral(".lock");
}

QString InstanceGuard::SocketPath() const {
  return directory_ + u'/' + key_ + QStringLiteral(".socket");
}

bool InstanceGuard::Acquire() {
  if (!Usable()) return false;
  if (Held()) return true;
  auto lock = std::make_unique<QLockFile>(LockPath());
  lock->setStaleLockTime(0);  // stale only when its owner is gone, never by age
  if (!lock->tryLock(0)) return false;
  lock_ = std::move(lock);
  return true;
}

bool InstanceGuard::Held() const { return lock_ != nullptr && lock_->isLocked(); }

void InstanceGuard::Listen(const WindowProvider& window, const TextReceiver& receive) {
  if (!Held() || server_ != nullptr) return;
  auto server = std::make_unique<QLocalServer>();
  server->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(SocketPath());  // left by a copy that died; we hold the lock
  if (!server->listen(SocketPath())) return;
  QLocalServer* listening = server.get();
  auto texts = std::make_shared<HandedTexts>();
  texts->receive = receive;
  texts->soon.setSingleShot(true);
  texts->soon.setInterval(0);
  // The connection lives and dies with the timer, inside texts.
  HandedTexts* handed = texts.get();
  QObject::connect(&texts->soon, &QTimer::timeout, [handed] { handed->Deliver(); });
  QObject::connect(listening, &QLocalServer::newConnection, listening, [listening, window, texts] {
    while (QLocalSocket* peer = listening->nextPendingConnection()) {
      QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
      QObject::connect(peer, &QLocalSocket::readyRead, peer,
                       [peer, window, texts] { AnswerSearch(*peer, window, texts); });
    }
  });
  server_ = std::move(server);
}

bool InstanceGuard::SearchRunningCopy(const QString& text) const {
  if (!Usable()) return false;
  QLocalSocket socket;
  socket.connectToServer(SocketPath());
  if (!socket.waitForConnected(kSocketTimeoutMs)) return false;
  if (text.isEmpty()) {
    socket.write(kRaiseRequest);
  } else {
    QByteArray utf8 = text.toUtf8();
    // Cut at a character's first byte, so that what is sent stays UTF-8.
    qsizetype size = std::min<qsizetype>(utf8.size(), kMaxHandedText);
    while (size > 0 && size < utf8.size() &&
           (static_cast<unsigned char>(utf8[size]) & 0xC0) == 0x80) {
      --size;
    }
    utf8.truncate(size);
    socket.write(kOpenRequest + utf8.toBase64() + '\n');
  }
  if (!socket.waitForBytesWritten(kSocketTimeoutMs)) return false;
  while (!socket.canReadLine()) {
    if (socket.bytesAvailable() > kMaxLine || !socket.waitForReadyRead(kSocketTimeoutMs)) {
      return false;
    }
  }
  return socket.readLine(kMaxLine) == kRaisedReply;
}

StartDecision ApplySingleInstanceRule(InstanceGuard& guard, const WindowProvider& window,
                                      const QString& text, const TextReceiver& receive) {
  if (!guard.Acquire()) {
    for (int search = 0; search < kSearches; ++search) {
      if (guard.SearchRunningCopy(text)) return StartDecision::HandedOver;
      SleepAtIdlePriority(kSleepAfterSearch);
    }
    guard.Acquire();  // the running copy may have ended meanwhile
  }
  guard.Listen(window, receive);
  return StartDecision::Start;
}

void RaiseWindow(QWidget& window) {
  window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window.show();
  window.raise();
  window.activateWindow();
  if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != &window) {
    modal->raise();
    modal->activateWindow();
  }
}

}  // namespace gridmere
