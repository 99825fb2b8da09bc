/*
 * Answers GeoClue2 calls on a private D-Bus connection with canned replies. One virtual object at
 * the service's root takes the calls for the paths below it on a worker thread, logs them, and
 * answers property reads from a list of locations. moveTo appends to that list on the caller's
 * thread and then signals the change. The mutex guards the list and the log, which both threads
 * touch.
 */
#include "support/fake_geoclue.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QThread>
#include <mutex>

namespace {

// GeoClue's Timestamp: seconds and microseconds since the epoch.
struct GeoClueTimestamp {
  quint64 seconds = 0;
  quint64 microseconds = 0;
};

// Both fields go inside one D-Bus structure, signature (tt); the reader below must take them in
// the same order.
QDBusArgument& operator<<(QDBusArgument& a, const GeoClueTimestamp& t) {
  a.beginStructure();
  a << t.seconds << t.microseconds;
  a.endStructure();
  return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, GeoClueTimestamp& t) {
  a.beginStructure();
  a >> t.seconds >> t.microseconds;
  a.endStructure();
  return a;
}

}  // namespace

// Lets a QVariant hold the timestamp. It stands at global scope, outside both namespaces, as the
// macro needs.
Q_DECLARE_METATYPE(GeoClueTimestamp)

namespace cb::test {

namespace {

const QString kName = QStringLiteral("org.freedesktop.GeoClue2");
const QString kRoot = QStringLiteral("/org/freedesktop/GeoClue2");
// Built from kRoot, so it must stay below it: globals in one file are initialized in the order
// they are written.
const QString kManagerPath = kRoot + QStringLiteral("/Manager");
const QString kClientPath = kRoot + QStringLiteral("/Client/1");
const QString kClientInterface = QStringLiteral("org.freedesktop.GeoClue2.Client");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

struct Location {
  double latitude = 0, longitude = 0, altitude = 0, accuracy = 0;
  GeoClueTimestamp taken;
};

}  // namespace

struct FakeGeoClue::State : QDBusVirtualObject {
  QString connection;
  Options options;
  QThread thread;
  mutable std::mutex mutex;
  std::vector<std::string> calls;
  std::vector<Location> locations;  // object n is Location/n+1
  bool serving = false;

  // Path of the newest location, or "/" while there is none; with two entries it ends in
  // /Location/2. It does not lock, so callers hold the mutex.
  QString locationPath() const {
    return locations.empty() ? QStringLiteral("/")
                             : kRoot + QStringLiteral("/Location/%1").arg(locations.size());
  }

  QString introspect(const QString&) const override { return {}; }

  // Finds a value by object path and property name. An invalid QVariant means there is no such
  // property, and handleMessage then leaves the call unhandled. It runs under the lock that
  // handleMessage took.
  QVariant property(const QString& path, const QString& name) const {
    if (path == kManagerPath && name == QLatin1String("AvailableAccuracyLevel"))
      return QVariant::fromValue(8u);
    if (path == kClientPath && name == QLatin1String("Location"))
      return QVariant::fromValue(QDBusObjectPath(locationPath()));
    const QString prefix = kRoot + QStringLiteral("/Location/");
    if (!path.startsWith(prefix)) return {};
    // Paths count from 1 and the vector from 0, so Location/1 is locations[0]. A tail that is no
    // number converts to 0 and fails the range check.
    const qsizetype n = path.mid(prefix.size()).toLongLong();
    if (n < 1 || n > qsizetype(locations.size())) return {};
    const Location& l = locations[size_t(n - 1)];
    if (name == QLatin1String("Latitude")) return l.latitude;
    if (name == QLatin1String("Longitude")) return l.longitude;
    if (name == QLatin1String("Altitude")) return l.altitude;
    if (name == QLatin1String("Accuracy")) return l.accuracy;
    if (name == QLatin1String("Speed") || name == QLatin1String("Heading")) return -1.0;
    if (name == QLatin1String("Description")) return QString();
    if (name == QLatin1String("Timestamp")) return QVariant::fromValue(l.taken);
    return {};
  }

  bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
    // Held for the whole answer, because property() and locationPath() read the list without
    // locking; the mutex is not recursive, so they must not lock it themselves.
    std::lock_guard<std::mutex> lock(mutex);
    std::string call = m.member().toStdString();
    // Set wraps its value in a D-Bus variant, which is opened here so that the log shows the value
    // itself: setting DesktopId to x on the client is logged as "Set
    // org.freedesktop.GeoClue2.Client DesktopId x".
    for (const QVariant& a : m.arguments()) {
      const QVariant v = a.canConvert<QDBusVariant>() ? a.value<QDBusVariant>().variant() : a;
      call += " " + v.toString().toStdString();
    }
    // Logged before the call is sorted out, so calls left unanswered or refused are in the list
    // too.
    calls.push_back(call);
    if (m.interface() == kProperties && m.member() == QLatin1String("Get") &&
        m.arguments().size() == 2) {
      const QVariant value = property(m.path(), m.arguments()[1].toString());
      if (!value.isValid()) return false;
      bus.send(m.createReply(QVariant::fromValue(QDBusVariant(value))));
      return true;
    }
    // Any Set is acknowledged, but its value is kept only in the log; a later Get does not return
    // it.
    if (m.interface() == kProperties && m.member() == QLatin1String("Set")) {
      bus.send(m.createReply());
      return true;
    }
    if (m.path() == kManagerPath && m.member() == QLatin1String("GetClient")) {
      if (options.answerGetClient)
        bus.send(m.createReply(QVariant::fromValue(QDBusObjectPath(kClientPath))));
      return true;  // unanswered: the caller waits
    }
    // Start and Stop are only acknowledged: moveTo sends its signal whether or not the client was
    // started.
    if (m.path() == kClientPath &&
        (m.member() == QLatin1String("Start") || m.member() == QLatin1String("Stop"))) {
      bus.send(m.createReply());
      return true;
    }
    return false;
  }
};

FakeGeoClue::FakeGeoClue(const std::string& busAddress, Options options)
    : state_(std::make_unique<State>()) {
  // Must come before the first Timestamp is sent, since QtDBus can marshal only types it has been
  // told about.
  qDBusRegisterMetaType<GeoClueTimestamp>();
  State& s = *state_;
  s.options = options;
  // The name under which Qt keeps this connection; moveTo and leave use it to reach the same one
  // again.
  s.connection = QStringLiteral("fake-geoclue");
  QDBusConnection bus =
      QDBusConnection::connectToBus(QString::fromStdString(busAddress), s.connection);
  // Registered from here (it gets a child of this thread), then answering on its own thread so
  // that it answers while the program waits for it; the name comes last, when it can answer.
  const bool registered =
      bus.isConnected() && bus.registerVirtualObject(kRoot, &s, QDBusConnection::SubPath);
  s.moveToThread(&s.thread);
  s.thread.start();
  s.serving = registered && bus.registerService(kName);
}

// The order matters: leaving the bus stops new calls, and the thread must have ended before state_
// is freed, because it runs the object and the QThread is a member of it.
FakeGeoClue::~FakeGeoClue() {
  leave();
  state_->thread.quit();
  state_->thread.wait();
}

bool FakeGeoClue::serving() const { return state_->serving; }

// A second call, such as the destructor's after a test has already left, does nothing. The thread
// keeps running until the destructor.
void FakeGeoClue::leave() {
  if (!state_->serving) return;
  state_->serving = false;
  QDBusConnection::disconnectFromBus(state_->connection);
}

void FakeGeoClue::moveTo(double latitude, double longitude, double altitude, double accuracy) {
  // Both paths are read under the same lock as the append, so they name neighbouring locations;
  // the lock is released before the signal is sent.
  QString before, after;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    before = state_->locationPath();
    Location l{latitude, longitude, altitude, accuracy, {}};
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Splits milliseconds into whole seconds and the rest in microseconds: 5123 ms becomes 5 s and
    // 123000 µs.
    l.taken = {quint64(now / 1000), quint64(now % 1000) * 1000};
    state_->locations.push_back(l);
    after = state_->locationPath();
  }
  QDBusMessage signal =
      QDBusMessage::createSignal(kClientPath, kClientInterface, QStringLiteral("LocationUpdated"));
  // Old path, then new: the first move announces "/" and /Location/1.
  signal << QVariant::fromValue(QDBusObjectPath(before))
         << QVariant::fromValue(QDBusObjectPath(after));
  // Looks the open connection up by name. After leave() there is none, so the send fails and only
  // the list grows.
  QDBusConnection(state_->connection).send(signal);
}

std::vector<std::string> FakeGeoClue::calls() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->calls;
}

}  // namespace cb::test
