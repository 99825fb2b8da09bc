#!/usr/bin/env python3
"""Draws the fictional courses of the OpenStreetMap import tests and writes them as .osm files,
with a .truth file per course listing the drawn positions the tests measure against.

    python3 make_fixtures.py            (in this folder)
    g++ -std=c++20 -O1 osm_to_pbf.cpp -o /tmp/osm_to_pbf -lexpat -lz -lbz2 -pthread
    /tmp/osm_to_pbf links18.osm links18.osm.pbf
"""
import math
import struct
import zlib

M_PER_DEG = 111320.0


class Map:
    def __init__(self):
        self.nodes, self.ways, self.relations = [], [], []
        self.next_id = 1000
        self.node_tags = {}

    def new_id(self):
        self.next_id += 1
        return self.next_id

    def node(self, lat, lon, tags=None):
        i = self.new_id()
        self.nodes.append((i, lat, lon))
        if tags:
            self.node_tags[i] = tags
        return i

    def way(self, points, tags, closed=False):
        ids = [self.node(*p) for p in points]
        if closed:
            ids.append(ids[0])
        i = self.new_id()
        self.ways.append((i, ids, tags))
        return i

    def multipolygon(self, rings, tags):
        members = [self.way(r, {}, closed=True) for r in rings]
        self.relations.append((self.new_id(), members, dict(tags, type="multipolygon")))

    def write(self, path, ways_first=False):
        esc = lambda s: s.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")
        tag = lambda tags: "".join(f'    <tag k="{esc(k)}" v="{esc(v)}"/>\n' for k, v in tags.items())
        with open(path, "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n<osm version="0.6" generator="make_fixtures.py">\n')
            nodes = ""
            for i, lat, lon in self.nodes:
                nodes += f'  <node id="{i}" version="1" lat="{lat:.7f}" lon="{lon:.7f}"'
                tags = self.node_tags.get(i)
                nodes += f'>\n{tag(tags)}  </node>\n' if tags else "/>\n"
            if not ways_first:
                f.write(nodes)
            for i, ids, tags in self.ways:
                f.write(f'  <way id="{i}" version="1">\n')
                f.write("".join(f'    <nd ref="{n}"/>\n' for n in ids) + tag(tags) + "  </way>\n")
            if ways_first:  # as an Overpass answer has it
                f.write(nodes)
            for i, members, tags in self.relations:
                f.write(f'  <relation id="{i}" version="1">\n')
                f.write("".join(f'    <member type="way" ref="{m}" role="outer"/>\n' for m in members))
                f.write(tag(tags) + "  </relation>\n")
            f.write("</osm>\n")


class Plane:
    """Meters east and north of an origin, as degrees (7 decimals, as the map stores them)."""

    def __init__(self, lat, lon):
        self.lat, self.lon = lat, lon

    def at(self, east, north):
        lat = round(self.lat + north / M_PER_DEG, 7)
        lon = round(self.lon + east / (M_PER_DEG * math.cos(math.radians(self.lat))), 7)
        return (lat, lon)


def polygon(plane, cx, cy, along, across, heading, sides=6):
    """A ring of `sides` points around (cx, cy): the first and the middle one on the axis."""
    hx, hy = math.sin(heading), math.cos(heading)
    pts = []
    for k in range(sides):
        a = 2 * math.pi * k / sides
        u, v = math.cos(a) * along, math.sin(a) * across
        pts.append(plane.at(cx + u * hx + v * hy, cy + u * hy - v * hx))
    return pts


class Course:
    def __init__(self, m, plane, name, tags, boundary, relation=False):
        self.m, self.plane, self.truth = m, plane, []
        ring = [plane.at(*p) for p in boundary]
        tags = dict(tags, leisure="golf_course", name=name)
        if relation:
            m.multipolygon([ring], tags)
        else:
            m.way(ring, tags, closed=True)

    def hole(self, ref, tee, length_m, heading_deg, tags, bend=0.0, end=0.0, green=True,
             green_relation=False, tee_tags=None, hazards=()):
        """A hole from tee (east, north) heading_deg from north; bend pushes a middle node
        sideways; end moves the line's last node along the axis from the green's centre."""
        p = self.plane
        h = math.radians(heading_deg)
        tx, ty = tee
        if bend:
            mx = tx + math.sin(h) * length_m * 0.55 + math.cos(h) * bend
            my = ty + math.cos(h) * length_m * 0.55 - math.sin(h) * bend
            # the last leg heads for the green from the bend
            rest = length_m * 0.45
            last = math.atan2(math.sin(h) * length_m - (mx - tx) + tx - tx,
                              math.cos(h) * length_m - (my - ty))
            gx, gy = mx + math.sin(last) * rest, my + math.cos(last) * rest
            h_green = last
            line = [(tx, ty), (mx, my)]
        else:
            gx, gy = tx + math.sin(h) * length_m, ty + math.cos(h) * length_m
            h_green = h
            line = [(tx, ty)]
        ex, ey = gx + math.sin(h_green) * end, gy + math.cos(h_green) * end
        line.append((ex, ey))
        t = {"golf": "hole"}
        if ref is not None:
            t["ref"] = str(ref)
        t.update(tags)
        self.m.way([p.at(*q) for q in line], t)
        self.m.way(polygon(p, tx, ty, 6, 4, h, 4), dict({"golf": "tee"}, **(tee_tags or {})), closed=True)
        along = 16
        if green:
            ring = polygon(p, gx, gy, along, 12, h_green)
            if green_relation:
                self.m.multipolygon([ring], {"golf": "green"})
            else:
                self.m.way(ring, {"golf": "green"}, closed=True)
        for kind, side, back in hazards:  # meters to the right of the green, meters behind it
            bx = gx + math.cos(h_green) * side + math.sin(h_green) * back
            by = gy - math.sin(h_green) * side + math.cos(h_green) * back
            ring = polygon(p, bx, by, 6, 4, h_green)
            if kind == "pond":
                self.m.multipolygon([polygon(p, bx, by, 14, 9, h_green, 8)], {"natural": "water"})
            elif kind == "ditch":  # water across the hole, 50 m wide
                self.m.way(polygon(p, bx, by, 8, 25, h_green, 8), {"golf": "water_hazard"}, closed=True)
            elif kind == "water":
                self.m.way(polygon(p, bx, by, 14, 9, h_green, 8), {"golf": "water_hazard"}, closed=True)
            else:
                self.m.way(ring, {"golf": "bunker"}, closed=True)
        front = p.at(gx - math.sin(h_green) * along, gy - math.cos(h_green) * along)
        back = p.at(gx + math.sin(h_green) * along, gy + math.cos(h_green) * along)
        self.truth.append((ref, p.at(tx, ty), p.at(gx, gy), front, back,
                           [p.at(*q) for q in line]))

    def write_truth(self, path):
        with open(path, "w") as f:
            f.write("# hole  tee lat lon  green centre lat lon  front lat lon  back lat lon  "
                    "line length m\n")
            for ref, tee, centre, front, back, line in self.truth:
                length = sum(haversine(line[i], line[i + 1]) for i in range(len(line) - 1))
                vals = [*tee, *centre, *front, *back]
                f.write(f"{ref} " + " ".join(f"{v:.7f}" for v in vals) + f" {length:.3f}\n")


def haversine(a, b):
    r = 6371008.8
    la, lb = math.radians(a[0]), math.radians(b[0])
    h = math.sin((la - lb) / 2) ** 2 + math.cos(la) * math.cos(lb) * math.sin(
        math.radians(a[1] - b[1]) / 2) ** 2
    return 2 * r * math.asin(math.sqrt(h))


YD = 0.9144


def links18():
    m = Map()
    c = Course(m, Plane(47.05, 7.72), "Brackenridge Links",
               {"addr:city": "Lützelflüh", "addr:state": "Bern", "addr:country": "CH"},
               [(-150, -150), (1300, -150), (1300, 1100), (-150, 1100)])
    # a hole 1 of some other course, outside this one: first in the file, and not taken
    m.way([c.plane.at(5000, 5000), c.plane.at(5300, 5000)], {"golf": "hole", "ref": "1"})
    pars = [4, 4, 3, 5, 4, 3, 4, 5, 4, 4, 3, 5, 4, 4, 3, 4, 5, 4]
    yards = [380, 410, 165, 480, 365, 140, 400, 470, 350, 390, 185, 460, 420, 340, 130, 405, 475, 375]
    index = [7, 3, 15, 1, 11, 17, 5, 9, 13, 8, 16, 2, 6, 12, 18, 4, 10, 14]
    for i in range(18):
        north = i % 2 == 0
        tee = (i * 70, 0 if north else 480 * YD)
        length = yards[i] * YD
        if not north:  # the southbound holes start where their length reaches the row
            tee = (i * 70, length)
        # dist as mappers write it: mostly meters, sometimes yards
        dist = f"{yards[i]} yd" if i % 3 == 0 else f"{round(length)}"
        tags = {"par": str(pars[i]), "handicap": str(index[i]), "dist": dist}
        hazards = [("bunker", -24, 0)]
        if pars[i] >= 4:
            # a fairway bunker beside the landing area, from the green's side
            hazards.append(("bunker", 22, -(length - 220 * YD)))
        if i == 2:
            hazards.append(("pond", 30, -40))  # short right of the par 3
        if i == 6:  # more hazards than the record holds
            hazards += [("bunker", 24, 0), ("bunker", 0, 26), ("bunker", 90, 0)]
        if i == 11:
            hazards.append(("water", -30, -(length - 230 * YD)))
        c.hole(i + 1, tee, length, 0 if north else 180, tags,
               bend=25 if pars[i] == 5 else 0,
               end=-19 if i == 8 else (28 if i == 17 else 0),
               green_relation=i == 4,
               tee_tags={"name": "yellow"} if i == 0 else None,
               hazards=hazards)
    m.write("links18.osm")
    m.write("links18_ways_first.osm", ways_first=True)
    c.write_truth("links18.truth")


def pampas9():
    m = Map()
    c = Course(m, Plane(-34.55, -58.52), "Pampas Nine", {"addr:city": "Lomas"},
               [(-100, -100), (800, -100), (800, 600), (-100, 600)])
    specs = [  # par, handicap, dist, yards drawn, green
        ("4", "5", None, 360, True),
        ("4", "1", "320 m", 350, True),
        (None, "9", None, 150, True),
        ("5", "3", "383 yd", 380, True),
        ("4", "7", None, 330, False),
        ("3", "8", "abc", 170, True),
        (None, None, None, 400, True),
        ("4", "2", None, 300, True),
        ("4", "4", "350", 370, True),
    ]
    for i, (par, hcp, dist, yards, green) in enumerate(specs):
        tags = {}
        if par:
            tags["par"] = par
        if hcp:
            tags["handicap"] = hcp
        if dist:
            tags["dist"] = dist
        c.hole(None if i == 7 else i + 1, (i * 80, 0), yards * YD, 0, tags, green=green)
    m.write("pampas9.osm")
    c.write_truth("pampas9.truth")


def two_courses():
    m = Map()
    north = Course(m, Plane(55.0, -1.5), "North Links", {}, [(-50, -50), (300, -50), (300, 400), (-50, 400)])
    south = Course(m, Plane(54.98, -1.5), "South Links", {"addr:country": "GB"},
                   [(-50, -50), (300, -50), (300, 400), (-50, 400)], relation=True)
    for c in (north, south):
        for i in range(2):
            c.hole(i + 1, (i * 100, 0), 300 * YD, 0, {"par": "4", "handicap": str(i + 1)})
    m.write("two_courses.osm")


def carries():
    """Water a golfer must carry, which the import stores with its hole and no other."""
    m = Map()
    c = Course(m, Plane(52.3, 4.6), "Waterside", {},
               [(-80, -80), (220, -80), (220, 480), (-80, 480)])
    # a pond on the line whose far edge lies 35 m short of the green's front edge (the green
    # reaches 16 m either side of its centre, the pond 14 m), and a greenside bunker
    c.hole(1, (0, 0), 330, 0, {"par": "4", "handicap": "1"},
           hazards=[("pond", 0, -(16 + 35 + 14)), ("bunker", -24, 0)])
    # water across the fairway 100 m short of the green, reaching to 35 m from hole 1's line,
    # and a greenside bunker 36 m from hole 1's green: both are hole 2's
    c.hole(2, (60, 0), 366, 0, {"par": "4", "handicap": "2"},
           hazards=[("ditch", 0, -100), ("bunker", -20, 0)])
    # a par 3 over a pond in front of the tee
    c.hole(3, (140, 0), 150, 0, {"par": "3", "handicap": "3"}, hazards=[("pond", 0, -100)])
    m.write("carries.osm")


def no_course():
    m = Map()
    # a hole alone, without its course area
    p = Plane(10.0, 10.0)
    m.way([p.at(0, 0), p.at(0, 300)], {"golf": "hole", "ref": "1", "par": "4"})
    m.write("no_course.osm")


def unusable_courses():
    # a course whose outline way was left open, with a hole on it
    m = Map()
    p = Plane(10.0, 10.0)
    m.way([p.at(-50, -50), p.at(50, -50), p.at(50, 400), p.at(-50, 400)],
          {"leisure": "golf_course", "name": "Open Fields"})
    m.way([p.at(0, 0), p.at(0, 300)], {"golf": "hole", "ref": "1", "par": "4"})
    m.write("open_outline.osm")
    # a course mapped as a single node
    m = Map()
    m.node(*p.at(0, 0), {"leisure": "golf_course", "name": "Point Golf"})
    m.write("point_course.osm")


# --- PBF written by hand, for what no writer puts out: strings holding a NUL -----------------

def varint(n):
    out = b""
    while True:
        b = n & 0x7F
        n >>= 7
        if n:
            out += bytes([b | 0x80])
        else:
            return out + bytes([b])


def zigzag(n):
    return (n << 1) ^ (n >> 63)


def field(number, value):
    """A protobuf field: ints as varints, bytes as length-delimited."""
    if isinstance(value, int):
        return varint(number << 3) + varint(value)
    return varint(number << 3 | 2) + varint(len(value)) + value


def packed(number, values):
    return field(number, b"".join(varint(v) for v in values))


def blob(kind, data):
    body = field(2, len(data)) + field(3, zlib.compress(data))
    header = (field(1, kind) if kind else b"") + field(3, len(body))
    return struct.pack(">I", len(header)) + header + body


def pbf(path, nodes, ways, header_type=b"OSMHeader"):
    """nodes: (id, lat, lon, tags); ways: (id, refs, tags); tags as (bytes, bytes) pairs."""
    strings = [b""]

    def index(s):
        if s not in strings:
            strings.append(s)
        return strings.index(s)

    def tagged(tags):
        return (packed(2, [index(k) for k, _ in tags]) + packed(3, [index(v) for _, v in tags]))

    group = b""
    for i, lat, lon, tags in nodes:
        group += field(1, field(1, zigzag(i)) + tagged(tags) +
                       field(8, zigzag(round(lat * 1e7))) + field(9, zigzag(round(lon * 1e7))))
    for i, refs, tags in ways:
        deltas = [zigzag(r - q) for q, r in zip([0] + refs, refs)]
        group += field(3, field(1, i) + tagged(tags) + packed(8, deltas))
    table = b"".join(field(1, s) for s in strings)
    block = field(1, table) + field(2, group)
    header = field(4, b"OsmSchema-V0.6") + field(16, b"make_fixtures.py")
    with open(path, "wb") as f:
        f.write(blob(header_type, header) + blob(b"OSMData", block))


def nul_tags():
    """A small course twice: its name holding a NUL, and a hole way's tag key holding one."""
    p = Plane(10.0, 10.0)
    corners = [p.at(-50, -50), p.at(50, -50), p.at(50, 400), p.at(-50, 400)]
    line = [p.at(0, 0), p.at(0, 300)]
    nodes = [(1 + k, lat, lon, []) for k, (lat, lon) in enumerate(corners + line)]
    for path, name, ref_key in (("nul_name.osm.pbf", b"Links\0Club", b"ref"),
                                ("nul_key.osm.pbf", b"Links", b"re\0f")):
        course = (10, [1, 2, 3, 4, 1], [(b"leisure", b"golf_course"), (b"name", name)])
        hole = (11, [5, 6], [(b"golf", b"hole"), (ref_key, b"1"), (b"par", b"4")])
        pbf(path, nodes, [course, hole])
    # the same course whole, so that the tests know the writer makes a file the reader takes
    course = (10, [1, 2, 3, 4, 1], [(b"leisure", b"golf_course"), (b"name", b"Links")])
    hole = (11, [5, 6], [(b"golf", b"hole"), (b"ref", b"1"), (b"par", b"4")])
    pbf("hand_written.osm.pbf", nodes, [course, hole])
    # and with a blob header that has no type
    pbf("untyped_blob.osm.pbf", nodes, [course, hole], header_type=b"")


if __name__ == "__main__":
    links18()
    pampas9()
    two_courses()
    carries()
    no_course()
    unusable_courses()
    nul_tags()
