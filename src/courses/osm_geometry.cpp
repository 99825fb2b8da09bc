/*
 * Measures and intersects lines and rings given in degrees, and turns points into GPS record
 * positions. Work along a hole (lengths, markers, points at a distance) uses great-circle
 * distances, while work on outlines projects degrees onto a flat plane in meters, calculates there
 * and projects results back. Nothing is kept between calls: a function that needs a plane builds
 * its own, with the origin at the point or line it is asked about. The public functions that
 * accept or return optional results check their input first, so bad coordinates or too few points
 * end in an empty or infinite answer.
 */
#include "courses/osm_geometry.h"

#include <algorithm>
#include <cmath>

namespace cb {
namespace {

// The GPS view's constants: its pi and a quarter meridian of 20001600 / 2 meters.
constexpr double kPi = 3.14159265;
constexpr double kEarthRadius = 20001600.0 / kPi;
// 20001600 / 180 = 111120 meters, so a ten-thousandth of a minute, the record's finest step, is
// about 0.19 m.
constexpr double kMetersPerDegree = kEarthRadius * kPi / 180.0;

// NaN and infinity fail here as well as values off the globe; the limits themselves (a pole,
// longitude 180) pass.
bool finite(GeoPoint p) {
  return std::isfinite(p.lat) && std::isfinite(p.lon) && std::fabs(p.lat) <= 90 &&
         std::fabs(p.lon) <= 180;
}

// A local plane in meters around an origin: a course is a few kilometers across, where the
// flat picture is far finer than the record's ten-thousandths of a minute.
struct Plane {
  GeoPoint origin;
  // Never zero: the cosine is held at 1e-6 or more, since toGeo divides by this even at a pole.
  double lonScale;  // meters per degree of longitude here

  explicit Plane(GeoPoint o)
      : origin(o), lonScale(kMetersPerDegree * std::max(std::cos(o.lat * kPi / 180.0), 1e-6)) {}

  struct Xy {
    double x, y;
  };
  Xy toXy(GeoPoint p) const {
    double dlon = p.lon - origin.lon;
    // Takes the short way round across the 180th meridian: from 179.999 to -179.999 is -359.998,
    // which becomes 0.002 degrees east.
    if (dlon > 180) dlon -= 360;
    if (dlon < -180) dlon += 360;
    return {dlon * lonScale, (p.lat - origin.lat) * kMetersPerDegree};
  }
  GeoPoint toGeo(Xy q) const {
    double lon = origin.lon + q.x / lonScale;
    if (lon > 180) lon -= 360;
    if (lon < -180) lon += 360;
    return {origin.lat + q.y / kMetersPerDegree, lon};
  }
};

GeoPoint between(GeoPoint a, GeoPoint b, double t) {
  return {a.lat + (b.lat - a.lat) * t, a.lon + (b.lon - a.lon) * t};
}

bool allFinite(const GeoLine& line) { return std::all_of(line.begin(), line.end(), finite); }

// Four nodes are the least for an area: a triangle plus its repeated first node. The ends are
// compared exactly because a ring repeats the same node.
bool closed(const GeoLine& line) {
  return line.size() >= 4 && line.front().lat == line.back().lat &&
         line.front().lon == line.back().lon;
}

// Projects p onto the segment and clamps to its ends; a segment of no length is measured as the
// point a.
double toSegment(Plane::Xy p, Plane::Xy a, Plane::Xy b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  const double t =
      len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// True only for a proper crossing, where each segment's ends lie strictly on opposite sides of the
// other. Touching or overlapping segments give false; gapBetween still gets about 0 for them from
// its end distances.
bool segmentsCross(Plane::Xy a, Plane::Xy b, Plane::Xy c, Plane::Xy d) {
  const auto side = [](Plane::Xy p, Plane::Xy q, Plane::Xy r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

}  // namespace

double geoDistance(GeoPoint a, GeoPoint b) {
  const double toRadians = kPi / 180.0;
  const double latA = a.lat * toRadians, latB = b.lat * toRadians;
  const double lonA = a.lon * toRadians, lonB = b.lon * toRadians;
  const double sLat = std::sin((latA - latB) / 2), sLon = std::sin((lonA - lonB) / 2);
  double h = sLat * sLat + std::cos(latA) * std::cos(latB) * sLon * sLon;
  // Rounding can lift h just above 1 for points on opposite sides of the earth, and asin would
  // then give NaN.
  h = std::clamp(h, 0.0, 1.0);
  return 2 * std::asin(std::sqrt(h)) * kEarthRadius;
}

double lineLength(const GeoLine& line) {
  double total = 0;
  for (size_t i = 1; i < line.size(); ++i) total += geoDistance(line[i - 1], line[i]);
  return total;
}

GpsPosition toGpsPosition(GeoPoint point) {
  GpsPosition p{};
  if (!finite(point)) return p;
  // Whole ten-thousandths of a minute first, so that rounding carries into minutes and degrees.
  const auto split = [](double degrees, uint8_t* d, uint8_t* m, uint16_t* f) {
    // 10.5125 degrees become 6307500 units: 10 degrees, then 307500 left, which is 30 minutes and
    // 7500 ten-thousandths. The sign is dropped here and kept by the hemisphere.
    const long long units = std::llround(std::fabs(degrees) * 600000.0);
    *d = static_cast<uint8_t>(units / 600000);
    *m = static_cast<uint8_t>(units % 600000 / 10000);
    *f = static_cast<uint16_t>(units % 10000);
  };
  p.latHemisphere = point.lat < 0 ? kSouth : kNorth;
  p.lonHemisphere = point.lon < 0 ? kWest : kEast;
  uint16_t latFraction = 0, lonFraction = 0;
  split(point.lat, &p.latDegrees, &p.latMinutes, &latFraction);
  split(point.lon, &p.lonDegrees, &p.lonMinutes, &lonFraction);
  p.latMinuteFraction = latFraction;
  p.lonMinuteFraction = lonFraction;
  p.satellites = kSatellitesOf2dFix;
  return p;
}

// Counts the edges that cross a ray running east from the point, which is the plane's origin; an
// odd count means inside. A repeated first node adds an edge of no length, which changes nothing.
bool insideRing(GeoPoint point, const GeoLine& ring) {
  if (ring.size() < 3 || !finite(point)) return false;
  const Plane plane(point);
  bool inside = false;
  Plane::Xy prev = plane.toXy(ring.back());
  for (const GeoPoint& g : ring) {
    const Plane::Xy cur = plane.toXy(g);
    // Counting y = 0 as below makes a ray through a vertex toggle once, not twice, and keeps the
    // divisor on the next line from being zero.
    if ((cur.y > 0) != (prev.y > 0)) {
      const double x = prev.x + (0 - prev.y) * (cur.x - prev.x) / (cur.y - prev.y);
      if (x > 0) inside = !inside;
    }
    prev = cur;
  }
  return inside;
}

std::optional<GeoPoint> ringCentroid(const GeoLine& ring) {
  if (ring.empty() || !allFinite(ring)) return std::nullopt;
  const Plane plane(ring.front());
  double area2 = 0, cx = 0, cy = 0, mx = 0, my = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Plane::Xy a = plane.toXy(ring[i]);
    const Plane::Xy b = plane.toXy(ring[(i + 1) % ring.size()]);
    // The crosses sum to twice the signed area. A 10 m square from the origin gives area2 = 200
    // and cx = 3000, so the centre is 3000 / 600 = 5. A clockwise ring flips both signs, which
    // cancel.
    const double cross = a.x * b.y - b.x * a.y;
    area2 += cross;
    cx += (a.x + b.x) * cross;
    cy += (a.y + b.y) * cross;
    mx += a.x;
    my += a.y;
  }
  const double n = static_cast<double>(ring.size());
  // Below a square decimeter the ring is a line or a point: its mean is the honest centre.
  if (std::fabs(area2) < 0.02) return plane.toGeo({mx / n, my / n});
  return plane.toGeo({cx / (3 * area2), cy / (3 * area2)});
}

double distanceToRing(GeoPoint point, const GeoLine& ring) {
  if (ring.empty() || !finite(point)) return INFINITY;
  if (insideRing(point, ring)) return 0;
  const Plane plane(point);
  double best = INFINITY;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Plane::Xy a = plane.toXy(ring[i]);
    const Plane::Xy b = plane.toXy(ring[(i + 1) % ring.size()]);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // The point is the origin, so its projection onto the edge reduces to this. A ring of one
    // point makes a single edge of no length and is measured as that point.
    double t = len2 > 0 ? -(a.x * dx + a.y * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double x = a.x + t * dx, y = a.y + t * dy;
    best = std::min(best, std::sqrt(x * x + y * y));
  }
  return best;
}

double gapBetween(const GeoLine& a, const GeoLine& b) {
  if (a.empty() || b.empty() || !allFinite(a) || !allFinite(b)) return INFINITY;
  // One node is enough to test: if b is only partly inside, an edge of it crosses the outline and
  // the loop below finds that. An open line has no inside.
  if (closed(a) && insideRing(b.front(), a)) return 0;
  if (closed(b) && insideRing(a.front(), b)) return 0;
  const Plane plane(a.front());
  std::vector<Plane::Xy> p, q;
  for (const GeoPoint& g : a) p.push_back(plane.toXy(g));
  for (const GeoPoint& g : b) q.push_back(plane.toXy(g));
  // A lone point becomes a segment of no length, so that the loops, which start at 1, still
  // measure it.
  if (p.size() == 1) p.push_back(p.front());
  if (q.size() == 1) q.push_back(q.front());
  double best = INFINITY;
  for (size_t i = 1; i < p.size(); ++i) {
    for (size_t j = 1; j < q.size(); ++j) {
      if (segmentsCross(p[i - 1], p[i], q[j - 1], q[j])) return 0;
      // Apart, two segments are nearest at an end of one of them.
      best = std::min({best, toSegment(p[i - 1], q[j - 1], q[j]), toSegment(p[i], q[j - 1], q[j]),
                       toSegment(q[j - 1], p[i - 1], p[i]), toSegment(q[j], p[i - 1], p[i])});
    }
  }
  return best;
}

GreenEdges greenEdges(const GeoLine& hole, const GeoLine& green) {
  GreenEdges edges;
  if (hole.size() < 2 || green.size() < 3 || !allFinite(hole) || !allFinite(green)) return edges;
  const Plane plane(hole.back());
  std::vector<Plane::Xy> line;
  for (const GeoPoint& p : hole) line.push_back(plane.toXy(p));
  std::vector<Plane::Xy> ring;
  for (const GeoPoint& p : green) ring.push_back(plane.toXy(p));

  // Carry the line on past its end, along its last real segment, far enough to leave the green
  // wherever it is.
  size_t before = line.size() - 1;
  // Repeated last nodes give no direction, so step back to the last node that differs; if there is
  // none, the line cannot be extended and both edges stay empty.
  while (before > 0 && line[before - 1].x == line.back().x && line[before - 1].y == line.back().y)
    --before;
  if (before == 0) return edges;
  const Plane::Xy end = line.back();
  const double dx = end.x - line[before - 1].x, dy = end.y - line[before - 1].y;
  const double segment = std::hypot(dx, dy);
  double reach = 1;
  // Going farther than the farthest outline point puts the new end outside the green, so a line
  // that ended inside must cross the outline on its way out.
  for (const Plane::Xy& q : ring) reach = std::max(reach, std::hypot(q.x - end.x, q.y - end.y));
  reach += 1;
  line.push_back({end.x + dx / segment * reach, end.y + dy / segment * reach});

  // Every crossing of the line with the outline, by its position along the line.
  std::vector<std::pair<double, Plane::Xy>> crossings;
  double walked = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    const Plane::Xy a = line[i - 1], b = line[i];
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double length = std::hypot(ex, ey);
    for (size_t j = 0; j < ring.size(); ++j) {
      const Plane::Xy c = ring[j], d = ring[(j + 1) % ring.size()];
      const double fx = d.x - c.x, fy = d.y - c.y;
      // Solves a + t·e = c + u·f, with t along the hole segment and u along the green edge. Zero
      // means parallel, or one of them without length; an edge lying along the line is skipped and
      // its neighbours supply the crossings.
      const double denominator = ex * fy - ey * fx;
      if (std::fabs(denominator) < 1e-12) continue;
      const double t = ((c.x - a.x) * fy - (c.y - a.y) * fx) / denominator;
      const double u = ((c.x - a.x) * ey - (c.y - a.y) * ex) / denominator;
      if (t < 0 || t > 1 || u < 0 || u > 1) continue;
      crossings.push_back({walked + t * length, {a.x + t * ex, a.y + t * ey}});
    }
    walked += length;
  }
  std::sort(crossings.begin(), crossings.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  // A vertex on the line counts twice (once per edge): keep one.
  std::vector<std::pair<double, Plane::Xy>> distinct;
  for (const auto& c : crossings) {
    // Crossings are in order of meters walked, so comparing with the last one kept is enough. This
    // also merges the pair found when a node of the hole line lies on the outline.
    if (distinct.empty() || c.first - distinct.back().first > 1e-6) distinct.push_back(c);
  }
  size_t next = 0;
  // From a start outside, crossings at 340 and 365 m give the front and the back. From a start
  // inside there is no entry, so the first crossing is already the back. Where the line re-enters
  // a curved green, later crossings are ignored.
  if (!insideRing(hole.front(), green)) {
    if (distinct.empty()) return edges;
    edges.front = plane.toGeo(distinct[0].second);
    next = 1;
  }
  if (next < distinct.size()) edges.back = plane.toGeo(distinct[next].second);
  return edges;
}

std::optional<GeoPoint> pointAtDistance(const GeoLine& hole, GeoPoint center, double distance) {
  if (hole.empty() || !allFinite(hole) || !finite(center) || !(distance > 0)) return std::nullopt;
  for (size_t i = hole.size() - 1; i > 0; --i) {
    const GeoPoint a = hole[i], b = hole[i - 1];  // a nearer the green
    // Looks for the segment where the walk passes from nearer than distance to at least that far.
    // A green end already beyond distance does not count until the line has come within it.
    if (!(geoDistance(center, a) < distance) || !(geoDistance(center, b) >= distance)) continue;
    // Straight-line distance does not grow evenly along the segment, so the place is found by
    // halving: lo stays nearer than distance, hi at or beyond it, and hi is returned.
    double lo = 0, hi = 1;
    for (int step = 0; step < 60; ++step) {
      const double mid = (lo + hi) / 2;
      (geoDistance(center, between(a, b, mid)) < distance ? lo : hi) = mid;
    }
    return between(a, b, hi);
  }
  return std::nullopt;
}

std::optional<GeoPoint> pointAlong(const GeoLine& line, double distance) {
  if (line.empty() || !allFinite(line) || !(distance >= 0)) return std::nullopt;
  double walked = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    const double step = geoDistance(line[i - 1], line[i]);
    // With nodes 200 and 100 m apart, distance 250 falls in the second segment at (250 - 200) /
    // 100 = 0.5. Requiring a step above 0 avoids 0 / 0 when distance is 0 and the first nodes
    // coincide.
    if (walked + step >= distance && step > 0)
      return between(line[i - 1], line[i], (distance - walked) / step);
    walked += step;
  }
  return std::nullopt;
}

GeoLine lineFrom(const GeoLine& line, double distance) {
  if (line.empty() || !allFinite(line) || !(distance >= 0)) return {};
  double walked = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    const double step = geoDistance(line[i - 1], line[i]);
    if (walked + step >= distance && step > 0) {
      // When distance falls right on node i, the cut point equals that node and the result starts
      // with it twice; callers must accept such a segment of no length.
      GeoLine rest{between(line[i - 1], line[i], (distance - walked) / step)};
      rest.insert(rest.end(), line.begin() + static_cast<std::ptrdiff_t>(i), line.end());
      return rest;
    }
    walked += step;
  }
  return {};
}

}  // namespace cb
