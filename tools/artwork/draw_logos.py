#!/usr/bin/env python3
"""Draws the program's two logos (colour and black-and-white) with ImageMagick.

Also draws the icon (the mark alone). Run once from the repository root; the PNGs are committed:
    python3 tools/artwork/draw_logos.py
The mark is a cluster of seven hexagonal tiles over the name. It is drawn four times larger
than needed and scaled down, which gives clean edges at 160 x 160 pixels (0.63 inch in print,
where the header scales logos at 254 pixels to the inch).
"""
import math
import subprocess

SCALE = 4
SIZE = 160 * SCALE
R = 22 * SCALE            # centre-to-corner radius of one tile
TILE = R * 0.90           # drawn radius: a grout line between tiles
CX, CY = SIZE / 2, 60 * SCALE

INK = "#27313F"
COLOUR_TILES = ["#E39B2D",  # centre
                "#1E8C8C", "#2C4F7C", "#D45F3A", "#1E8C8C", "#2C4F7C", "#D45F3A"]


def hexagon(cx, cy, r):
    pts = []
    for k in range(6):
        a = math.radians(60 * k - 90)  # pointy top
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def centres():
    yield CX, CY
    d = math.sqrt(3) * R
    for k in range(6):
        a = math.radians(60 * k)
        yield CX + d * math.cos(a), CY + d * math.sin(a)


def draw(path, colour):
    args = ["convert", "-size", f"{SIZE}x{SIZE}", "xc:white"]
    for i, (x, y) in enumerate(centres()):
        if colour:
            args += ["-fill", COLOUR_TILES[i], "-stroke", "none"]
        elif i == 0 or i % 2 == 1:
            args += ["-fill", "black", "-stroke", "none"]
        else:
            args += ["-fill", "white", "-stroke", "black", "-strokewidth", str(3 * SCALE)]
        inset = 0 if (colour or i == 0 or i % 2 == 1) else 1.5 * SCALE
        args += ["-draw", f"polygon {hexagon(x, y, TILE - inset)}"]
    args += ["-stroke", "none", "-fill", INK if colour else "black",
             "-font", "DejaVu-Sans-Bold", "-pointsize", str(27 * SCALE),
             "-gravity", "south", "-annotate", f"+0+{5 * SCALE}", "Tessaro",
             "-resize", "160x160"]
    if colour:
        args += ["+dither", "-colors", "64", "-strip", f"PNG8:{path}"]
    else:
        args += ["-colorspace", "Gray", "+dither", "-colors", "16", "-strip", path]
    subprocess.run(args, check=True)


def draw_icon(path, size):
    """The mark alone, on a transparent ground: the window and desktop icon."""
    scale = size / (2 * (math.sqrt(3) * R + TILE) * 1.04)
    args = ["convert", "-size", f"{SIZE}x{SIZE}", "xc:none"]
    for i, (x, y) in enumerate(centres()):
        args += ["-fill", COLOUR_TILES[i], "-stroke", "none",
                 "-draw", f"polygon {hexagon(x, y + (SIZE / 2 - CY), TILE)}"]
    side = int(size / scale)
    args += ["-gravity", "center", "-crop", f"{side}x{side}+0+0", "+repage",
             "-resize", f"{size}x{size}", "-strip", f"PNG32:{path}"]
    subprocess.run(args, check=True)


draw("src/resources/logos/logo_colour.png", True)
draw("src/resources/logos/logo_bw.png", False)
draw_icon("src/resources/logos/icon.png", 256)
