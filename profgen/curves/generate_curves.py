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

Every table and curve is made from its own parameters, drawn from a stream
seeded by its own name ("ID_CUSTOM12", "tone 288 refl F5", ...), so changing
or adding one never moves another. The ranges below are the design.

Stored tables stand for what the power-curve mode fits on a typical scanner
of the cell's family and media: the cube root of the relative luminance
predicted for a device of gamma 1.6 to 2.2, whose full white lies a few
codes below 255. A small offset in luminance gives a toe with a finite
slope at black, and a quadratic shoulder rounds the top off so that the
curve meets full scale with zero slope a code or two before 255 (the last
rows are 65535). The three channels differ only slightly. ID_CUSTOM1 is
instead interpolated monotonically through its measured rows.

Tone curves darken the deep shadows slightly, shaped like the measured
fall-back curve of the 264-patch reflective case (kept as measured), at most
TONE_MAX_DEPTH below the diagonal. The builder samples entry j of a tone
table at j/256 and truncates, which alone would darken every level by about
one code; the designed curves carry a lift of one code that cancels it.

Byte-table curves clip black and then rise through a toe into a near-linear
run to full scale, like the measured start of the red curve for 264 patches,
film, family F7 (kept as measured, and continued by the same rule).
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

# Stored tables, per media: device gamma, the code of full white, the
# luminance offset of the toe, the code where the shoulder meets full scale,
# and how far each channel's gamma and white may stray from the table's.
STORED = {
    "refl": dict(gamma=(1.6, 2.2), white=(246.0, 250.0), toe=(0.0005, 0.002), full=(252.0, 254.0),
                 channel_gamma=0.04, channel_white=1.0),
    "film": dict(gamma=(1.6, 2.0), white=(240.0, 246.0), toe=(0.002, 0.006), full=(248.0, 252.0),
                 channel_gamma=0.06, channel_white=1.5),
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


def stored_channel(gamma, white, toe, full):
    """One channel on 0..65535: cube root of the predicted luminance with toe and shoulder."""
    lift = toe ** (1.0 / 3.0)
    span = (1.0 + toe) ** (1.0 / 3.0) - lift

    def cube_root_luminance(k):
        luminance = (k / white) ** gamma
        return ((luminance + toe) ** (1.0 / 3.0) - lift) / span

    # The shoulder y - (y - knee)^2 / (4 (1 - knee)) reaches 1 with zero
    # slope where the plain curve stands at 2 - knee: at code full.
    knee = 2.0 - cube_root_luminance(full)
    values = []
    for k in range(ROWS):
        y = cube_root_luminance(k)
        if y > knee:
            y = 1.0 if y >= 2.0 - knee else y - (y - knee) ** 2 / (4.0 * (1.0 - knee))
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
    rng = random.Random("ID_CUSTOM%d" % n)
    design = STORED["film" if n in FILM_TABLES else "refl"]
    gamma = rng.uniform(*design["gamma"])
    white = rng.uniform(*design["white"])
    toe = rng.uniform(*design["toe"])
    full = rng.uniform(*design["full"])
    channels = []
    for _ in "rgb":
        g = gamma + rng.uniform(-1.0, 1.0) * design["channel_gamma"]
        w = white + rng.uniform(-1.0, 1.0) * design["channel_white"]
        channels.append(finish(stored_channel(g, w, toe, max(full, w + 2.0))))
    return channels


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


# Byte-table curves: where black is clipped, how wide the toe is, the bend
# of the run to full scale and the number of inner points; the channels of
# one set share the set's values, each strays by at most the channel amounts.
BYTE = dict(clip=(0.04, 0.07), toe=(0.12, 0.18), bend=(0.96, 1.04), inner=(24, 26, 28),
            channel_clip=0.006, channel_bend=0.02)

# Tone curves: depth of the shadow darkening as a fraction of the measured
# fall-back's, at its control points; no curve strays more than
# TONE_MAX_DEPTH from the diagonal.
TONE = dict(depth=(0.15, 0.35))
TONE_MAX_DEPTH = 2400
TONE_LIFT = FULL / 256.0  # one code of the table, which sampling at j/256 loses


def byte_points(clip, toe, bend, inner):
    """A black clip, a toe of width toe and a run of bend to (1, 1)."""
    points = [(0, 0)]
    for k in range(1, inner + 1):
        x = (k / (inner + 1)) ** 1.25
        if x <= clip:
            y = 0.0
        else:
            u = (x - clip) / (1.0 - clip)
            t = min(1.0, (x - clip) / toe)
            y = u ** bend * t * t * (3.0 - 2.0 * t)
        points.append((int(x * FULL), min(FULL - 1, int(y * FULL))))
    points.append((FULL, FULL))
    return points


def byte_set(name):
    rng = random.Random(name)
    clip = rng.uniform(*BYTE["clip"])
    toe = rng.uniform(*BYTE["toe"])
    bend = rng.uniform(*BYTE["bend"])
    inner = rng.choice(BYTE["inner"])
    curves = []
    for _ in "rgb":
        c = clip + rng.uniform(-1.0, 1.0) * BYTE["channel_clip"]
        b = bend + rng.uniform(-1.0, 1.0) * BYTE["channel_bend"]
        curves.append(byte_points(c, toe, b, inner))
    return curves


def f7_red():
    """The measured start, continued by a near-linear rise to full scale."""
    x0, y0 = F7_RED_START[-1]
    tail = []
    inner = 28 - (len(F7_RED_START) - 1)
    for k in range(1, inner + 1):
        t = k / (inner + 1)
        x = x0 + (FULL - x0) * t ** 1.1
        y = y0 + (FULL - y0) * t
        tail.append((int(x), min(FULL - 1, int(y))))
    return F7_RED_START + tail + [(FULL, FULL)]


def tone_points(name):
    """24 inner points: the diagonal lifted by one table code, less a share of
    the measured fall-back's shadow darkening."""
    rng = random.Random(name)
    depth = rng.uniform(*TONE["depth"])
    measured = TONE_FALLBACK_264_REFL
    points = [(0, 0)]
    for (x, y) in measured[1:-1]:
        darkening = depth * (x - y)
        lifted = x + TONE_LIFT * min(1.0, x / (4.0 * TONE_LIFT))
        points.append((x, max(0, min(FULL - 1, int(round(lifted - darkening))))))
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


def set_name(kind, layout, media, fam, channel=""):
    return " ".join(filter(None, (kind, layout, media, family_token(fam) if fam != 99 else "plain", channel)))


def write_points():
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
        curves = byte_set(set_name("bytes", layout, media, fam))
        if (layout, media, fam) == ("264", "film", 7):
            curves[0] = f7_red()
        for pts in curves:
            check_curve(pts, 28)
        lines.append("    {%s, %s, Family::%s,\n     %s,\n     %s,\n     %s}," % (
            "true" if layout == "264" else "false", "true" if media == "film" else "false",
            family_token(fam), *(point_list(c) for c in curves)))
    lines += ["};", "const int kByteCurveEntryCount = sizeof(kByteCurveEntries) / sizeof(kByteCurveEntries[0]);",
              "", "const ToneCurveEntry kToneCurveEntries[] = {"]
    for layout, media, fam in TONE_CURVES:
        if (layout, media, fam) == ("264", "refl", 0):
            pts = TONE_FALLBACK_264_REFL
        else:
            pts = tone_points(set_name("tone", layout, media, fam))
        check_curve(pts, 24)
        assert len(pts) == 26
        assert all(abs(x - y) <= TONE_MAX_DEPTH for x, y in pts), pts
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
