#!/usr/bin/env python3
"""Writes the scanner files of a driver edition.

Each line of the model list is "CODE VARIANT NAME" (numbers decimal or 0x
hex, VARIANT 0xFFFF for any variant). Every model becomes Scanners/<code>.bin:
the magic "TQXSCAN1", the 16-bit model code, the 16-bit variant (both
little-endian), then the model name, NUL-terminated, at most 64 bytes.
"""
import pathlib
import struct
import sys


def main(model_list: str, out_dir: str) -> None:
    out = pathlib.Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    for line in pathlib.Path(model_list).read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        code, variant, name = line.split(None, 2)
        code, variant = int(code, 0), int(variant, 0)
        data = b"TQXSCAN1" + struct.pack("<HH", code, variant) + name.encode()[:63] + b"\0"
        (out / f"{code:04X}_{variant:04X}.bin").write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
