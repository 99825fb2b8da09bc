#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QFileInfo>
#include <QString>
#include <cstdlib>
#include <optional>

#include "platform/power.h"

namespace cb {
namespace {

constexpr int kCallTimeoutMs = 2000;
const QString kWho = QStringLiteral("Caddiebrain");
const QString kWhy = QStringLiteral("A round of golf is in play");

const QString kScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kLoginManager = QStringLiteral("org.freedesktop.login1.Manager");

// Our own connections, by address: the addresses are read afresh each time, so a desktop session
// started after the program (or a test's bus) is found.
const QString kSessionName = QStringLiteral("caddiebrain-awake-session");
const QString kSystemName = QStringLiteral("caddiebrain-awake-system");

QString sessionAddress() {
  const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (env && *env) return QString::fromLocal8Bit(env);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    const QString bus = QString::fromLocal8Bit(runtime) + QStringLiteral("/bus");
    if (QFileInfo::exists(bus)) return QStringLiteral("unix:path=") + bus;
  }
  return {};
}

QString systemAddress() {
  const char* env = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
  if (env && *env) return QString::fromLocal8Bit(env);
  return QStringLiteral("unix:path=/run/dbus/system_bus_socket");
}

// A fresh connection to the bus at address under name (one left from before is dropped), or
// none.
std::optional<QDBusConnection> openBus(const QString& address, const QString& name) {
  QDBusConnection::disconnectFromBus(name);
  if (address.isEmpty()) return std::nullopt;
  QDBusConnection bus = QDBusConnection::connectToBus(address, name);
  if (!bus.isConnected()) {
    QDBusConnection::disconnectFromBus(name);
    return std::nullopt;
  }
  return bus;
}

bool offers(const QDBusConnection& bus, const QString& service) {
  QDBusConnectionInterface* names = bus.interface();
  if (!names) return false;
  if (names->isServiceRegistered(service).value()) return true;
  const QDBusReply<QStringList> activatable = names->activatableServiceNames();
  return activatable.isValid() && activatable.value().contains(service);
}

enum class Held { none, screenSaver, login };

struct Inhibition {
  Held held = Held::none;
  uint cookie = 0;               // the screen saver's
  QDBusUnixFileDescriptor lock;  // logind's: held open while inhibiting
};

Inhibition& inhibition() {
  static Inhibition state;
  return state;
}

bool holdScreenSaver(Inhibition& state) {
  std::optional<QDBusConnection> bus = openBus(sessionAddress(), kSessionName);
  if (!bus) return false;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kScreenSaver, kScreenSaverPath, kScreenSaver, "Inhibit");
  call << kWho << kWhy;
  const QDBusMessage reply = bus->call(call, QDBus::Block, kCallTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
    QDBusConnection::disconnectFromBus(kSessionName);
    return false;
  }
  // The connection stays open while the cookie is held: a screen saver lets go of what a client
  // that leaves the bus held.
  state.held = Held::screenSaver;
  state.cookie = reply.arguments().front().toUInt();
  return true;
}

bool holdLogin(Inhibition& state) {
  std::optional<QDBusConnection> bus = openBus(systemAddress(), kSystemName);
  if (!bus) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(kLogin, kLoginPath, kLoginManager, "Inhibit");
  call << QStringLiteral("idle") << kWho << kWhy << QStringLiteral("block");
  const QDBusReply<QDBusUnixFileDescriptor> reply = bus->call(call, QDBus::Block, kCallTimeoutMs);
  // The lock is the file descriptor itself; the connection is not needed to keep it.
  QDBusConnection::disconnectFromBus(kSystemName);
  if (!reply.isValid() || !reply.value().isValid()) return false;
  state.held = Held::login;
  state.lock = reply.value();
  return true;
}

void letGo(Inhibition& state) {
  if (state.held == Held::screenSaver) {
    QDBusConnection bus(kSessionName);
    if (bus.isConnected()) {
      QDBusMessage call =
          QDBusMessage::createMethodCall(kScreenSaver, kScreenSaverPath, kScreenSaver, "UnInhibit");
      call << state.cookie;
      bus.call(call, QDBus::Block, kCallTimeoutMs);
    }
    QDBusConnection::disconnectFromBus(kSessionName);
  }
  state = Inhibition{};  // logind's lock ends as its descriptor closes
}

}  // namespace

bool keepAwake(bool on) {
  Inhibition& state = inhibition();
  if (!on) {
    if (state.held != Held::none) letGo(state);
    return true;
  }
  if (state.held != Held::none) return true;
  return holdScreenSaver(state) || holdLogin(state);
}

bool keptAwake() { return inhibition().held != Held::none; }

bool canKeepAwake() {
  bool found = false;
  const QString probe = QStringLiteral("caddiebrain-awake-probe");
  if (std::optional<QDBusConnection> bus = openBus(sessionAddress(), probe))
    found = offers(*bus, kScreenSaver);
  if (!found)
    if (std::optional<QDBusConnection> bus = openBus(systemAddress(), probe))
      found = offers(*bus, kLogin);
  QDBusConnection::disconnectFromBus(probe);
  return found;
}

}  // namespace cb
