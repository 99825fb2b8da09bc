#!/usr/bin/env python3
"""Writes the course text fixtures of tests/courses. Run from this folder; the files are kept in
the tree, this only shows how they were made. RC4 is written out here on its own, so that the
enciphered fixtures check the program's cipher against a second implementation."""

KEY = bytes([0x6E, 0x26, 0x31, 0xA6, 0xC6, 0x84, 0x84, 0x92,
             0x6B, 0x7F, 0xB5, 0x19, 0x4B, 0x44, 0xB0, 0xEE])


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) % 256
        s[i], s[j] = s[j], s[i]
    out = bytearray()
    i = j = 0
    for b in data:
        i = (i + 1) % 256
        j = (j + s[i]) % 256
        s[i], s[j] = s[j], s[i]
        out.append(b ^ s[(s[i] + s[j]) % 256])
    return bytes(out)


def point(diff, sats, alt, lat_h, lat_d, lat_m, lat_f, lon_h, lon_d, lon_m, lon_f):
    text = "%1d%02d%05d%1d%03d%02d%04d%1d%03d%02d%04d" % (
        diff, sats, alt, lat_h, lat_d, lat_m, lat_f, lon_h, lon_d, lon_m, lon_f)
    assert len(text) == 28
    return text


EMPTY = "0" * 28


def gps_line(hole):
    # Back, center and front of the green on hole 1, a 100 marker on every hole; objects with
    # labels, the second one longer than a label field holds.
    points = [EMPTY] * 12
    points[3] = point(0, 7, 120, 1, 48, 7, 1000 + hole, 3, 11, 31, 0)
    if hole == 1:
        points[0] = point(1, 8, 545, 1, 48, 7, 380, 3, 11, 31, 0)
        points[1] = point(0, 9, 546, 1, 48, 7, 390, 3, 11, 31, 0)
        points[2] = point(1, 10, 547, 2, 33, 52, 63, 4, 151, 12, 9999)
        points[11] = point(0, 5, 0, 1, 48, 8, 1, 3, 11, 30, 5)
    line = "".join(points)
    objects = [("Pond", point(1, 6, 500, 1, 48, 7, 500, 3, 11, 31, 100)),
               ("Fairway bunker left side", point(0, 6, 501, 1, 48, 7, 600, 3, 11, 31, 200)),
               ("", EMPTY)]
    for label, p in objects:
        line += p + "%02d" % len(label) + label
    return line


def course_text(gps=True):
    lines = ["***BEGIN COURSE***",
             "N: Lakeside Golf Club",
             "C: Springfield",
             "S: Illinois",
             "W: us",
             "P: 217-555-0100",
             "E: 1",
             "X: ignored header line"]
    tees = [("Blue", " 71.4 128", " 73.9 131", [4, 5, 3, 4, 4, 3, 5, 4, 4] * 2),
            ("White", "69.8 124", " 72.0 126", [4, 5, 3, 4, 4, 3, 5, 4, 4] * 2)]
    for number, (name, men, women, pars) in enumerate(tees, 1):
        lines.append("***T%d" % number)
        lines.append("TN:" + name)
        lines.append("RM:" + men)
        lines.append("RW:" + women)
        for hole in range(18):
            index = (hole * 7) % 18 + 1
            stroke = ("%2d" if hole % 2 else "%02d") % index
            lines.append("H%02d%d %s %d" % (hole + 1, pars[hole], stroke, 300 + 10 * hole - 20 * number))
    if gps:
        lines.append("***BEGIN GPS V1***")
        lines.append("GPS data follows")
        for hole in range(1, 19):
            lines.append(gps_line(hole))
        lines.append("***END GPS***")
    lines.append("***END COURSE***")
    return "".join(line + "\r\n" for line in lines).encode("cp1252")


def main():
    plain = course_text()
    open("course_lakeside.gdx", "wb").write(plain)
    open("course_lakeside_enciphered.gdx", "wb").write(b"\r\n" + rc4(KEY, plain))
    open("course_lakeside_no_gps.gdx", "wb").write(course_text(gps=False))
    # Cut in the middle of the second tee's hole lines.
    cut = plain.index(b"H07", plain.index(b"***T2"))
    open("course_truncated.gdx", "wb").write(b"\r\n" + rc4(KEY, plain[:cut + 2]))
    # Right content behind an empty first line: read as enciphered, so not a course.
    open("course_blank_first_line.gdx", "wb").write(b"\r\n" + plain)


if __name__ == "__main__":
    main()
