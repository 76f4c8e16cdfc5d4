#!/usr/bin/env python3
"""Drawings made by another program for the drawing-reader tests.

make_ezdxf_drawings.py OUTDIR

Writes, with Debian's python3-ezdxf, drawings in the R12 and R2000 formats
(NAME.dxf) and for each the curves that ezdxf itself computes for what it put
in (NAME.expected): a first line "comment TEXT" when the drawing holds a TEXT,
then every curve as lines "x y", curves parted by an empty line. ezdxf
explodes the block inserts and flattens the curves finely, independently of
the reader under test. A POINT at the origin keeps the readers' shift to a
minimum of 0 from moving anything.
"""
import os
import sys

import ezdxf
from ezdxf import disassemble, path

FLATTEN = 0.0005  # largest distance of ezdxf's flattened curve from the true one


def shapes(doc):
    """Nested blocks: a ring with a pin, the pin a rounded slot."""
    pin = doc.blocks.new("PIN", base_point=(1, 1))
    if doc.dxfversion == "AC1009":
        pin.add_polyline2d([(1, 1, 0, 0, 0), (4, 1, 0, 0, 1), (4, 2, 0, 0, 0), (1, 2, 0, 0, 1)],
                           format="xyseb", close=True)
    else:
        pin.add_lwpolyline([(1, 1, 0), (4, 1, 1), (4, 2, 0), (1, 2, 1)], format="xyb", close=True)
    ring = doc.blocks.new("RING", base_point=(0, 0))
    ring.add_circle((0, 0), 6)
    ring.add_blockref("PIN", (2, 0), dxfattribs={"xscale": 0.5, "yscale": 0.5, "rotation": 30})
    return ring


def common(doc, msp):
    msp.add_point((0, 0))
    msp.add_text("Made by ezdxf", dxfattribs={"insert": (0, -5), "height": 2})
    msp.add_line((5, 5), (25, 12))
    msp.add_circle((40, 10), 8)
    msp.add_arc((70, 10), 7, 350, 100)
    msp.add_arc((90, 10), 5, 30, 250)
    shapes(doc)
    msp.add_blockref("RING", (20, 40), dxfattribs={"xscale": 1.5, "yscale": 1.5, "rotation": 15})
    msp.add_blockref("RING", (50, 40), dxfattribs={"rotation": -60})


def r12(outdir):
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    common(doc, msp)
    # An old-style polyline with bulges of both signs, one of them wide.
    msp.add_polyline2d([(70, 35, 0, 0, 0.5), (85, 35, 0, 0, -1), (95, 35, 0, 0, 2.5), (100, 50, 0, 0, 0)],
                       format="xyseb")
    msp.add_polyline2d([(70, 60, 0, 0, 0), (90, 60, 0, 0, -0.4), (90, 70, 0, 0, 0), (70, 70, 0, 0, 0)],
                       format="xyseb", close=True)
    save(doc, outdir, "ezdxf_r12")


def r2000(outdir):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    common(doc, msp)
    msp.add_lwpolyline([(70, 35, 0.5), (85, 35, -1), (95, 35, 2.5), (100, 50, 0)], format="xyb")
    msp.add_lwpolyline([(70, 60, 0), (90, 60, -0.4), (90, 70, 0), (70, 70, 0)], format="xyb", close=True)
    msp.add_ellipse((120, 20), major_axis=(10, 4), ratio=0.4)
    msp.add_ellipse((120, 50), major_axis=(-3, 8), ratio=0.6, start_param=5.0, end_param=1.0)
    # A clamped cubic spline over several spans, marked planar as CAD
    # programs write them (flag 8).
    planar = msp.add_open_spline([(110, 70), (115, 85), (125, 65), (135, 90), (145, 70), (150, 80)], degree=3)
    planar.dxf.flags = 8
    # ezdxf's default flags (0): one cubic span, the same curve as its
    # Bezier segment.
    msp.add_open_spline([(110, 100), (120, 115), (135, 95), (145, 110)], degree=3)
    save(doc, outdir, "ezdxf_r2000")


def save(doc, outdir, name):
    doc.saveas(os.path.join(outdir, name + ".dxf"))
    lines = []
    for entity in disassemble.recursive_decompose(doc.modelspace()):
        kind = entity.dxftype()
        if kind == "TEXT":
            lines.insert(0, "comment " + entity.dxf.text)
            continue
        if kind == "POINT":
            p = entity.dxf.location
            lines += ["%r %r" % (p.x, p.y), ""]
            continue
        if kind not in ("LINE", "CIRCLE", "ARC", "ELLIPSE", "SPLINE", "LWPOLYLINE", "POLYLINE"):
            continue
        for v in path.make_path(entity).flattening(FLATTEN):
            lines.append("%r %r" % (v.x, v.y))
        lines.append("")
    with open(os.path.join(outdir, name + ".expected"), "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    r12(outdir)
    r2000(outdir)


if __name__ == "__main__":
    main()
