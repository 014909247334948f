#!/usr/bin/env python3
"""Generates the builder's curve data (python3, standard library only).

Outputs, all committed beside this script:
  ID_CUSTOM<n>.txt   the 64 stored input-curve tables (n = 1..65 without 3),
                     256 lines "k r g b " with CR LF, values on 0..65535;
  resources.txt      the manifest the build embeds: type name, identifier, file;
  ../src/curve_point_data.cpp
                     the control points of the byte-table curves and of the
                     tone curves.

Run it from anywhere: python3 profgen/curves/generate_curves.py
The output is deterministic; rerunning without changes reproduces the files.

Stored tables are scanner linearisation curves: device value in, linear-light
corrected value out. Each is a blend of a power curve and a soft shoulder
with a toe near black, saturating at a knee below 255 (so the last rows are
65535). Parameters differ per table and per channel; film tables have a
stronger toe and an earlier knee than reflective ones. ID_CUSTOM1 is instead
interpolated monotonically through measured anchor rows.
"""

import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.normpath(os.path.join(HERE, "..", "src"))

ROWS = 256
FULL = 65535

# Table numbers that serve film cells; every other number serves reflective.
FILM_TABLES = {1, 2, 4, 7, 8, 10, 12, 13, 16, 17, 18, 27, 28, 33, 34, 39, 40,
               41, 42, 47, 52, 53, 62, 63, 64, 65}

# Rows of ID_CUSTOM1 that the table must hold exactly.
CUSTOM1_ANCHORS = {
    "r": [(0, 0), (1, 2), (2, 10), (64, 27475), (128, 48411), (192, 60772), (250, 65535), (255, 65535)],
    "g": [(0, 0), (1, 86), (2, 233), (64, 30793), (128, 49797), (192, 61009), (250, 65535), (255, 65535)],
    "b": [(0, 0), (1, 126), (2, 315), (64, 30407), (128, 49814), (192, 61202), (250, 65535), (255, 65535)],
}


def resource_id(n):
    return 102 + n if n <= 8 else 103 + n


def table_numbers():
    return [n for n in range(1, 66) if n != 3]


def pchip(anchors):
    """Monotone cubic (Fritsch-Carlson) through integer anchors, sampled at 0..255."""
    xs = [a[0] for a in anchors]
    ys = [float(a[1]) for a in anchors]
    n = len(xs)
    d = [(ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]) for i in range(n - 1)]
    m = [0.0] * n
    m[0], m[-1] = d[0], d[-1]
    for i in range(1, n - 1):
        if d[i - 1] * d[i] <= 0:
            m[i] = 0.0
        else:
            h0, h1 = xs[i] - xs[i - 1], xs[i + 1] - xs[i]
            w1, w2 = 2 * h1 + h0, h1 + 2 * h0
            m[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i])
    out = []
    seg = 0
    for k in range(ROWS):
        while seg < n - 2 and k > xs[seg + 1]:
            seg += 1
        h = xs[seg + 1] - xs[seg]
        t = (k - xs[seg]) / h
        h00 = (1 + 2 * t) * (1 - t) ** 2
        h10 = t * (1 - t) ** 2
        h01 = t * t * (3 - 2 * t)
        h11 = t * t * (t - 1)
        v = h00 * ys[seg] + h10 * h * m[seg] + h01 * ys[seg + 1] + h11 * h * m[seg + 1]
        out.append(v)
    return out


def linearisation(rng, film):
    """One channel of a synthetic linearisation curve, 256 floats on 0..65535."""
    knee = rng.uniform(236, 246) if film else rng.uniform(242, 252)
    gamma = rng.uniform(0.48, 0.62) if film else rng.uniform(0.52, 0.70)
    shoulder = rng.uniform(1.6, 2.6)
    blend = rng.uniform(0.35, 0.75)
    toe = rng.uniform(0.010, 0.030) if film else rng.uniform(0.002, 0.012)
    values = []
    for k in range(ROWS):
        u = min(1.0, k / knee)
        y = blend * u ** gamma + (1 - blend) * (1 - (1 - u) ** shoulder)
        y *= (u / (u + toe)) * (1 + toe) if u > 0 else 0.0
        values.append(FULL * y)
    return values


def finish(column):
    """Rounds, forces row 0 to 0 and keeps the column non-decreasing."""
    out = []
    prev = 0
    for k, v in enumerate(column):
        iv = 0 if k == 0 else min(FULL, max(prev, int(round(v))))
        out.append(iv)
        prev = iv
    assert out[-1] == FULL and out[-2] == FULL, "the last rows must saturate"
    return out


def curve_table(n):
    if n == 1:
        return [finish(pchip(CUSTOM1_ANCHORS[c])) for c in "rgb"]
    rng = random.Random(7919 * n)
    film = n in FILM_TABLES
    return [finish(linearisation(rng, film)) for _ in range(3)]


def write_tables():
    manifest = []
    for n in table_numbers():
        red, green, blue = curve_table(n)
        name = "ID_CUSTOM%d" % n
        lines = "".join("%d %d %d %d \r\n" % (k, red[k], green[k], blue[k]) for k in range(ROWS))
        with open(os.path.join(HERE, name + ".txt"), "w", newline="") as f:
            f.write(lines)
        manifest.append("%s %d %s.txt\n" % (name, resource_id(n), name))
    with open(os.path.join(HERE, "resources.txt"), "w", newline="\n") as f:
        f.write("# type identifier file (embedded into the profile builder at build time)\n")
        f.writelines(manifest)


# ---- control points -------------------------------------------------------

# Byte-table sets: (layout, media, family). Family 0 is the one reflective
# set of the 264-patch layout; F4 also serves as the fall-back of its layout,
# and reflective media of the other layout use that layout's F4 set.
BYTE_SETS = (
    [("264", "film", f) for f in (1, 2, 4, 5, 6, 7, 8, 10, 11, 12)]
    + [("264", "refl", 0)]
    + [("other", "film", f) for f in (2, 4, 5, 6, 7, 8, 10, 11, 12)]
)

# Tone curves: family 0 is the fall-back of the case, family 99 the
# plain-curve models (264-patch film only).
TONE_CURVES = (
    [("264", "refl", f) for f in (0, 7, 10, 11, 12)]
    + [("264", "film", f) for f in (0, 1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 99)]
    + [("other", "refl", f) for f in (0, 1, 2, 4, 5, 6, 7, 8, 10, 11, 12)]
    + [("other", "film", f) for f in (0, 1, 2, 4, 5, 6, 7, 8, 10, 11, 12)]
)

# The start of the red curve for 264 patches, film, F7 (kept as measured).
F7_RED_START = [(0, 0), (2075, 0), (3841, 0), (5506, 4), (7108, 72), (8666, 729), (10190, 2581)]

# The fall-back tone curve for 264 patches, reflective media (as measured).
TONE_FALLBACK_264_REFL = [
    (0, 0), (2724, 565), (3840, 1467), (4307, 1963), (5194, 2868), (7291, 6065), (10866, 9781),
    (13883, 12868), (16188, 15304), (19010, 18257), (21300, 20763), (23852, 23459), (26489, 26191),
    (28874, 28604), (32097, 31868), (34949, 34775), (37576, 37414), (40395, 40169), (42934, 42721),
    (45821, 45553), (48190, 47959), (50883, 50611), (53217, 53009), (55736, 55630), (58231, 58211),
    (65535, 65535),
]


def byte_curve(rng, inner):
    """A black clip followed by a smooth rise; inner points plus both ends."""
    clip = rng.uniform(0.06, 0.12)
    gamma = rng.uniform(0.85, 1.25)
    spacing = rng.uniform(0.85, 0.95)
    points = [(0, 0)]
    for k in range(1, inner + 1):
        u = (k / (inner + 1)) ** spacing
        v = 0.0 if u <= clip else ((u - clip) / (1 - clip)) ** gamma
        v *= v / (v + 0.02) * 1.02 if v > 0 else 0.0
        points.append((int(u * FULL), min(FULL - 1, int(v * FULL))))
    points.append((FULL, FULL))
    return points


def f7_red(rng):
    """The measured start, continued by a near-linear rise to full scale."""
    x0, y0 = F7_RED_START[-1]
    gamma = rng.uniform(0.95, 0.99)
    tail = []
    inner = 28 - (len(F7_RED_START) - 1)
    for k in range(1, inner + 1):
        t = k / (inner + 1)
        x = x0 + (FULL - x0) * t ** 0.95
        y = y0 + (FULL - y0) * t ** gamma
        tail.append((int(x), min(FULL - 1, int(y))))
    return F7_RED_START + tail + [(FULL, FULL)]


def tone_curve(rng):
    """24 inner points of a gentle tone change: a power with a small toe."""
    gamma = rng.uniform(0.94, 1.12)
    toe = rng.uniform(0.0, 0.06)
    spacing = rng.uniform(1.05, 1.2)
    xs = [int(FULL * (k / 25) ** spacing) for k in range(1, 25)]
    points = [(0, 0)]
    for x in xs:
        u = x / FULL
        y = u ** gamma * (1 - toe * (1 - u))
        points.append((x, min(FULL - 1, int(y * FULL))))
    points.append((FULL, FULL))
    return points


def check_curve(points, inner_max):
    assert points[0] == (0, 0) and points[-1] == (FULL, FULL)
    assert len(points) - 2 <= inner_max
    for a, b in zip(points, points[1:]):
        assert a[0] < b[0] and a[1] <= b[1], points
    assert any(x != y for x, y in points)


def family_token(f):
    return "None" if f in (0, 99) else "F%d" % f


def point_list(points):
    body = ", ".join("P(%d, %d)" % p for p in points)
    return "{" + body + "}"


def write_points():
    rng = random.Random(2718)
    lines = [
        "// Generated by profgen/curves/generate_curves.py; edit the script, not this file.",
        "// Control points as P(input, output) on 0..65535.",
        '#include "curve_point_data.h"',
        "",
        "namespace profgen {",
        "namespace {",
        "constexpr imaging::CurvePoint P(uint16_t x, uint16_t y) { return {y, x}; }",
        "}  // namespace",
        "",
        "const ByteCurveEntry kByteCurveEntries[] = {",
    ]
    for layout, media, fam in BYTE_SETS:
        curves = []
        for channel in "rgb":
            if (layout, media, fam, channel) == ("264", "film", 7, "r"):
                pts = f7_red(rng)
            else:
                pts = byte_curve(rng, rng.choice((24, 26, 28)))
            check_curve(pts, 28)
            curves.append(point_list(pts))
        lines.append("    {%s, %s, Family::%s,\n     %s,\n     %s,\n     %s}," % (
            "true" if layout == "264" else "false", "true" if media == "film" else "false",
            family_token(fam), *curves))
    lines += ["};", "const int kByteCurveEntryCount = sizeof(kByteCurveEntries) / sizeof(kByteCurveEntries[0]);",
              "", "const ToneCurveEntry kToneCurveEntries[] = {"]
    for layout, media, fam in TONE_CURVES:
        if (layout, media, fam) == ("264", "refl", 0):
            pts = TONE_FALLBACK_264_REFL
        else:
            pts = tone_curve(rng)
        check_curve(pts, 24)
        assert len(pts) == 26
        lines.append("    {%s, %s, Family::%s, %s, %s}," % (
            "true" if layout == "264" else "false", "true" if media == "film" else "false",
            family_token(fam), "true" if fam == 99 else "false", point_list(pts)))
    lines += ["};", "const int kToneCurveEntryCount = sizeof(kToneCurveEntries) / sizeof(kToneCurveEntries[0]);",
              "", "}  // namespace profgen", ""]
    with open(os.path.join(SRC, "curve_point_data.cpp"), "w", newline="\n") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    write_tables()
    write_points()
