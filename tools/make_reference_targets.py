#!/usr/bin/env python3
"""Writes the bundled IT8.7 reference data files of data/Q60.

The patch values are synthetic but physically plausible: each patch gets a
CIE L*a*b* colour inside the gamut of a photographic print (or film), and its
XYZ is computed from that L*a*b* under D50, so the two agree to the printed
precision. The gray scale runs lightest first. Output is deterministic.

usage: tools/make_reference_targets.py [OUTPUT_DIR]   (default data/Q60)
"""

import math
import os
import random
import sys

WHITE_D50 = (96.42, 100.0, 82.49)
ROWS = "ABCDEFGHIJKL"


def lab_to_xyz(L, a, b):
    fy = (L + 16.0) / 116.0
    fx = fy + a / 500.0
    fz = fy - b / 200.0

    def finv(t):
        return t ** 3 if t > 6.0 / 29.0 else 3.0 * (6.0 / 29.0) ** 2 * (t - 4.0 / 29.0)

    return tuple(w * finv(f) for w, f in zip(WHITE_D50, (fx, fy, fz)))


def grid_colour(row, column, media, rng):
    """L*a*b* of grid patch (row 0-11, column 1-22)."""
    hue = math.radians(row * 30.0 + 15.0)
    dark, light = (4.0, 92.0) if media == "film" else (12.0, 90.0)
    if column <= 12:
        # Columns 1-12: three lightness levels by four chroma steps of the row's hue.
        level = (column - 1) // 4
        step = (column - 1) % 4 + 1
        L = (30.0, 50.0, 70.0)[level]
        chroma = step * (12.0 if level != 1 else 16.0)
    elif column <= 16:
        # Columns 13-16: the pure hue from dark to light.
        L = 25.0 + (column - 13) * 18.0
        chroma = 45.0 - abs(column - 14.5) * 6.0
    elif column <= 19:
        # Columns 17-19: subdued colours of everyday scenes.
        L = 35.0 + (column - 17) * 20.0 + row
        hue = math.radians(40.0 + row * 12.0 + column * 7.0)
        chroma = 14.0 + (column - 17) * 4.0
    else:
        # Columns 20-22: the maker's own patches, mixtures of neighbouring hues.
        L = 20.0 + (column - 20) * 28.0 + row * 1.5
        hue = math.radians(row * 30.0 + column * 11.0)
        chroma = 20.0 + (column - 20) * 6.0
    L = min(max(L + rng.uniform(-1.5, 1.5), dark), light)
    chroma = max(chroma + rng.uniform(-2.0, 2.0), 0.0)
    return L, chroma * math.cos(hue), chroma * math.sin(hue)


def gray_colour(step, media, rng):
    """L*a*b* of gray-scale step 0 (lightest) to 23 (darkest)."""
    light, dark = (93.0, 3.0) if media == "film" else (92.0, 6.0)
    L = light - (light - dark) * step / 23.0
    return L, rng.uniform(-0.6, 0.6), rng.uniform(-0.8, 0.8)


def entry_line(name, lab):
    x, y, z = lab_to_xyz(*lab)
    return "%s\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f" % ((name,) + (x, y, z) + lab)


def grid_names(layout, leading_zero):
    for r, row in enumerate(ROWS):
        columns = 22 if layout == "full" or (layout == "kodak" and r >= 8) else 19
        for column in range(1, columns + 1):
            yield r, column, ("%s%02d" % (row, column)) if leading_zero else ("%s%d" % (row, column))


def gray_names(style):
    if style == "kodak":
        return ["Dmin"] + ["GS%d" % i for i in range(1, 23)] + ["Dmax"]
    return ["GS%d" % i for i in range(24)]


def write_target(path, header, layout, media, names_with_zero, gray_style, seed):
    rng = random.Random(seed)
    lines = []
    for r, column, name in grid_names(layout, names_with_zero):
        lines.append(entry_line(name, grid_colour(r, column, media, rng)))
    for step, name in enumerate(gray_names(gray_style)):
        lines.append(entry_line(name, gray_colour(step, media, rng)))
    text = header.format(count=len(lines)) + "\n".join(lines) + "\nEND_DATA\n"
    with open(path, "w", newline="\r\n") as out:
        out.write(text)
    return len(lines)


HEADER = """{sheet}
ORIGINATOR\t"{originator}"
DESCRIPTOR\t"{descriptor}"
CREATED\t"{created}"
MANUFACTURER\t"{maker}"
PROD_DATE\t"{prod_date}"
SERIAL\t"{serial}"
MATERIAL\t"{material}"
NUMBER_OF_FIELDS\t7
BEGIN_DATA_FORMAT
SAMPLE_ID\tXYZ_X\tXYZ_Y\tXYZ_Z\tLAB_L\tLAB_A\tLAB_B
END_DATA_FORMAT
NUMBER_OF_SETS\t{{count}}
BEGIN_DATA
"""

TARGETS = [
    # A LaserSoft-style reflective lot: all 22 columns, 288 entries.
    dict(file="R080311.Q60", layout="full", media="reflective", zero=True, gray="gs", seed=80311,
         sheet="IT8.7/2", originator="LaserSoft Imaging", descriptor="IT8.7/2 Reflective Target, lot R080311",
         created="March 11, 2008", maker="LaserSoft Imaging AG", prod_date="2008:03", serial="R080311",
         material="Photographic paper, glossy"),
    # A Kodak-style reflective lot: rows A-H of 19 columns, 264 entries.
    dict(file="Q60R1_200402.Q60", layout="kodak", media="reflective", zero=True, gray="kodak", seed=200402,
         sheet="IT8.7/2", originator="Eastman Kodak Company", descriptor="Q-60R1 Reflective Color Input Target",
         created="February 2004", maker="Eastman Kodak Company", prod_date="2004:02", serial="2004:02",
         material="Photographic paper"),
    # A LaserSoft-style transparency lot, sample names without leading zeros.
    dict(file="E080311.Q60", layout="full", media="film", zero=False, gray="gs", seed=80312,
         sheet="IT8.7/1", originator="LaserSoft Imaging", descriptor="IT8.7/1 Transparency Target, lot E080311",
         created="March 11, 2008", maker="LaserSoft Imaging AG", prod_date="2008:03", serial="E080311",
         material="Colour transparency film"),
]


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "Q60")
    os.makedirs(out_dir, exist_ok=True)
    for t in TARGETS:
        header = HEADER.format(**{k: v for k, v in t.items() if k in (
            "sheet", "originator", "descriptor", "created", "maker", "prod_date", "serial", "material")})
        count = write_target(os.path.join(out_dir, t["file"]), header, t["layout"], t["media"], t["zero"],
                             t["gray"], t["seed"])
        print("%s: %d entries" % (t["file"], count))


if __name__ == "__main__":
    main()
