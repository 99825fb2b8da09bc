// Desktop services that keep the machine awake, faked on a private bus (support/private_bus.h):
// the screen saver's or logind's inhibitor, served by the test process on a connection and a
// thread of its own, recording what the program asks.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDBusVirtualObject>
#include <QThread>
#include <mutex>
#include <string>
#include <vector>

namespace cb::test {

// A desktop service answering one interface's calls on its own connection, in its own thread, so
// that it answers while the program waits for it.
class FakeService : public QDBusVirtualObject {
 public:
  ~FakeService() override {
    for (int fd : locks_) close(fd);
  }
  std::vector<std::string> calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  // logind's locks as the program holds them: true while the last one is still open there.
  bool lockHeld() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (locks_.empty()) return false;
    pollfd p{locks_.back(), POLLIN, 0};
    if (poll(&p, 1, 0) == 0) return true;  // nothing to read and not closed
    char c;
    return read(locks_.back(), &c, 1) != 0;  // 0: every copy of the other end is closed
  }
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
    std::string call = m.member().toStdString();
    for (const QVariant& a : m.arguments()) call += " " + a.toString().toStdString();
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(call);
    if (m.interface() == QLatin1String("org.freedesktop.ScreenSaver")) {
      bus.send(m.member() == QLatin1String("Inhibit") ? m.createReply(QVariant::fromValue(7u))
                                                      : m.createReply());
      return true;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    locks_.push_back(ends[0]);
    bus.send(m.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1]))));
    close(ends[1]);
    return true;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<int> locks_;
};

// Serves a FakeService as name at path on the bus until it goes.
class Served {
 public:
  Served(const std::string& address, const char* name, const char* path)
      : connection_(QStringLiteral("fake-") + QLatin1String(name)) {
    service_.moveToThread(&thread_);
    thread_.start();
    QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromStdString(address), connection_);
    EXPECT_TRUE(bus.isConnected());
    EXPECT_TRUE(bus.registerVirtualObject(QLatin1String(path), &service_));
    EXPECT_TRUE(bus.registerService(QLatin1String(name)));
  }
  ~Served() {
    QDBusConnection::disconnectFromBus(connection_);
    thread_.quit();
    thread_.wait();
  }
  FakeService& service() { return service_; }

 private:
  QString connection_;
  FakeService service_;
  QThread thread_;
};

inline constexpr char kScreenSaver[] = "org.freedesktop.ScreenSaver";
inline constexpr char kLogin[] = "org.freedesktop.login1";
// What the program asks of the screen saver while a round is in play, as FakeService records it.
inline const std::string kInhibit = "Inhibit Caddiebrain A round of golf is in play";

}  // namespace cb::test
