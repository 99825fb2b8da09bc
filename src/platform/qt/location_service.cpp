// The system's location service through Qt Positioning, on a thread of its own with its own event
// loop: GeoClue2 answers over the system bus, and the plugin reads some of its properties with
// blocking calls, which must not stop the screens.
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QFile>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QThread>
#include <QVariantMap>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/location.h"

namespace cb {
namespace {

const QString kGeoClue = QStringLiteral("org.freedesktop.GeoClue2");
// GeoClue asks the desktop's agent about an application by its desktop entry's name.
const QString kDesktopId = QStringLiteral("caddiebrain");
constexpr int kUpdateIntervalMs = 1000;

// Qt's NMEA source gives the position; the fix quality and the satellites in use come from the
// GGA sentence itself, as the serial reader takes them.
class NmeaSource : public QNmeaPositionInfoSource {
 public:
  using QNmeaPositionInfoSource::QNmeaPositionInfoSource;
  int quality = -1;
  int satellites = -1;

 protected:
  bool parsePosInfoFromNmeaData(const char* data, int size, QGeoPositionInfo* info,
                                bool* hasFix) override {
    const QByteArray line(data, size);
    if (line.size() > 6 && line[0] == '$' && line.mid(3, 3) == "GGA") {
      const QList<QByteArray> fields = line.split(',');
      bool ok = false;
      if (fields.size() > 7) {
        const int q = fields[6].toInt(&ok);
        quality = ok ? q : -1;
        const int n = fields[7].toInt(&ok);
        satellites = ok ? n : -1;
      }
    }
    return QNmeaPositionInfoSource::parsePosInfoFromNmeaData(data, size, info, hasFix);
  }
};

class Service : public LocationService, public QThread {
 public:
  Service(QString source, LocationListener listener)
      : source_(std::move(source)), listener_(std::move(listener)) {}
  ~Service() override {
    quit();
    wait();
  }

 protected:
  void run() override {
    std::unique_ptr<QGeoPositionInfoSource> positions;
    std::unique_ptr<QFile> file;
    NmeaSource* nmea = nullptr;
    std::unique_ptr<QDBusServiceWatcher> watcher;
    if (source_.isEmpty()) {
      QVariantMap parameters;
      parameters.insert(QStringLiteral("desktopId"), kDesktopId);
      positions.reset(
          QGeoPositionInfoSource::createSource(QStringLiteral("geoclue2"), parameters, nullptr));
      if (positions) {
        // The service leaving the bus is not told by the plugin: nothing more would come.
        watcher = std::make_unique<QDBusServiceWatcher>(
            kGeoClue, QDBusConnection::systemBus(), QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(watcher.get(), &QDBusServiceWatcher::serviceUnregistered,
                         [this] { lost(); });
      }
    } else {
      file = std::make_unique<QFile>(source_);
      if (file->open(QIODevice::ReadOnly)) {
        nmea = new NmeaSource(QNmeaPositionInfoSource::SimulationMode);
        nmea->setDevice(file.get());
        positions.reset(nmea);
      }
    }
    if (!positions) {
      lost();
      return;
    }
    // The plugin hands out the position it saved at the last run first, as if it were new: a
    // golfer who has walked since would read the distances from where he stood then.
    const QGeoPositionInfo saved = positions->lastKnownPosition();
    bool first = true;
    QObject::connect(positions.get(), &QGeoPositionInfoSource::positionUpdated,
                     [&](const QGeoPositionInfo& info) {
                       const bool replayed = first && saved.isValid() && info == saved;
                       first = false;
                       if (!replayed) report(info, nmea);
                     });
    QObject::connect(
        positions.get(), &QGeoPositionInfoSource::errorOccurred,
        [this](QGeoPositionInfoSource::Error e) {
          if (e == QGeoPositionInfoSource::AccessError || e == QGeoPositionInfoSource::ClosedError)
            lost();
        });
    positions->setPreferredPositioningMethods(QGeoPositionInfoSource::SatellitePositioningMethods);
    // A recording is replayed at its own pace; the service is asked for a position a second.
    positions->setUpdateInterval(nmea ? 0 : kUpdateIntervalMs);
    positions->startUpdates();
    if (!gone_) exec();
    if (!gone_) positions->stopUpdates();
    // Destroyed here, on the thread that made them.
    watcher.reset();
    positions.reset();
    file.reset();
  }

 private:
  void report(const QGeoPositionInfo& info, const NmeaSource* nmea) {
    if (gone_ || !listener_.position) return;
    LocationFix fix;
    const QGeoCoordinate c = info.coordinate();
    fix.valid = info.isValid() && c.isValid() && (!nmea || nmea->quality != 0);
    if (fix.valid) {
      fix.latitude = c.latitude();
      fix.longitude = c.longitude();
      fix.hasAltitude = c.type() == QGeoCoordinate::Coordinate3D && std::isfinite(c.altitude());
      if (fix.hasAltitude) fix.altitude = c.altitude();
    }
    if (nmea) {
      fix.quality = nmea->quality;
      fix.satellites = nmea->satellites;
    }
    listener_.position(fix);
  }
  void lost() {
    if (gone_.exchange(true)) return;
    if (listener_.unavailable) listener_.unavailable();
    quit();
  }

  QString source_;
  LocationListener listener_;
  std::atomic<bool> gone_{false};
};

}  // namespace

std::unique_ptr<LocationService> startLocationService(const std::string& source,
                                                      LocationListener listener) {
  auto service = std::make_unique<Service>(QString::fromStdString(source), std::move(listener));
  service->start();
  return service;
}

}  // namespace cb
