// The geometry of a course drawn in OpenStreetMap: where a hole line meets its green, the green's
// centre, the markers measured back from it, and positions in the GPS record's form. Pure
// computation on WGS84 degrees, no files.
#pragma once

#include <optional>
#include <vector>

#include "records/gps_record.h"

namespace cb {

struct GeoPoint {
  double lat = 0;  // degrees, south negative
  double lon = 0;  // degrees, west negative
};
using GeoLine = std::vector<GeoPoint>;  // a way's nodes in order; a ring repeats its first node

// Great-circle distance in meters by the same formula and earth radius as the GPS view uses
// (distanceBetween), unrounded: what we place points by is then what the golfer is shown.
double geoDistance(GeoPoint a, GeoPoint b);
// Length of a line along its nodes, in meters.
double lineLength(const GeoLine& line);

// The position as the GPS record stores it: hemisphere, whole degrees and minutes, ten-thousandths
// of a minute, rounded to nearest; altitude and differential 0, and the satellites of a 2D fix (a
// point on a map is as good as one), so that the screens measure from it as from a fix. Empty for
// a point that is not a finite position on the globe.
GpsPosition toGpsPosition(GeoPoint point);

// Whether point lies inside ring (even-odd rule); a ring of fewer than three points holds nothing.
bool insideRing(GeoPoint point, const GeoLine& ring);
// The area centroid of a ring; the mean of its points when the area is (nearly) zero; nothing for
// an empty ring or one with points that are not finite.
std::optional<GeoPoint> ringCentroid(const GeoLine& ring);
// The shortest distance in meters from point to the ring's outline (0 inside the ring).
double distanceToRing(GeoPoint point, const GeoLine& ring);
// The shortest distance in meters between two shapes, each a line or a ring (a closed line, its
// inside included): 0 where they touch, cross or one holds the other.
double gapBetween(const GeoLine& a, const GeoLine& b);

// Front and back of a green along the hole line (tee first). Front: where the line enters the
// green; back: where it leaves, the line extended past its last node along its last segment when
// it ends inside or short of the green. Either is empty when the line never crosses there.
struct GreenEdges {
  std::optional<GeoPoint> front;
  std::optional<GeoPoint> back;
};
GreenEdges greenEdges(const GeoLine& hole, const GeoLine& green);

// The point of the hole line, walked from its green end back toward the tee, that first lies
// distance meters in a straight line from center: where a marker of that distance stands.
// Nothing when the line never gets that far from center.
std::optional<GeoPoint> pointAtDistance(const GeoLine& hole, GeoPoint center, double distance);

// The point distance meters along the line from its first node; nothing when it is shorter.
std::optional<GeoPoint> pointAlong(const GeoLine& line, double distance);
// The rest of the line from distance meters along it; empty when it is shorter.
GeoLine lineFrom(const GeoLine& line, double distance);

}  // namespace cb
