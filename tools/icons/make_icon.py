#!/usr/bin/env python3
"""Writes the application icon: the template resources/Icon/AppIcon.json (vector shapes, like the
rest of the game's art) and its pictures packaging/icons/NxN.png, drawn from that template by the
game's own software renderer (`slowshot --scene Icon/AppIcon --screenshot ...`) at each size the
desktop's hicolor theme uses.

    tools/icons/make_icon.py [build/release/src/slowshot]

The look follows the game's: a dusk sky over the darkest band (the rooftop the action is on), a
near-black stick figure in a leap with its outfit's bright accent, a red laser sight and a
bright bullet streak. A transparent clear colour leaves the corners of the rounded tile empty.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TEMPLATE = os.path.join(ROOT, "resources", "Icon", "AppIcon.json")
PICTURES = os.path.join(ROOT, "packaging", "icons")
SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]

SKY_LOW, SKY_HIGH = "#F4A261", "#2E2A5C"
SUN = "#FFD08A"
ROOF, ROOF_EDGE = "#15161F", "#24263A"
FIGURE = "#111318"
ACCENT = "#E63946"
LASER = "#FF3B3B"
BULLET = "#FFE066"


def shape(kind, color, order, **fields):
    s = {"kind": kind, "color": color}
    s.update(fields)
    return {"name": f"{kind}{order}", "position": [0, 0, 0],
            "components": [{"type": "ShapeRenderer",
                            "fields": {"sortingLayerName": "Default", "sortingOrder": order, "shape": s}}]}


def capsule(a, b, r, color, order):
    """A limb from a to b, r half its thickness."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    return shape("Capsule", color, order, center=[(a[0] + b[0]) / 2, (a[1] + b[1]) / 2],
                 size=[math.hypot(dx, dy), 0.0], radius=r, rotation=math.degrees(math.atan2(dy, dx)))


def icon():
    tile = 1.84  # of the 2 x 2 view: a small margin around the tile
    shapes = [
        shape("RoundedRect", SKY_LOW, 0, size=[tile, tile], radius=0.36, gradient=True, gradientColor=SKY_HIGH),
        shape("Circle", SUN, 1, center=[0.42, -0.18], radius=0.3),
        # The rooftop: rounded like the tile below, straight on top.
        shape("RoundedRect", ROOF, 2, center=[0, -0.66], size=[tile, 0.52], radius=0.36),
        shape("Rect", ROOF, 3, center=[0, -0.5], size=[tile, 0.2]),
        shape("Rect", ROOF_EDGE, 4, center=[0, -0.41], size=[tile, 0.035]),
    ]
    # The figure, leaping to the right with the gun held out in both hands.
    hip, neck, head = (-0.36, -0.02), (-0.26, 0.3), (-0.22, 0.49)
    hand = (0.06, 0.3)
    limb = 0.055
    o = 10
    for a, b in [((-0.26, 0.3), (-0.08, 0.26)), ((-0.08, 0.26), hand),            # the front arm
                 ((-0.27, 0.27), (-0.1, 0.2)), ((-0.1, 0.2), (hand[0] - 0.02, hand[1] - 0.03)),
                 (hip, (-0.14, -0.12)), ((-0.14, -0.12), (-0.2, -0.32)),          # the front leg
                 (hip, (-0.56, -0.12)), ((-0.56, -0.12), (-0.7, 0.02)),           # the back leg
                 (hip, neck)]:
        shapes.append(capsule(a, b, limb, FIGURE, o))
        o += 1
    shapes.append(shape("Circle", FIGURE, o, center=list(head), radius=0.13))
    # The headband and its tail, the outfit's accent.
    band = (head[0] - 0.125, head[1] + 0.05)
    shapes.append(capsule(band, (head[0] + 0.115, head[1] + 0.07), 0.024, ACCENT, o + 1))
    shapes.append(capsule(band, (band[0] - 0.17, band[1] - 0.07), 0.02, ACCENT, o + 2))
    shapes.append(capsule(band, (band[0] - 0.15, band[1] + 0.01), 0.016, ACCENT, o + 3))
    # The pistol, the laser sight ahead of it and a shot on the line.
    shapes.append(shape("RoundedRect", "#2B2F36", o + 4, center=[hand[0] + 0.07, hand[1] + 0.03],
                        size=[0.17, 0.07], radius=0.015))
    shapes.append(shape("Rect", "#2B2F36", o + 5, center=[hand[0] + 0.02, hand[1] - 0.03], size=[0.045, 0.09]))
    muzzle = (hand[0] + 0.16, hand[1] + 0.03)
    far = (0.9, 0.16)
    on_line = lambda t: (muzzle[0] + (far[0] - muzzle[0]) * t, muzzle[1] + (far[1] - muzzle[1]) * t)
    shapes.append(capsule(muzzle, far, 0.012, LASER, o + 6))
    shapes.append(capsule(on_line(0.3), on_line(0.55), 0.03, BULLET, o + 7))
    camera = {"name": "Camera", "position": [0, 0, 0],
              "components": [{"type": "Camera",
                              "fields": {"orthographicSize": 1.0, "backgroundColor": "#00000000"}}]}
    return {"format": 1, "root": {"name": "AppIcon", "position": [0, 0, 0], "children": [camera] + shapes}}


def main():
    os.makedirs(os.path.dirname(TEMPLATE), exist_ok=True)
    with open(TEMPLATE, "w", encoding="utf-8") as f:
        json.dump(icon(), f, indent=1)
        f.write("\n")
    print(f"wrote {os.path.relpath(TEMPLATE, ROOT)}")
    exe = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release", "src", "slowshot")
    os.makedirs(PICTURES, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory(prefix="slowshot-icon-") as profile:
        for size in SIZES:
            out = os.path.join(PICTURES, f"{size}x{size}.png")
            subprocess.run([exe, "--resources", os.path.join(ROOT, "resources"), "--profile", profile,
                            "--scene", "Icon/AppIcon", "--screenshot", out, "--frames", "1",
                            "--size", f"{size}x{size}"], check=True, env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            print(f"wrote {os.path.relpath(out, ROOT)}")


if __name__ == "__main__":
    main()
