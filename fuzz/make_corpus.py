#!/usr/bin/env python3
"""Writes the seed corpus of kvMaterialsFuzzer into corpus/ (layout: kvMaterialsFuzzer.cpp).

One seed per kind, one pair of equal materials per kind, a mixed pool, and raw values."""
import os
import struct

REALS = {  # real counts by kind (second order: per layer, after density and axes)
    0: 16, 2: 6, 3: 78, 4: 6, 6: 24, 7: 6,
}
INTEGERS = {0: 0, 1: 1, 2: 1, 3: 3, 4: 0, 5: 1, 6: 1, 7: 1}


def material(kind, shape, salt):
    out = bytes([kind, shape])
    out += bytes((salt + i) % 10 for i in range(INTEGERS[kind]))
    if kind == 1:
        count = 4 + 21 * ((shape >> 1) & 3)
    elif kind == 5:
        count = 1 if shape & 1 else 21
    else:
        count = REALS[kind]
    # Mostly small table values (0, -0, 1, -1, 0.5), some edges.
    return out + bytes((salt * 3 + i * 7) % 16 if i % 4 == 0 else i % 5 for i in range(count))


def raw(value):
    return bytes([255]) + struct.pack("<d", value)


here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(here, "corpus")
os.makedirs(corpus, exist_ok=True)
seeds = {}
for kind in range(8):
    seeds["kind%d" % kind] = bytes([0]) + material(kind, 2 | (kind & 1), kind)
    seeds["equal%d" % kind] = bytes([5]) + material(kind, 4, 1) * 2
seeds["mixed"] = bytes([0]) + b"".join(material(k, 3, k) for k in (2, 7, 1, 4))
seeds["raw"] = raw(1e-3) + bytes([2, 0, 0]) + b"".join(raw(v) for v in (7.85, 0.05, 0.5, 210, 0.3, 0.355))
for name, data in seeds.items():
    with open(os.path.join(corpus, name), "wb") as f:
        f.write(data)
