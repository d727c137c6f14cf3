// SPDX-License-Identifier: MIT
// One running copy per program file and user. The running copy holds a lock named
// after the program file in the user's private runtime directory and answers on a
// local socket of the same name; a later copy asks it to raise its window.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;
class QWidget;

namespace gridmere {

// The window a search raises; null or hidden means "no window yet".
using WindowProvider = std::function<QWidget*()>;

// Takes the text a later copy hands over with its search (what it was started with).
using TextReceiver = std::function<void(const QString& text)>;

// The longest text a later copy hands over, in UTF-8 bytes; a longer one is cut.
inline constexpr int kMaxHandedText = 2048;

// Name of the lock and socket of copies of programFile: a hash of its canonical path.
QString InstanceKey(const QString& programFile);

// $XDG_RUNTIME_DIR when it is a directory of this user closed to others, else a
// private directory of this user under the temporary directory, created with mode
// 0700; empty when neither can be had safely.
QString InstanceDirectory();

class InstanceGuard {
 public:
  explicit InstanceGuard(const QString& programFile);
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  // False when there is no private directory to keep the lock in.
  bool Usable() const { return !directory_.isEmpty(); }

  // Takes the lock; false while a live copy holds it. A lock left by a copy that
  // died is taken over.
  bool Acquire();
  bool Held() const;

  // While the lock is held, answers every search by raising window(), if shown, and
  // giving receive the text the search brought, if any: after the search's socket is
  // done with, from the event loop, one text at a time. A text handed over while
  // receive runs (a box it shows) waits until receive has returned.
  void Listen(const WindowProvider& window, const TextReceiver& receive = {});

  // One search from a later copy, bringing text when it is not empty: true when a
  // running copy raised its window (and took the text).
  bool SearchRunningCopy(const QString& text = {}) const;

  QString LockPath() const;
  QString SocketPath() const;

 private:
  QString directory_;
  QString key_;
  std::unique_ptr<QLockFile> lock_;
  std::unique_ptr<QLocalServer> server_;
};

enum class StartDecision { Start, HandedOver };

// The rule at start-up: with the lock taken, listen and start. Otherwise search up to
// three times, sleeping one second at idle priority after each search that finds no
// window; HandedOver as soon as a running copy raised its window, else start.
// The searches bring text, and the running copy gives the texts of later copies to
// receive.
StartDecision ApplySingleInstanceRule(InstanceGuard& guard, const WindowProvider& window,
                                      const QString& text = {}, const TextReceiver& receive = {});

// Restores a minimised window, raises and activates it, and any modal box over it.
void RaiseWindow(QWidget& window);

}  // namespace gridmere
