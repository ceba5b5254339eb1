#!/usr/bin/env python3
"""Writes a workbook package whose one entry claims a small size but inflates far
past the part cap, to measure what reading it costs:

    tools/xlsx_check/make_lying_zip.py OUT [--claims 1000] [--inflates 2147483648] [--name xl/workbook.xml]
    /usr/bin/time -v build/tools/xlsx_check/xlsx_check --stats OUT
"""
import argparse
import struct
import zlib


def deflated(size, block=16 << 20):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    parts = []
    zeros = b" " * block
    left = size
    while left > 0:
        parts.append(packer.compress(zeros[: min(block, left)]))
        left -= block
    parts.append(packer.flush())
    return b"".join(parts)


def main():
    args = argparse.ArgumentParser()
    args.add_argument("out")
    args.add_argument("--claims", type=int, default=1000)
    args.add_argument("--inflates", type=int, default=2 << 30)
    args.add_argument("--name", default="xl/workbook.xml")
    a = args.parse_args()

    name = a.name.encode()
    data = deflated(a.inflates)
    # The CRC is of nothing that arrives: the reader must stop at its cap first.
    common = struct.pack("<HHHHHIII", 20, 0, 8, 0, 0, 0, len(data), a.claims)
    local = b"PK\x03\x04" + common + struct.pack("<HH", len(name), 0) + name
    central = (b"PK\x01\x02" + struct.pack("<H", 20) + common
               + struct.pack("<HHHHHII", len(name), 0, 0, 0, 0, 0, 0) + name)
    end = b"PK\x05\x06" + struct.pack("<HHHHIIH", 0, 0, 1, 1, len(central), len(local) + len(data), 0)
    with open(a.out, "wb") as out:
        out.write(local + data + central + end)


if __name__ == "__main__":
    main()
