#!/usr/bin/env python3
"""Writes the game's first scene, the player template, the backgrounds and the levels.

    python3 tools/levels/make_levels.py        # rewrites the files under resources/

Levels are described below as lists of checkpoint segments, each a list of movement
actions laid end to end from the level's start point. The tool places the action
objects, the ground under the runs and slides, the cables of the swings, the lifts of
the target moves, the checkpoint markers between segments (each with its chime) and the
level end (with the offer's music and mixer snapshot), so the data stays consistent when a
level is edited here. Output is deterministic.
"""
import importlib
import importlib.util
import json
import math
import os
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from hazards import Hazards, check_refs  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "resources")
GRAVITY = 9.8
RUN_SPEED = 6.0
SLIDE_SPEED = 7.2
HANG = 2.0           # hands above the feet while hanging from a cable
CAM = [3.0, 2.5]     # camera-target offset while following actions: look ahead and up
BG_LAYER = 6
ZONE_LAYER = 11
GROUND_LAYER = "Ground"   # what bodies, props and beams stop on; projectiles and the player pass
# Sounds of the level objects (tools/make_sounds.py makes the clips; Audio/Mixer holds the snapshot).
CHECKPOINT_CHIME = "Audio/Checkpoint"
OFFER_MUSIC = "Audio/MusicOffer"
OFFER_SNAPSHOT = "Offer"


def write(path, doc):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def r(v):
    return round(v, 4)


def node(name, pos=(0, 0), children=None, components=None, **kw):
    n = {"name": name, "position": [r(pos[0]), r(pos[1]), r(pos[2]) if len(pos) > 2 else 0]}
    n.update(kw)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def shape(kind, color, layer="Default", order=0, **fields):
    s = {"kind": kind, "color": color}
    for k, v in fields.items():
        s[k] = [r(x) for x in v] if isinstance(v, (list, tuple)) and v and not isinstance(v[0], (list, tuple)) \
            else ([[r(a), r(b)] for a, b in v] if isinstance(v, (list, tuple)) else v)
    return {"type": "ShapeRenderer", "fields": {"sortingLayerName": layer, "sortingOrder": order, "shape": s}}


def rect(name, center, size, color, layer="Default", order=0, node_layer=None, **extra):
    kw = {}
    if node_layer is not None:
        kw["layer"] = node_layer
    return node(name, (0, 0), components=[shape("Rect", color, layer, order, center=center, size=size, **extra)], **kw)


def solid(name, center, size, color, order=0):
    """A drawn rectangle with a static box of the same size on the ground layer: ragdolls, falling
    props, drums and laser beams stop on it; the player's path and the projectiles ignore it."""
    n = rect(name, center, size, color, order=order, node_layer=GROUND_LAYER)
    n["components"].append({"type": "BoxCollider2D", "fields": {"size": [r(size[0]), r(size[1])],
                                                                "offset": [r(center[0]), r(center[1])]}})
    return n


# --- backgrounds ---------------------------------------------------------------------------

TILE = 24.0


def strip(name, order, factor, tiles, y=0.0):
    """A parallax strip of three tiles; `factor` is the share of the camera's travel the strip
    moves in the world (1 = fixed on screen, 0 = fixed in the world). The strip sits under the
    background camera, which already moves with the camera, hence speed = factor - 1."""
    ids = [f"{name}{i}" for i in range(3)]
    children = []
    for i, tid in enumerate(ids):
        children.append(node(tid, ((i - 1) * TILE, y), id=tid, layer=BG_LAYER,
                             children=[dict(c, layer=BG_LAYER) for c in tiles(i)]))
    return node(name, (0, 0), layer=BG_LAYER, children=children, components=[{
        "type": "BackgroundMove",
        "fields": {"distance": TILE, "speed": r(factor - 1.0), "child": [{"ref": t} for t in ids]}}])


def poly(name, points, color, order):
    return node(name, (0, 0), components=[shape("Polygon", color, "Background", order, points=points)])


def skyline(seed, base, heights, width, color, order, windows=None):
    """Buildings across one tile: (x, w, h) boxes standing on `base`."""
    # a footing under the buildings, so no sky shows below them
    out = [node("Footing", (0, 0), components=[
        shape("Rect", color, "Background", order, center=[0, base - 10], size=[TILE + 0.02, 20])])]
    x = -TILE / 2
    i = 0
    while x < TILE / 2:
        w = width[(seed + i) % len(width)]
        h = heights[(seed * 3 + i * 7) % len(heights)]
        out.append(node(f"B{i}", (0, 0), components=[
            shape("Rect", color, "Background", order, center=[x + w / 2, base + h / 2], size=[w + 0.02, h])]))
        if windows and h > 3:
            for wy in range(int(h // 1.6) - 1):
                for wx in range(int(w // 1.1)):
                    if (seed + i + wx * 3 + wy * 5) % 4 == 0:
                        continue
                    out.append(node(f"W{i}_{wx}_{wy}", (0, 0), components=[shape(
                        "Rect", windows, "Background", order + 1,
                        center=[x + 0.55 + wx * 1.1, base + 1.2 + wy * 1.6], size=[0.4, 0.55])]))
        x += w + 0.4
        i += 1
    return out


def background(n, theme):
    sky, far, mid, near, extra = theme
    children = [
        node("Sky", (0, 0), layer=BG_LAYER, components=[shape("Rect", sky[0], "Background", -100, center=[0, 0],
                                                              size=[80, 60], gradient=True, gradientColor=sky[1])])]
    children += [dict(e, layer=BG_LAYER) for e in extra]
    children.append(strip("Far", -80, 0.9, far))
    children.append(strip("Mid", -60, 0.7, mid))
    children.append(strip("Near", -40, 0.45, near))
    write(f"Background/Background{n}", {"format": 1, "root": node(f"Background{n}", (0, 0), layer=BG_LAYER,
                                                                   children=children)})


def city():
    sky = ("#F4A261", "#2E2A5C")
    sun = [node("SunGlow", (3, -1), components=[shape("Circle", "#FFC27A55", "Background", -91, radius=3.2)]),
           node("Sun", (3, -1), components=[shape("Circle", "#FFD08A", "Background", -90, radius=2.0)])]
    far = lambda i: skyline(i, -6, [5, 8, 6.5, 9.5, 4.5, 7], [2.2, 3.0, 1.6, 2.6], "#B98AA6", -80)
    mid = lambda i: skyline(i + 3, -8, [6, 9, 7.5, 11, 5], [3.0, 2.4, 3.6], "#7E5C86", -60, windows="#F6C77A")
    near = lambda i: skyline(i + 7, -11, [5, 7, 4, 8], [4.0, 3.2, 5.0], "#4A3658", -40, windows="#E9A75F")
    return sky, far, mid, near, sun


def desert():
    sky = ("#F6D9A8", "#6FA8D6")
    sun = [node("Sun", (-4, 6), components=[shape("Circle", "#FFF1C9", "Background", -90, radius=1.6)])]

    def mesas(i):
        o = (i * 5) % 7
        return [poly("Mesa", [(-12, -7), (-10 + o * 0.3, 1), (-5, 1.4), (-3, -7)], "#E3B98E", -80),
                poly("Mesa2", [(2, -7), (4, -1), (9 - o * 0.2, -0.5), (11, -7)], "#E3B98E", -80)]

    def dunes(i):
        o = (i * 3) % 5
        return [poly("Dune", [(-12.2, -16), (-12.2, -4), (-6, -2.5 - o * 0.2), (0, -4.5), (6, -2.2), (12.2, -4), (12.2, -16)],
                     "#C98F5B", -60)]

    def rocks(i):
        return [poly("Rock", [(-10, -12), (-9, -6), (-7, -5.2), (-5.5, -7), (-5, -12)], "#8A5A36", -40),
                poly("Cactus", [(4, -12), (4, -6), (4.5, -5.6), (5, -6), (5, -12)], "#5F6B3A", -40),
                poly("CactusArm", [(5, -8.5), (6, -8.5), (6, -7), (6.4, -7), (6.4, -9), (5, -9)], "#5F6B3A", -40)]
    return sky, mesas, dunes, rocks, sun


def warehouse():
    sky = ("#3A2F2A", "#17130F")
    lamps = [node(f"Lamp{k}", (-8 + k * 8, 9), components=[shape("Circle", "#FFE2A622", "Background", -95, radius=2.2)])
             for k in range(3)]

    def racks(i):
        out = []
        for k in range(3):
            x = -10 + k * 8
            out.append(node(f"Rack{k}", (0, 0), components=[shape("Rect", "#6B5A4C", "Background", -80,
                                                                    center=[x + 3, -1], size=[6, 10])]))
            for s in range(4):
                out.append(node(f"Shelf{k}_{s}", (0, 0), components=[shape(
                    "Rect", "#8C7866", "Background", -79, center=[x + 3, -5 + s * 2.6], size=[6.2, 0.25])]))
        return out

    def crates(i):
        out = []
        for k in range(4):
            h = 1.8 + ((i + k) % 3) * 1.0
            out.append(node(f"Crate{k}", (0, 0), components=[shape(
                "RoundedRect", "#7A5634", "Background", -60, center=[-9 + k * 6, -9 + h / 2], size=[3.2, h], radius=0.15)]))
        return out

    def pillars(i):
        return [node("Pillar", (0, 0), components=[shape("Rect", "#3E342C", "Background", -40, center=[-6, 0], size=[1.4, 30])]),
                node("Beam", (0, 0), components=[shape("Rect", "#3E342C", "Background", -40, center=[0, 10], size=[24.2, 0.9])])]
    return sky, racks, crates, pillars, lamps


def harbour():
    sky = ("#2B3F66", "#0B1020")
    moon = [node("MoonGlow", (-5, 7), components=[shape("Circle", "#DCE6FF22", "Background", -91, radius=3)]),
            node("Moon", (-5, 7), components=[shape("Circle", "#E8EEFF", "Background", -90, radius=1.3)])]

    def cranes(i):
        x = -6 + (i % 2) * 5
        return [node("Mast", (0, 0), components=[shape("Rect", "#3C4F74", "Background", -80, center=[x, -1], size=[0.6, 12])]),
                node("Jib", (0, 0), components=[shape("Rect", "#3C4F74", "Background", -80, center=[x + 3, 4.8], size=[9, 0.5])]),
                node("Cable", (0, 0), components=[shape("Rect", "#3C4F74", "Background", -80, center=[x + 6, 2.6], size=[0.08, 4])]),
                node("Water", (0, 0), components=[shape("Rect", "#1C2A47", "Background", -81, center=[0, -9], size=[24.2, 16])])]

    def ships(i):
        return [poly("Hull", [(-10, -3), (-9, -5), (1, -5), (2.5, -3)], "#25324F", -60),
                node("Containers", (0, 0), components=[shape("Rect", "#8A3B3B", "Background", -60, center=[-6, -2.2], size=[3, 1.6])]),
                node("Containers2", (0, 0), components=[shape("Rect", "#3B6E8A", "Background", -60, center=[-2.6, -2.2], size=[3, 1.6])]),
                node("Light", (0, 0), components=[shape("Circle", "#FFD36A", "Background", -59, center=[1.5, -2.6], radius=0.18)])]

    def bollards(i):
        return [node("Post", (0, 0), components=[shape("Rect", "#131A2A", "Background", -40, center=[-8 + k * 8, -10], size=[0.7, 6])])
                for k in range(3)]
    return sky, cranes, ships, bollards, moon


def snowfield():
    """A pale cold morning: white peaks, blue-grey pines, snow banks."""
    sky = ("#E8F1F8", "#8FB3D9")
    sun = [node("SunHaze", (5, 5), components=[shape("Circle", "#FFFFFF66", "Background", -91, radius=3.0)]),
           node("Sun", (5, 5), components=[shape("Circle", "#FFFDF2", "Background", -90, radius=1.2)])]

    def peaks(i):
        o = (i * 3) % 4
        return [poly("Peak", [(-12.2, -7), (-7 + o * 0.4, 4), (-2, -7)], "#C5D6E8", -80),
                poly("Cap", [(-8.1 + o * 0.4, 2), (-7 + o * 0.4, 4), (-5.9 + o * 0.4, 2)], "#FFFFFF", -79),
                poly("Peak2", [(0, -7), (6, 2.5 - o * 0.3), (12.2, -7)], "#B3C7DD", -80),
                poly("Cap2", [(4.8, 0.6 - o * 0.3), (6, 2.5 - o * 0.3), (7.2, 0.6 - o * 0.3)], "#FFFFFF", -79)]

    def pines(i):
        out = []
        for k in range(5):
            x = -10 + k * 5 + (i + k) % 2
            h = 4 + ((i + k * 2) % 3)
            out.append(poly(f"Pine{k}", [(x - 1.3, -8), (x, -8 + h), (x + 1.3, -8)], "#5E7D96", -60))
        return out

    def banks(i):
        return [poly("Bank", [(-12.2, -16), (-12.2, -10), (-5, -9.2), (2, -10.5), (8, -9.4), (12.2, -10), (12.2, -16)],
                     "#F4F8FC", -40),
                poly("Post", [(-3, -10), (-3, -6.5), (-2.6, -6.5), (-2.6, -10)], "#6B4A36", -40)]
    return sky, peaks, pines, banks, sun


def jungle():
    """Green ruins under a hot haze: stepped temple, vines, broad leaves."""
    sky = ("#D8E8A8", "#3F7A52")
    haze = [node("Haze", (0, 2), components=[shape("Circle", "#FFF6B033", "Background", -91, radius=6)])]

    def temple(i):
        x = -4 + (i % 2) * 6
        return [node(f"Step{k}", (0, 0), components=[shape("Rect", "#7C8F6A", "Background", -80,
                                                           center=[x, -6 + k * 1.6], size=[10 - k * 2, 1.65])])
                for k in range(5)] + [
            node("Shrine", (0, 0), components=[shape("Rect", "#6A7C5A", "Background", -79, center=[x, 2.6], size=[1.6, 1.6])])]

    def canopy(i):
        out = []
        for k in range(4):
            x = -9 + k * 6 + (i % 3)
            out.append(node(f"Trunk{k}", (0, 0), components=[shape("Rect", "#3D5A36", "Background", -60,
                                                                   center=[x, -4], size=[0.8, 14])]))
            out.append(node(f"Crown{k}", (0, 0), components=[shape("Circle", "#2F6B3A", "Background", -60,
                                                                   center=[x, 3.2], radius=2.6)]))
        return out

    def leaves(i):
        return [poly("Leaf", [(-11, -12), (-9, -5), (-6.5, -4.5), (-7, -12)], "#1F4A2A", -40),
                poly("Leaf2", [(3, -12), (5.5, -6), (8.5, -5.5), (7, -12)], "#1F4A2A", -40),
                node("Vine", (0, 0), components=[shape("Rect", "#2A5E33", "Background", -40, center=[0, 8], size=[0.12, 8])])]
    return sky, temple, canopy, leaves, haze


THEMES = {1: city(), 2: desert(), 3: warehouse(), 4: harbour(), 5: snowfield(), 6: jungle()}
GROUND = {1: ("#1E1A2E", "#3A2F52"), 2: ("#3B2417", "#6A4128"), 3: ("#24201D", "#4A413A"), 4: ("#111827", "#2C3A55"),
          5: ("#2E3A48", "#DDE7F0"), 6: ("#23311F", "#4E6B3A")}

# --- level descriptions ------------------------------------------------------------------------
# The levels themselves are data in their own modules (levels_1_10.py, and levels_11_25.py once
# it exists); their header says how a level, an action, an encounter and an enemy are written.

LEVEL_MODULES = ("levels_1_10", "levels_11_25", "levels_26_100")


class LevelError(Exception):
    """A level description that cannot be built or plays unfairly; the message names the level."""


def load_levels():
    sys.path.insert(0, HERE)
    levels = {}
    for name in LEVEL_MODULES:
        if importlib.util.find_spec(name) is None:
            continue
        module = importlib.import_module(name)
        for n, desc in module.LEVELS.items():
            if n in levels:
                raise LevelError(f"{name}.py: level {n} is already described in {levels[n][0]}.py")
            levels[n] = (name, desc)
    return dict(sorted(levels.items()))


def bands(levels):
    """backGroundByLevel: (last level, background) for each run of levels sharing a background."""
    out = []
    for n, (_, desc) in levels.items():
        bg = desc["background"]
        if out and out[-1][1] == bg and out[-1][0] == n - 1:
            out[-1][0] = n
        else:
            out.append([n, bg])
    return out


# --- the enemies ---------------------------------------------------------------------------------
# Poses and the soldier template each copies (tools/enemies/make_enemy_templates.py writes them).
POSES = {"stand": "EnemyStand", "run": "EnemyRun", "jump": "EnemyJump", "slide": "EnemySlide",
         "hang": "EnemyHang", "hang2": "EnemyHang2", "boss": "Boss"}
BOSS_TEMPLATE = os.path.join("Prefabs", "Boss")
# Where each pose's hit boxes are, relative to the soldier's feet while he faces right: (x0, y0,
# x1, y1) boxes around the rig's "HitHead" and "HitBody" in the held pose, measured on the rig
# (tests/core/LevelDataTest.cpp checks the aim windows against the real boxes). Facing left
# mirrors them about his x.
HIT_BOXES = {
    "stand": [(-0.24, 1.24, 0.27, 1.75), (-0.2, 0.3, 0.2, 1.4)],
    "run": [(-0.16, 1.22, 0.4, 1.78), (-0.2, 0.32, 0.2, 1.42)],
    "jump": [(-0.15, 1.31, 0.42, 1.88), (-0.2, 0.42, 0.2, 1.52)],
    "slide": [(-0.69, 0.66, -0.09, 1.26), (-0.28, -0.14, 0.12, 0.96)],
    "hang": [(-0.2, 1.81, 0.3, 2.31), (-0.18, 0.87, 0.22, 1.97)],
    "hang2": [(-0.2, 1.81, 0.3, 2.31), (-0.18, 0.87, 0.22, 1.97)],
    "boss": [(-0.24, 1.24, 0.27, 1.75), (-0.2, 0.3, 0.2, 1.4)],
}
# His muzzle with the arms up, and his hands' height on the bar for the hanging poses.
MUZZLE = {"stand": (0.6, 1.25), "run": (0.6, 1.25), "jump": (0.84, 1.59), "slide": (0.47, 1.03),
          "hang": (0.78, 1.44), "hang2": (0.78, 1.44), "boss": (0.6, 1.25)}
HANDS = {"hang": 2.4, "hang2": 2.4}
ENEMY_BULLET = os.path.join("Prefabs", "Bullets", "BulletEnemy")
AIM_RAISE = 0.125      # game seconds the player's arms take to come up before the sight shows
SLOW_SPAN = 0.8        # game seconds of a point window (ActionBase::timeSlow)
SLOW_MIN = 0.2         # time scale at its centre (ActionBase::minSlow)
SIGHT_LEAD = 0.15      # game seconds an aim window opens before its slow motion starts
SWEEP_SPREAD = 0.8     # share of the slow motion over which the sight reaches an encounter's enemies
PLAYER_HALF_WIDTH = 0.3
PLAYER_HEIGHT = 1.7
PLAYER_CENTRE = 0.9
FPS = 60.0
MIN_SIGHT_FRAMES = 3   # frames the sight must rest on an enemy before his first shot lands
# A player's hand: game seconds from the sight meeting an enemy to the tap, and between two taps
# of one sweep (the autoplay bot's reaction and press interval, core/AutoplayBot.h). A bullet
# already fired flies on when its shooter dies, so the player's bullet must reach each enemy
# before he fires, not merely before his bullet lands.
REACTION = 0.1
PRESS_GAP = 0.25
PLAYER_BULLET = os.path.join("Prefabs", "Bullets", "BulletPlayer")
SHOT_INTERVAL = 0.5    # a soldier's deltaTimeShot (Prefabs/Enemies), between two shots of his rhythm
TUTORIAL_AHEAD = 1.2   # the tutorial stop's zone this far past where the first sight shows
HAZARD_REST = 0.12     # game seconds the sight must rest on a hazard (the bot reacts after 0.1)
BULLET_RANGE = 38.4    # how far the player's bullet flies (speed x life time)
BLAST_MARGIN = 2.0     # the player keeps this much beyond a blast's radius when it goes off
# The first levels are to be won on the first try by a casual player (docs/difficulty.md): there
# the line of fire rests on every soldier at least this many real seconds of one sweep, his
# reaction (0.25 s, spread 0.04 s; docs/autoplay.md) and a little more. Slow motion slows the game,
# not the player, so the rest is counted in real time.
CASUAL_REST = 0.32
CASUAL_LEVELS = 20


def load_json(rel):
    with open(os.path.join(ROOT, rel + ".json")) as f:
        return json.load(f)


def prefixed(tree, prefix):
    """A copy of a template tree whose ids and refs carry `prefix`, so several copies share a file."""
    if isinstance(tree, dict):
        out = {}
        for k, v in tree.items():
            if k == "id" and isinstance(v, str):
                out[k] = prefix + v
            elif k == "ref" and isinstance(v, str) and len(tree) == 1:
                out[k] = prefix + v
            else:
                out[k] = prefixed(v, prefix)
        return out
    if isinstance(tree, list):
        return [prefixed(v, prefix) for v in tree]
    return tree


class Enemy:
    """One soldier of an encounter, in world coordinates of the level."""

    def __init__(self, spec, origin, where, label):
        if not isinstance(spec, (list, tuple)) or len(spec) < 3:
            raise LevelError(f"{where}: an enemy is (pose, dx, dy[, options]), not {spec!r}")
        pose, dx, dy = spec[0], spec[1], spec[2]
        if pose not in POSES:
            raise LevelError(f"{where}: unknown enemy pose {pose!r} (one of {', '.join(POSES)})")
        self.opts = spec[3] if len(spec) > 3 else {}
        unknown = set(self.opts) - {"gun", "skin", "prop", "shot", "balloon", "health", "interval", "name", "bullet"}
        if unknown:
            raise LevelError(f"{where}: unknown enemy option(s) {sorted(unknown)}")
        self.pose = pose
        self.x, self.y = origin[0] + dx, origin[1] + dy
        self.where = where
        self.label = label
        self.uid = None        # "e{n}_" within its segment, set when placed
        self.outer = None      # world boxes (x0, y0, x1, y1) of his zones
        self.inner = None
        self.fights = 0        # encounters that list him
        if pose != "boss" and ("health" in self.opts or "interval" in self.opts):
            raise LevelError(f"{where}: only the boss has health and a shot interval")
        if self.opts.get("balloon") and pose not in ("hang", "hang2"):
            raise LevelError(f"{where}: only a hanging soldier hangs under a balloon")

    def ref_id(self):
        """The id a slow-motion entry lists him by (his controller's object)."""
        return self.uid + ("root" if self.pose == "boss" else "enemy")

    def boxes(self, facing_left):
        out = []
        for x0, y0, x1, y1 in HIT_BOXES[self.pose]:
            if facing_left:
                x0, x1 = -x1, -x0
            out.append((self.x + x0, self.y + y0, self.x + x1, self.y + y1))
        return out

    def centre(self, facing_left):
        x0, y0, x1, y1 = self.boxes(facing_left)[-1]   # the body box
        return ((x0 + x1) / 2, (y0 + y1) / 2)

    def muzzle(self, facing_left):
        mx, my = MUZZLE[self.pose]
        return (self.x - mx if facing_left else self.x + mx, self.y + my)


# --- the hazards ---------------------------------------------------------------------------------
# What a level places beside its soldiers (hazards.py copies the templates in). Each kind: the box
# the player's bullet hits, relative to the placement point (x0, y0, x1, y1), and its role:
#   listed   shot by the player; a slow-motion entry lists it among its targets (an EnemyBase)
#   swept    shot by the player, but not an EnemyBase: the sight passes over it, no entry lists it
#   guarded  never shot: no moment the sight rests on a target may have it on the line of fire
#   prop     neither: scenery that reacts to the fight (the drum, the reflecting laser)
# `blast` is the radius of what it sets off; `senses` how it notices the player by itself.
HAZARD_KINDS = {
    "barrel": {"box": (-0.4, 0.0, 0.4, 1.1), "role": "listed", "blast": 3.0},
    "mine": {"box": (-0.35, 0.0, 0.35, 0.25), "role": "listed", "blast": 3.0, "senses": "zone"},
    "laser_mine": {"box": (-0.35, -0.35, 0.35, 0.35), "role": "listed", "blast": 2.5, "senses": "beams"},
    "arrow_trap": {"box": (-0.3, -0.45, 0.3, 0.45), "role": "listed"},
    "gun": {"box": (-0.5, -0.3, 0.5, 0.3), "role": "listed"},
    "chandelier": {"box": (-0.1, 0.0, 0.1, 1.4), "role": "swept"},
    "hostage": {"box": (-0.3, 0.0, 0.3, 1.8), "role": "guarded"},
    "drum": {"box": (-0.5, -0.5, 0.5, 0.5), "role": "prop"},
    "laser": {"box": (0.0, 0.0, 0.0, 0.0), "role": "prop"},
}
HAZARD_OPTIONS = {"gun_id", "facing_left", "mirrors", "angle", "wait", "floor"}
MINE_ZONE = (-0.8, 0.0, 0.8, 1.2)                # a mine's proximity zone around its feet
LASER_MINE_BEAMS = (-60.0, -90.0, -120.0)        # its sensing beams, degrees from its right axis
LASER_MINE_WARN = 0.6                            # seconds its beams take to swing onto the player


class Hazard:
    """One hazard of an encounter, in world coordinates of the level."""

    def __init__(self, spec, origin, where, label):
        kind, dx, dy = spec[0], spec[1], spec[2]
        self.opts = spec[3] if len(spec) > 3 else {}
        unknown = set(self.opts) - HAZARD_OPTIONS
        if unknown:
            raise LevelError(f"{where}: unknown hazard option(s) {sorted(unknown)}")
        self.kind = kind
        self.info = HAZARD_KINDS[kind]
        self.role = self.info["role"]
        self.pose = kind           # for the fairness table
        self.x, self.y = origin[0] + dx, origin[1] + dy
        self.where = where
        self.label = label
        self.oid = None            # the placed object's id, set when placed

    def boxes(self, facing_left=False):
        x0, y0, x1, y1 = self.info["box"]
        return [(self.x + x0, self.y + y0, self.x + x1, self.y + y1)]

    def centre(self, facing_left=False):
        x0, y0, x1, y1 = self.boxes()[0]
        return ((x0 + x1) / 2, (y0 + y1) / 2)

    def place(self, h, ground_y):
        """Copies the hazard into segment placements `h` (a hazards.Hazards), with what holds
        it up: a post under a trap, a beam over a chandelier, a ledge under a raised hostage."""
        o = self.opts
        if self.kind in ("arrow_trap", "gun") and self.y - 0.5 > ground_y:
            h.nodes.append(rect(f"Post {self.label}", [self.x, (self.y - 0.45 + ground_y - 12) / 2],
                                [0.18, self.y - 0.45 - ground_y + 12], "#4E4A46", order=-3))
        if self.kind == "chandelier":
            h.nodes.append(rect(f"Beam {self.label}", [self.x, self.y + 1.5], [3.0, 0.2], "#4E4A46", order=-3))
        if self.kind in ("hostage", "barrel", "mine") and self.y > ground_y + 0.05:
            h.nodes.append(solid(f"Ledge {self.label}", [self.x, self.y - 0.15], [2.0, 0.3], "#4E4A46", order=-3))
            h.nodes.append(rect(f"Column {self.label}", [self.x, self.y - 6.3], [0.6, 12], "#4E4A46", order=-4))
        if self.kind == "barrel":
            self.oid = h.barrel(self.x, self.y)
        elif self.kind == "mine":
            self.oid = h.mine(self.x, self.y, o.get("wait"))
        elif self.kind == "laser_mine":
            self.oid = h.laser_mine(self.x, self.y)
        elif self.kind == "arrow_trap":
            self.oid = h.arrow_trap(self.x, self.y, o.get("facing_left", False))
        elif self.kind == "gun":
            self.oid = h.gun_item(self.x, self.y, o.get("gun_id", 5))
        elif self.kind == "chandelier":
            self.oid = h.chandelier(self.x, self.y)
        elif self.kind == "hostage":
            self.oid = h.hostage(self.x, self.y, o.get("facing_left", False))
        elif self.kind == "drum":
            # a dynamic body: it stands on a slab of its own, and rolls off its end when hit
            f0, f1 = o.get("floor", (-1.0, 1.0))
            h.floor(self.x + f0, self.x + f1, self.y, layer="Ground")
            self.oid = h.drum(self.x, self.y + 0.5)
        elif self.kind == "laser":
            mirrors = [(self.x + mx, self.y + my, ma) for mx, my, ma in o.get("mirrors", ())]
            self.oid = h.laser(self.x, self.y, o.get("angle", 0.0), mirrors)
            if "floor" in o:   # (dx0, dx1, dy): a wall slab that stops the beam
                f0, f1, fy = o["floor"]
                h.floor(self.x + f0, self.x + f1, self.y + fy, layer="Wall", color="#2A2A2A")


def is_hazard(spec):
    return isinstance(spec, (list, tuple)) and len(spec) >= 3 and spec[0] in HAZARD_KINDS


# --- slow motion and the timeline -------------------------------------------------------------------

def smoothstep(s):
    s = min(max(s, 0.0), 1.0)
    return s * s * (3 - 2 * s)


def dip(u):
    """The point window's time scale at window fraction u (ActionBase's slowMotionCurve)."""
    if u <= 0.5:
        return 1 - (1 - SLOW_MIN) * smoothstep(u / 0.5)
    return SLOW_MIN + (1 - SLOW_MIN) * smoothstep((u - 0.5) / 0.5)


class Motion:
    """Where one action puts the player, and how its timeline slows the game."""

    def __init__(self, kind, start, total, shape):
        self.kind, self.start, self.total, self.shape = kind, start, total, shape
        self.points = []       # centres of its point windows (timeline)
        self.windows = []      # aim windows: (t0, t1, (x0, y0), (x1, y1)) relative to start
        self.fights = []

    def at(self, t):
        x, y = self.start
        if self.kind in ("run", "slide"):
            return (x + self.shape[0] * t, y)
        if self.kind == "jump":
            vx, vy, g = self.shape
            s = self.total * t
            return (x + vx * s, y + vy * s - g * s * s / 2)
        f = smoothstep(t)   # swings and target moves: speed curve (0, 0) (1, 1), flat tangents
        return (x + self.shape[0] * f, y + self.shape[1] * f)

    def width(self):
        return SLOW_SPAN / self.total

    def time_scale(self, t):
        w = self.width()
        scale = 1.0
        for p in self.points:
            if abs(t - p) < w / 2:
                scale = min(scale, dip((t - (p - w / 2)) / w))
        return scale

    def window(self, t):
        for i, (t0, t1, a, b) in enumerate(self.windows):
            if t0 <= t <= t1:
                f = (t - t0) / (t1 - t0)
                return i, (self.start[0] + a[0] + (b[0] - a[0]) * f, self.start[1] + a[1] + (b[1] - a[1]) * f)
        return None, None


class Frame:
    __slots__ = ("game", "real", "motion", "t", "pos", "scale")

    def __init__(self, game, real, motion, t, pos, scale):
        self.game, self.real, self.motion, self.t, self.pos, self.scale = game, real, motion, t, pos, scale


def simulate(motions):
    """The player's run through the level frame by frame, as PlayerController drives it: each frame
    advances the timeline by the game-time delta of the time scale the previous frame set."""
    frames = []
    game = real = 0.0
    scale = 1.0
    for m in motions:
        t = 0.0
        while t < 1.0:
            dt = scale / FPS
            game += dt
            real += 1.0 / FPS
            scale = m.time_scale(t)
            t = min(1.0, t + dt / m.total)
            frames.append(Frame(game, real, m, t, m.at(t), scale))
    return frames


def overlaps(box, pos):
    x0, y0, x1, y1 = box
    px, py = pos
    return px + PLAYER_HALF_WIDTH > x0 and px - PLAYER_HALF_WIDTH < x1 and py + PLAYER_HEIGHT > y0 and py < y1


def inside(box, p, margin=0.05):
    x0, y0, x1, y1 = box
    return x0 + margin <= p[0] <= x1 - margin and y0 + margin <= p[1] <= y1 - margin


def real_at(frames, game):
    for f in frames:
        if f.game >= game:
            return f.real
    return frames[-1].real


SHOULDER = 1.3   # the player's gun arm above his feet: where the line of fire starts


def ray_hits_box(p, d, length, box):
    """Whether the ray from p along unit d, `length` long, passes through box (slab test)."""
    t0, t1 = 0.0, length
    for k in (0, 1):
        lo, hi = box[k], box[k + 2]
        if abs(d[k]) < 1e-9:
            if p[k] < lo or p[k] > hi:
                return False
            continue
        a, b = (lo - p[k]) / d[k], (hi - p[k]) / d[k]
        if a > b:
            a, b = b, a
        t0, t1 = max(t0, a), min(t1, b)
        if t0 > t1:
            return False
    return True


def line_of_fire_blocked(pos, aim, guarded):
    """A hostage of the encounter stands on the line from the player's gun through `aim`."""
    if not guarded:
        return False
    o = (pos[0], pos[1] + SHOULDER)
    dx, dy = aim[0] - o[0], aim[1] - o[1]
    n = math.hypot(dx, dy) or 1.0
    return any(ray_hits_box(o, (dx / n, dy / n), BULLET_RANGE, g.boxes()[0]) for g in guarded)


def player_box(pos):
    return (pos[0] - PLAYER_HALF_WIDTH, pos[1], pos[0] + PLAYER_HALF_WIDTH, pos[1] + PLAYER_HEIGHT)


def sensed_at(hz, frames):
    """The first frame in which a hazard notices the player by itself, or None."""
    if hz.info.get("senses") == "zone":
        x0, y0, x1, y1 = MINE_ZONE
        zone = (hz.x + x0, hz.y + y0, hz.x + x1, hz.y + y1)
        return next((f for f in frames if overlaps(zone, f.pos)), None)
    if hz.info.get("senses") == "beams":
        rays = [(math.cos(math.radians(a)), math.sin(math.radians(a))) for a in LASER_MINE_BEAMS]
        return next((f for f in frames if any(ray_hits_box((hz.x, hz.y), d, 100.0, player_box(f.pos)) for d in rays)),
                    None)
    return None


def check_fairness(level, frames, bullet_speed, player_bullet_speed):
    """For every enemy: when the player enters his outer zone, when his first shot can land, and
    when the sight first rests on him inside his slow motion; for every hazard to shoot: when the
    sight first rests on it, and that it does so while its blast cannot reach the player, before it
    notices the player, with no hostage on the line of fire. Returns the table rows; raises on an
    encounter the player cannot win: among others, an enemy whose sight comes too late for the
    player's hand (REACTION, PRESS_GAP after the previous tap of the sweep) and bullet to reach him
    before he fires."""
    rows = []
    for m in {id(f.motion): f.motion for f in frames}.values():
        for fight in m.fights:
            guarded = [h for h in fight["hazards"] if h.role == "guarded"]
            tapped = None  # game time of the previous tap of this sweep

            def sight_frames():
                """(frame, aim point) of the encounter's aim windows inside its slow motion, once
                the arms are up."""
                return ((f, aim) for f, aim, armed in window_frames(frames, m, fight) if armed)

            for e in fight["enemies"]:
                if fight is not e.first_fight:
                    # Listed again (the boss): his first shot was answered by the encounter that
                    # placed him, every hit since staggers him; the sight must find him again.
                    over = [f for f, aim in sight_frames() if not line_of_fire_blocked(f.pos, aim, guarded)
                            and any(inside(b, aim) for b in e.boxes(f.pos[0] < e.x))]
                    if len(over) < MIN_SIGHT_FRAMES:
                        raise LevelError(f"{e.where}: a later encounter's sight does not rest on the {e.pose} "
                                         f"enemy at ({e.x:.1f}, {e.y:.1f}) inside its slow motion")
                    rows.append((level, e.label + " again", e.pose, float("nan"), over[0].game, float("nan"),
                                 float("nan"), float("nan"), min(f.scale for f in over)))
                    continue
                entry = next((f for f in frames if overlaps(e.outer, f.pos)), None)
                if entry is None:
                    raise LevelError(f"{e.where}: the player never enters the {e.pose} enemy's zone")
                shot = entry.game + fight["shot"]
                at_shot = next((f for f in frames if f.game >= shot), frames[-1])
                centre = (at_shot.pos[0], at_shot.pos[1] + PLAYER_CENTRE)
                mx, my = e.muzzle(centre[0] < e.x)
                lands = shot + math.hypot(centre[0] - mx, centre[1] - my) / bullet_speed
                for g in guarded:
                    dx, dy = centre[0] - mx, centre[1] - my
                    n = math.hypot(dx, dy) or 1.0
                    if ray_hits_box((mx, my), (dx / n, dy / n), n, g.boxes()[0]):
                        raise LevelError(f"{g.where}: the hostage stands between the {e.pose} enemy at "
                                         f"({e.x:.1f}, {e.y:.1f}) and the player: his shots would hit it")
                over = [f for f, aim in sight_frames() if f.game < lands and not line_of_fire_blocked(f.pos, aim, guarded)
                        and any(inside(b, aim) for b in e.boxes(f.pos[0] < e.x))]
                if len(over) < MIN_SIGHT_FRAMES:
                    raise LevelError(
                        f"{e.where}: the sight does not rest on the {e.pose} enemy at ({e.x:.1f}, {e.y:.1f}) "
                        f"inside the slow motion before his first shot lands ({len(over)} frames; zone entered at "
                        f"{entry.game:.2f} s, shot lands {lands:.2f} s)")
                first = over[0]
                # His first shot aimed at the player is the first of his rhythm fired with the
                # player in the inner zone (the outer zone's shots go past below him).
                inner = next((f.game for f in frames if overlaps(e.inner, f.pos)), frames[-1].game)
                fire = shot
                while fire < inner and fire < frames[-1].game:
                    fire += SHOT_INTERVAL
                tap = first.game + REACTION if tapped is None else max(first.game + REACTION, tapped + PRESS_GAP)
                ex, ey = e.centre(first.pos[0] < e.x)
                hit = tap + math.hypot(ex - first.pos[0], ey - first.pos[1] - PLAYER_CENTRE) / player_bullet_speed
                if hit >= fire:
                    raise LevelError(
                        f"{e.where}: the {e.pose} enemy at ({e.x:.1f}, {e.y:.1f}) fires at {fire:.2f} s, before the "
                        f"player's bullet can reach him ({hit:.2f} s: sight at {first.game:.2f} s, tap at {tap:.2f} s)")
                tapped = tap
                rows.append((level, e.label, e.pose, entry.game, first.game, lands,
                             lands - first.game, real_at(frames, lands) - first.real, min(f.scale for f in over)))
            for hz in fight["hazards"]:
                if hz.role not in ("listed", "swept"):
                    continue
                sensed = sensed_at(hz, frames)
                deadline = sensed.game if sensed else math.inf
                blast = hz.info.get("blast")
                over, rest = [], 0.0
                for f, aim in sight_frames():
                    if not inside(hz.boxes()[0], aim):
                        continue
                    c = (f.pos[0], f.pos[1] + PLAYER_CENTRE)
                    if blast and math.hypot(c[0] - hz.x, c[1] - hz.y) < blast + BLAST_MARGIN:
                        raise LevelError(f"{hz.where}: the sight rests on the {hz.kind} at ({hz.x:.1f}, {hz.y:.1f}) "
                                         f"with the player inside its blast ({blast} units) at {f.game:.2f} s")
                    if hz.kind == "arrow_trap" and (f.pos[0] < hz.x) == hz.opts.get("facing_left", False):
                        raise LevelError(f"{hz.where}: the arrow trap at ({hz.x:.1f}, {hz.y:.1f}) shoots towards the "
                                         f"player")
                    if f.game >= deadline or line_of_fire_blocked(f.pos, aim, guarded):
                        continue
                    over.append(f)
                    rest += f.scale / FPS
                if rest < HAZARD_REST:
                    raise LevelError(
                        f"{hz.where}: the sight rests on the {hz.kind} at ({hz.x:.1f}, {hz.y:.1f}) for {rest:.3f} s "
                        f"inside the slow motion{' before it notices the player' if sensed else ''}, under the "
                        f"{HAZARD_REST} s a shot needs")
                # A hazard that notices the player by itself must be shot, in every level: the player's
                # reaction runs in real seconds, and a rest as the slow motion sets in, near full speed,
                # is over before a casual player's finger comes down.
                if sensed and max(real_rests(over), default=0.0) < CASUAL_REST:
                    raise LevelError(
                        f"{hz.where}: the sight rests on the {hz.kind} at ({hz.x:.1f}, {hz.y:.1f}) for "
                        f"{max(real_rests(over), default=0.0):.2f} real seconds at most before it notices the player, "
                        f"under the {CASUAL_REST} s a casual player's reaction needs")
                first = over[0]
                end = deadline if sensed else first.game + rest
                rows.append((level, hz.label, hz.kind[:6], sensed.game if sensed else float("nan"), first.game, end,
                             end - first.game, real_at(frames, end) - first.real, min(f.scale for f in over)))
    if level <= CASUAL_LEVELS:
        check_casual_rest(frames)
    return rows


def real_rests(over):
    """The real seconds of each unbroken run of consecutive frames in `over` (a list of frames in
    playing order): each frame lasts 1/FPS of real time, whatever the time scale."""
    rests, run, last = [], 0.0, None
    for f in over:
        if last is not None and abs(f.real - last - 1.0 / FPS) > 1e-6:
            rests.append(run)
            run = 0.0
        run += 1.0 / FPS
        last = f.real
    if run:
        rests.append(run)
    return rests


def window_frames(frames, m, fight):
    """(frame, aim point, armed) of each frame in the encounter's aim windows; armed once the arms
    are up (AIM_RAISE after the first) and inside its slow motion."""
    w = m.width()
    opened = None
    for f in frames:
        if f.motion is not m:
            continue
        i, aim = m.window(f.t)
        if i is None or i not in fight["windows"]:
            continue
        if opened is None:
            opened = f.game
        yield f, aim, f.game >= opened + AIM_RAISE and abs(f.t - fight["at"]) < w / 2


def line_rests(frames, m, fight, e):
    """The real seconds of each unbroken stretch in which the line of fire (from the gun arm through
    the aim point, as far as a bullet flies) crosses one of e's boxes inside the encounter's slow
    motion, once the arms are up."""
    rests, run = [], 0.0
    for f, aim, armed in window_frames(frames, m, fight):
        on = False
        if armed:
            o = (f.pos[0], f.pos[1] + SHOULDER)
            dx, dy = aim[0] - o[0], aim[1] - o[1]
            n = math.hypot(dx, dy) or 1.0
            on = any(ray_hits_box(o, (dx / n, dy / n), BULLET_RANGE, b) for b in e.boxes(f.pos[0] < e.x))
        if on:
            run += 1.0 / FPS
        elif run:
            rests.append(run)
            run = 0.0
    if run:
        rests.append(run)
    return rests


def check_casual_rest(frames):
    """Raises on a soldier whose longest rest of the line of fire is under CASUAL_REST."""
    for m in {id(f.motion): f.motion for f in frames}.values():
        for fight in m.fights:
            for e in fight["enemies"]:
                if fight is not e.first_fight:
                    continue
                rest = max(line_rests(frames, m, fight, e), default=0.0)
                if rest < CASUAL_REST:
                    raise LevelError(f"{e.where}: the line of fire rests on the {e.pose} enemy at ({e.x:.1f}, {e.y:.1f}) "
                                     f"for {rest:.2f} real seconds at most, under the {CASUAL_REST} s a casual "
                                     f"player's reaction needs in the first {CASUAL_LEVELS} levels")


# --- how alike two levels are ------------------------------------------------------------------
# A level's encounters in playing order, each as a token: the action it sits on, whether the
# player is turned round, and the sorted poses and hazard kinds it holds (skins and exact places
# left out). Two levels are compared on the multiset of their tokens and of their consecutive
# token pairs (so the same encounters in another order count as partly alike): the similarity is
# the weighted Jaccard index, shared count over total count, 0 for nothing shared, 1 for the same
# encounters in the same order. A level at SIMILAR_MAX or above against an earlier one is refused.
SIMILAR_MAX = 0.5


def encounter_tokens(desc):
    out = []
    for seg in desc["segments"]:
        for a in seg:
            opts = a[-1] if isinstance(a[-1], dict) else {}
            fights = opts.get("fights") or ([opts["fight"]] if "fight" in opts else [])
            for f in fights:
                out.append((a[0], bool(opts.get("flip")), tuple(sorted(str(e[0]) for e in f["enemies"]))))
            if opts.get("hazards"):
                out.append((a[0], "hazards", tuple(sorted(h[0] for h in opts["hazards"]))))
    return out


def shingles(desc):
    t = encounter_tokens(desc)
    return Counter(t) + Counter(zip(t, t[1:]))


def similarity(a, b):
    """Weighted Jaccard index of two levels' shingles (see above)."""
    sa, sb = shingles(a), shingles(b)
    total = sum((sa | sb).values())
    return sum((sa & sb).values()) / total if total else 1.0


def check_distinct(levels):
    """Raises on the first level too alike to an earlier one."""
    seen = []
    for n, (module, desc) in levels.items():
        for m, other in seen:
            s = similarity(desc, other)
            if s >= SIMILAR_MAX:
                raise LevelError(f"{module}.py: level {n} is too alike to level {m} (similarity {s:.2f}, "
                                 f"at most {SIMILAR_MAX} allowed)")
        seen.append((n, desc))


# --- building a level -------------------------------------------------------------------------------

def jump_fields(dx, dy, angle):
    th = math.radians(angle)
    speed = math.sqrt(dx * dx * GRAVITY * 0.5 / math.cos(th) ** 2 / (math.tan(th) * dx - dy))
    total = dx / (speed * math.cos(th))
    return speed, total


def cam_fields():
    return {"startCam": CAM, "endCam": CAM}


ACTION_OPTIONS = {"flip", "reload", "fight", "fights", "hazards"}
FIGHT_KEYS = {"at", "enemies", "sweep", "shot"}


def split_action(a, where):
    opts = a[-1] if isinstance(a[-1], dict) else {}
    a = a[:-1] if opts else a
    unknown = set(opts) - ACTION_OPTIONS
    if unknown:
        raise LevelError(f"{where}: unknown action option(s) {sorted(unknown)}")
    fights = list(opts.get("fights", [])) + ([opts["fight"]] if "fight" in opts else [])
    return a, opts, fights


def plan_fight(m, fight, where, label, shot_default, known):
    """The slow motion, aim windows and zones of one encounter on motion m."""
    unknown = set(fight) - FIGHT_KEYS
    if unknown:
        raise LevelError(f"{where}: unknown encounter key(s) {sorted(unknown)}")
    if not fight.get("enemies"):
        raise LevelError(f"{where}: an encounter needs enemies")
    at = fight["at"]
    w = m.width()
    t_open = at - w / 2 - SIGHT_LEAD / m.total
    t_close = at + w / 2
    if t_open < 0 or t_close > 1:
        raise LevelError(f"{where}: the encounter at {at} does not fit in the action: its aim window "
                         f"would run from {t_open:.3f} to {t_close:.3f} of a {m.total:.2f} s timeline")
    for t0, t1, _, _ in m.windows:
        if t_open <= t1 and t0 <= t_close:
            raise LevelError(f"{where}: the encounter at {at} overlaps another encounter of the action")
    marks = []    # soldiers and hazards, in the order the sight sweeps them
    for j, spec in enumerate(fight["enemies"]):
        if isinstance(spec, (list, tuple)) and len(spec) == 2 and spec[0] == "again":
            e = known.get(spec[1])
            if e is None:
                raise LevelError(f"{where}: enemy {j}: no enemy named {spec[1]!r} earlier in the segment")
            marks.append(e)
            continue
        if is_hazard(spec):
            marks.append(Hazard(spec, m.start, f"{where}: hazard {j}", f"{label} {spec[0]} {j}"))
        else:
            e = Enemy(spec, m.start, f"{where}: enemy {j}", f"{label} enemy {j}")
            if "name" in e.opts:
                known[e.opts["name"]] = e
            marks.append(e)
    enemies = [e for e in marks if isinstance(e, Enemy)]
    hazards = [e for e in marks if isinstance(e, Hazard)]
    swept = [e for e in marks if isinstance(e, Enemy) or e.role in ("listed", "swept")]
    if not swept:
        raise LevelError(f"{where}: an encounter needs a soldier or a hazard to shoot")
    # The sweep: given points, spread evenly over the window; or down across a lone enemy, or
    # through every enemy's body in turn, each body reached at its own moment of the slow motion.
    sx, sy = m.start
    if "sweep" in fight:
        pts = [tuple(p) for p in fight["sweep"]]
        if len(pts) < 2:
            raise LevelError(f"{where}: a sweep needs two points or more")
        times = [t_open + (t_close - t_open) * j / (len(pts) - 1) for j in range(len(pts))]
    elif hazards:
        # Through every mark in turn, resting on each one's centre for a quarter of its share
        # of the slow motion: the bot (and a player) needs a moment on a small target.
        p_mid = m.at(at)
        cs = [(c[0] - sx, c[1] - sy) for c in (e.centre(p_mid[0] < e.x) for e in swept)]
        ux, uy = cs[-1][0] - cs[0][0], cs[-1][1] - cs[0][1]
        n = math.hypot(ux, uy) or 1.0
        ux, uy = (ux / n, uy / n) if len(cs) > 1 else (0.0, -1.0)
        pts = [(cs[0][0] - ux * 1.2, cs[0][1] - uy * 1.2)]
        n = len(swept)
        half = w * SWEEP_SPREAD / (4 * n)
        times = [t_open]
        for j, c in enumerate(cs):
            tj = at + w * SWEEP_SPREAD * ((j + 0.5) / n - 0.5)
            pts += [c, c]
            times += [tj - half, tj + half]
        pts.append((cs[-1][0] + ux * 1.2, cs[-1][1] + uy * 1.2))
        times.append(t_close)
    else:
        p_mid = m.at(at)
        cs = [(c[0] - sx, c[1] - sy) for c in (e.centre(p_mid[0] < e.x) for e in enemies)]
        if len(enemies) == 1:
            e = enemies[0]
            top = e.y + max(b[3] for b in HIT_BOXES[e.pose]) + 0.9 - sy
            bottom = e.y + min(b[1] for b in HIT_BOXES[e.pose]) - 0.6 - sy
            pts = [(cs[0][0], top), cs[0], (cs[0][0], bottom)]
        else:
            ux, uy = cs[-1][0] - cs[0][0], cs[-1][1] - cs[0][1]
            n = math.hypot(ux, uy) or 1.0
            ux, uy = ux / n, uy / n
            pts = [(cs[0][0] - ux * 1.2, cs[0][1] - uy * 1.2)] + cs + [(cs[-1][0] + ux * 1.2, cs[-1][1] + uy * 1.2)]
        n = len(enemies)
        times = [t_open] + [at + w * SWEEP_SPREAD * ((j + 0.5) / n - 0.5) for j in range(n)] + [t_close]
    first = len(m.windows)
    for j in range(len(pts) - 1):
        m.windows.append((times[j], times[j + 1], pts[j], pts[j + 1]))
    m.points.append(at)
    # Zones: every enemy of the encounter notices the player as the aim window opens; the inner
    # zone (aimed, lethal shots) starts where the player is at the slow motion's centre.
    p_open, p_mid = m.at(t_open), m.at(at)
    for e in enemies:
        e.fights += 1
        if e.fights > 1:
            continue   # his zones are those of the encounter that placed him
        far = max(e.x, p_open[0]) + 8.0
        e.outer = (p_open[0] + 0.1, e.y - 8.0, far, e.y + 10.0)
        e.inner = (p_mid[0], e.y - 8.0, far, e.y + 10.0)
    plan = {"at": at, "enemies": enemies, "hazards": hazards, "windows": set(range(first, len(m.windows))),
            "opens": p_open, "shot": fight.get("shot", shot_default)}
    for e in enemies:
        if e.fights == 1:
            e.first_fight = plan
    return plan


def enemy_node(e, gun, uid):
    e.uid = f"e{uid}_"
    boss = e.pose == "boss"
    path = BOSS_TEMPLATE if boss else os.path.join("Prefabs", "Enemies", POSES[e.pose])
    tpl = prefixed(load_json(path)["root"], e.uid)
    tpl["name"] = f"Boss {uid}" if boss else f"Enemy {uid}"
    tpl["position"] = [r(e.x), r(e.y), 0]
    ctrl = next(c for c in tpl["components"] if c["type"] == ("BossController" if boss else "EnemyController"))
    ctrl["fields"]["gunId"] = e.opts.get("gun", gun)
    if "skin" in e.opts:
        ctrl["fields"]["skinId"] = e.opts["skin"]
    if "health" in e.opts:
        ctrl["fields"]["maxHealth"] = e.opts["health"]
    if "interval" in e.opts:
        ctrl["fields"]["deltaTimeShot"] = list(e.opts["interval"])
    if "bullet" in e.opts:   # "heavy": rounds tagged "Bullet", which also roll drums
        rounds = {"heavy": os.path.join("Prefabs", "Bullets", "BulletHeavy")}
        if e.opts["bullet"] not in rounds:
            raise LevelError(f"{e.where}: unknown bullet {e.opts['bullet']!r} ({', '.join(rounds)})")
        ctrl["fields"]["bullet"] = rounds[e.opts["bullet"]]
    ctrl["fields"]["startTimeShot"] = e.shot
    for child in tpl["children"]:
        box = {"ZoneOuter": e.outer, "ZoneInner": e.inner}.get(child["name"])
        if box is None:
            continue
        x0, y0, x1, y1 = box
        collider = next(c for c in child["components"] if c["type"] == "BoxCollider2D")
        collider["fields"]["size"] = [r(x1 - x0), r(y1 - y0)]
        collider["fields"]["offset"] = [r((x0 + x1) / 2 - e.x), r((y0 + y1) / 2 - e.y)]
    return tpl


def enemy_props(e, ground_y, edge, i):
    """What an enemy stands on or hangs from: a bar for the hanging poses, a ledge when his feet
    are above the ground of the action he belongs to."""
    prop = e.opts.get("prop")
    if e.opts.get("balloon"):
        prop = "none"   # the balloon itself is placed with the segment's hazards
    if prop is None:
        prop = "bar" if e.pose in ("hang", "hang2") else ("ledge" if e.pose != "jump" and e.y > ground_y + 0.05 else "none")
    out = []
    if prop == "bar":
        hy = e.y + HANDS[e.pose]
        out.append(rect(f"Bar {i}", [e.x, hy + 0.06], [3.2, 0.14], "#C9CED6", order=-2))
        out.append(rect(f"Hanger {i}", [e.x - 1.4, hy + 6], [0.1, 12], "#C9CED6", order=-3))
        out.append(rect(f"Hanger {i}", [e.x + 1.4, hy + 6], [0.1, 12], "#C9CED6", order=-3))
    elif prop == "ledge":
        out.append(solid(f"Ledge {i}", [e.x, e.y - 0.15], [2.6, 0.3], edge, order=-3))
        out.append(rect(f"Column {i}", [e.x, e.y - 6.3], [0.8, 12], edge, order=-3))
    elif prop != "none":
        raise LevelError(f"{e.where}: unknown prop {prop!r} (bar, ledge or none)")
    return out


def build_level(level, module, desc):
    theme = desc["background"]
    segments = desc["segments"]
    shot_default = desc.get("shot", 0.5)
    gun = desc.get("gun", 1)
    dark, edge = GROUND[theme]
    x, y = 0.0, 0.0
    grounds = []          # (x0, x1, y)
    ground_from = -16.0   # the run-in starts 10 units left of the start
    markers = []
    seg_docs = []
    motions = []
    for k, seg in enumerate(segments):
        actions, props, enemy_nodes = [], [], []
        placed = Hazards(f"s{k}")
        known = {}        # named enemies of the segment, for later encounters to list "again"
        encounters = []   # (action node fields, fight plan)
        for i, raw in enumerate(seg):
            where = f"{module}.py: level {level} segment {k} action {i}"
            a, opts, fights = split_action(raw, where)
            kind = a[0]
            name = f"{i} {kind.capitalize()}"
            start = (x, y)
            if kind in ("run", "slide"):
                dx = a[1]
                comp = {"type": "RunAction" if kind == "run" else "SlideAction",
                        "fields": dict({"endPoint": [dx, 0], "targetGun": []}, **cam_fields())}
                m = Motion(kind, start, abs(dx) / (RUN_SPEED if kind == "run" else SLIDE_SPEED), (dx, 0))
                x += dx
            else:
                if ground_from is not None:
                    grounds.append((ground_from, x, y))
                    ground_from = None
                dx, dy = a[1], a[2]
                if kind == "jump":
                    angle = a[3] if len(a) > 3 else 50
                    speed, total = jump_fields(dx, dy, angle)
                    fields = {"speed": r(speed), "angle": angle, "gravity": GRAVITY, "timeTotal": r(total),
                              "endPoint": [dx, dy], "animEndJump": True, "targetGun": []}
                    fields.update(cam_fields())
                    comp = {"type": "JumpAction", "fields": fields}
                    th = math.radians(angle)
                    m = Motion(kind, start, r(total), (speed * math.cos(th), speed * math.sin(th), GRAVITY))
                elif kind == "swing":
                    state = a[3] if len(a) > 3 else "Hangging1"
                    hid = f"handle{k}_{i}"
                    total = r(math.hypot(dx, dy) / 7.0)
                    comp = {"type": "SwingAction", "fields": dict({
                        "endPoint": [dx, dy], "timeTotal": total, "stateCharacter": state,
                        "speed": [[0, 0], [1, 1]], "targetObject": {"ref": hid}, "targetGun": []}, **cam_fields())}
                    m = Motion(kind, start, total, (dx, dy))
                    hy = HANG
                    if state == "HanggingLeg":
                        hy = -0.25  # upside down by the knees: the bar is at the feet
                    props.append(node(f"Cable {i}", (0, 0), components=[{"type": "LineRenderer", "fields": {
                        "points": [[r(x - 1), r(y + hy + 0.05)], [r(x + dx + 1), r(y + dy + hy - 0.05)]], "useWorldSpace": False,
                        "width": 0.07, "color": "#C9CED6", "endColor": "#C9CED6"}}]))
                    for px, py in ((x - 1, y + hy), (x + dx + 1, y + dy + hy)):
                        props.append(rect(f"Post {i}", [px, (py - 12) / 2], [0.3, py + 12], edge, order=-2))
                    props.append(node(f"Handle {i}", (x, y), id=hid, components=[
                        shape("RoundedRect", "#F2B33D", "Default", 6, center=[0, hy + 0.1], size=[0.7, 0.22], radius=0.08)]))
                elif kind == "move":
                    total = a[3] if len(a) > 3 else 1.5
                    pid = f"lift{k}_{i}"
                    comp = {"type": "MoveTargetAction", "fields": dict({
                        "endPoint": [dx, dy], "timeTotal": total, "stateCharacter": "Idle",
                        "speed": [[0, 0], [1, 1]], "targetObject": {"ref": pid}, "targetGun": []}, **cam_fields())}
                    m = Motion(kind, start, total, (dx, dy))
                    props.append(node(f"Lift {i}", (x, y), id=pid, components=[
                        shape("RoundedRect", "#F2B33D", "Default", 3, center=[0, -0.18], size=[2.6, 0.36], radius=0.08),
                        shape("Rect", "#5A4A2A", "Default", 2, center=[0, -0.6], size=[2.2, 0.5])]))
                    # the lift rides on a rail from start to end
                    props.append(node(f"Rail {i}", (0, 0), components=[{"type": "LineRenderer", "fields": {
                        "points": [[r(x), r(y - 0.4)], [r(x + dx), r(y + dy - 0.4)]], "useWorldSpace": False,
                        "width": 0.06, "color": "#8C93A0", "endColor": "#8C93A0"}}]))
                else:
                    raise LevelError(f"{where}: unknown action {kind!r} (run, slide, jump, swing or move)")
                x += dx
                y += dy
                ground_from = x
            if opts.get("flip"):
                comp["fields"]["isFlip"] = True
            # Hazards of no encounter (the laser in a pit): placed from the action's start.
            for j, spec in enumerate(opts.get("hazards", ())):
                if not is_hazard(spec) or HAZARD_KINDS[spec[0]]["role"] != "prop":
                    raise LevelError(f"{where}: hazard {j}: an action's own hazards are props "
                                     f"({', '.join(k for k, v in HAZARD_KINDS.items() if v['role'] == 'prop')})")
                Hazard(spec, start, f"{where}: hazard {j}", f"segment {k} action {i} {spec[0]} {j}").place(placed, start[1])
            for fight in sorted(fights, key=lambda f: f["at"]):
                plan = plan_fight(m, fight, where, f"segment {k} action {i}", shot_default, known)
                m.fights.append(plan)
                encounters.append((comp, plan, start[1]))
            if m.fights and opts.get("reload", True):
                comp["fields"]["isReloadBullet"] = True
            elif opts.get("reload"):
                comp["fields"]["isReloadBullet"] = True
            motions.append(m)
            actions.append(node(name, start, components=[comp]))
        # The soldiers of the segment, and the slow-motion entries that wait for them.
        for comp, plan, ground_y in encounters:
            refs = []
            for e in plan["enemies"]:
                if e.uid is not None:      # placed by an earlier encounter: listed again
                    refs.append({"ref": e.ref_id()})
                    continue
                e.shot = plan["shot"]
                n = len(enemy_nodes)
                enemy_nodes.append(enemy_node(e, gun, n))
                props += enemy_props(e, ground_y, edge, n)
                refs.append({"ref": e.ref_id()})
                if e.opts.get("balloon"):
                    placed.balloon(e.x, e.y + HANDS[e.pose], e.ref_id())
            for hz in plan["hazards"]:
                hz.place(placed, ground_y)
                if hz.role == "listed":
                    refs.append({"ref": hz.oid})
            f = comp["fields"]
            f.setdefault("slowMotionPoints", []).append({"time": r(plan["at"]), "enemyTarget": refs})
        if desc.get("tutorial") == k:
            # The stop stands just past where the segment's first sight shows: the slow motion
            # about to start and its soldier in view.
            if not encounters or not encounters[0][1]["enemies"]:
                raise LevelError(f"{module}.py: level {level} segment {k}: the tutorial stop needs an encounter "
                                 f"with a soldier in its segment")
            _, plan, _ = encounters[0]
            ox, oy = plan["opens"]
            placed.tutorial(ox + TUTORIAL_AHEAD, oy, plan["enemies"][0].ref_id())
        for comp_node, m in zip(actions, motions[-len(seg):]):
            fields = comp_node["components"][0]["fields"]
            fields["targetGun"] = [{"startTime": r(t0), "endTime": r(t1), "startTarget": [r(a[0]), r(a[1])],
                                    "endTarget": [r(b[0]), r(b[1])]} for t0, t1, a, b in m.windows]
        children = [node("Actions", (0, 0), children=actions)] + props
        if enemy_nodes:
            children.append(node("Enemies", (0, 0), children=enemy_nodes))
        if placed.nodes:
            children.append(node("Hazards", (0, 0), children=placed.nodes))
        seg_docs.append(node(f"Check Point {k}", (0, 0), components=[{"type": "CheckPointMap"}], children=children))
        if k < len(segments) - 1:
            markers.append((x, y))
    end_x = x
    grounds.append((ground_from if ground_from is not None else x, end_x + 14, y))
    ground_nodes = []
    grounds = [g for g in grounds if g[1] - g[0] > 0.01]   # a jump straight into another leaves none
    for i, (x0, x1, gy) in enumerate(grounds):
        w = x1 - x0
        ground_nodes.append(solid(f"Ground {i}", [x0 + w / 2, gy - 10], [w, 20], dark, order=-5))
        ground_nodes.append(rect(f"Edge {i}", [x0 + w / 2, gy - 0.09], [w, 0.18], edge, order=-4))

    marker_nodes = []
    for i, (mx, my) in enumerate(markers):
        marker_nodes.append(node(f"Check Point {i + 1}", (mx, my), layer=ZONE_LAYER, children=[
            node("Spawn", (0, 0), id=f"spawn{i}"),
            node("Pole", (-0.9, 0), components=[shape("Rect", "#D9DEE5", "Default", 5, center=[0, 1.3], size=[0.12, 2.6])]),
            node("Red", (-0.9, 0), id=f"red{i}", components=[shape("Polygon", "#E0463C", "Default", 6,
                                                                   points=[(0.06, 2.55), (0.06, 1.85), (0.95, 2.2)])]),
            node("Green", (-0.9, 0), id=f"green{i}", active=False, components=[shape(
                "Polygon", "#46C26B", "Default", 6, points=[(0.06, 2.55), (0.06, 1.85), (0.95, 2.2)])]),
        ], components=[
            {"type": "BoxCollider2D", "id": f"box{i}", "fields": {"isTrigger": True, "size": [1.0, 4.0], "offset": [-0.6, 2.0]}},
            {"type": "AudioSource", "id": f"chime{i}", "fields": {"clip": CHECKPOINT_CHIME, "volume": 0.8, "group": "Sound"}},
            {"type": "Checkpoint", "fields": {"pointSpawn": {"ref": f"spawn{i}"}, "boxTrigger": {"ref": f"box{i}"},
                                              "green": {"ref": f"green{i}"}, "red": {"ref": f"red{i}"},
                                              "audioSource": {"ref": f"chime{i}"}}}]))

    def sign(name, sid, color, label):
        # The longest label, "GUN SHOP", keeps a margin on the 2.2-unit board at this size.
        return node(name, (2.2, 0), id=sid, active=False, children=[
            node("Board", (0, 0), components=[shape("RoundedRect", color, "Default", 6, center=[0, 2.6], size=[2.2, 1.0], radius=0.15),
                                               shape("Rect", "#D9DEE5", "Default", 5, center=[0, 1.1], size=[0.14, 2.2])]),
            node("Label", (0, 2.6), components=[{"type": "TextRenderer", "fields": {
                "sortingLayerName": "Default", "sortingOrder": 7, "text": label, "fontSize": 0.34, "bold": True, "color": "#1B1B1B"}}])])

    end = node("EndMap", (end_x + 1.5, y), layer=ZONE_LAYER, children=[
        node("Target", (3.5, 0), id="endTarget"),
        node("Gate", (0, 0), components=[shape("Rect", "#F2B33D", "Default", 4, center=[-0.8, 2.0], size=[0.2, 4.0]),
                                         shape("Rect", "#F2B33D", "Default", 4, center=[0.8, 2.0], size=[0.2, 4.0]),
                                         shape("Rect", "#F2B33D", "Default", 4, center=[0, 4.0], size=[1.8, 0.3])]),
        sign("Shop Guns", "shopSign", "#F2B33D", "GUN SHOP"),
        sign("Lucky Guns", "luckySign", "#7FD1FF", "LUCKY"),
        sign("Spin Skin Guns", "spinSign", "#C58CFF", "SPIN"),
    ], components=[
        {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [1.0, 4.0], "offset": [0, 2.0]}},
        {"type": "EndMap", "fields": {"target": {"ref": "endTarget"}, "shopGuns": {"ref": "shopSign"},
                                      "luckyGuns": {"ref": "luckySign"}, "spinSkinGuns": {"ref": "spinSign"},
                                      "audioShop": {"ref": "offerMusic"}, "audioMixShop": OFFER_SNAPSHOT}},
        # Every end carries the offer's music, as it carries the three signs: which level opens
        # an offer is read from the offer tables when the level starts (EndMap only plays it then).
        {"type": "AudioSource", "id": "offerMusic", "fields": {"clip": OFFER_MUSIC, "volume": 0.6, "loop": True,
                                                               "group": "Music"}}])

    root = node(f"Map {level}", (0, 0), components=[{"type": "Map", "fields": {
        "startPoint": {"ref": "start"}, "endMap": {"ref": "end"}, "parentCheckPoint": {"ref": "markers"}}}], children=[
        node("Ground", (0, 0), children=ground_nodes),
        node("StartPoint", (0, 0), components=[{"type": "StartPoint", "id": "start",
                                                "fields": {"pointStartGame": {"ref": "pointStart"}}}],
             children=[node("PointStartGame", (0, 0), id="pointStart")]),
        node("Level Label", (-3.0, 4.5), components=[
            {"type": "TextRenderer", "fields": {"sortingLayerName": "Default", "sortingOrder": 8, "text": f"LEVEL {level}",
                                                "fontSize": 0.9, "bold": True, "color": "#FFFFFF",
                                                "outlineWidth": 0.06, "outlineColor": "#1B1B1B"}},
            {"type": "TextLevel"}]),
        node("CheckPoints", (0, 0), id="markers", children=marker_nodes),
        dict(end, components=[end["components"][0], dict(end["components"][1], id="end")] + end["components"][2:]),
    ])
    files = [(f"Map/Map {level}", {"format": 1, "root": root})]
    files += [(f"Checkpoint/Map {level}/Check Point {k}", {"format": 1, "root": doc}) for k, doc in enumerate(seg_docs)]
    return files, len(markers), end_x, motions


def player():
    # The character itself (skeleton, rig, hit boxes, ragdoll) is the player character template
    # of the rig tools; it is copied in under the body pivot.
    with open(os.path.join(ROOT, "Prefabs", "Characters", "Player.json")) as f:
        character = json.load(f)["root"]
    skel = next(c for c in character["children"] if c["name"] == "Skeleton")
    skel = dict(skel, position=[0, -0.9, 0])
    ids = {c.get("id") for c in skel["components"]}
    assert "skeleton" in ids and "rig" in ids, "the character template names its skeleton and rig"
    root = node("Player", (0, 0), id="player", tag="Player", layer=10, components=[
        {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic"}},
        # the player's body is what blasts reach (a barrel, a mine, a laser mine going off near him)
        {"type": "NTNTriggerPlayer", "fields": {"playerControl": {"ref": "player"}}},
        {"type": "BoxCollider2D", "fields": {"size": [0.6, 1.7], "offset": [0, 0.85]}},
        {"type": "AudioSource", "id": "land", "fields": {"clip": "Audio/Land", "volume": 0.5}},
        {"type": "PlayerController", "fields": {
            "center": {"ref": "center"}, "camTarget": {"ref": "camTarget"}, "posGround": {"ref": "posGround"},
            "skeleton": {"ref": "skeleton"}, "refCharacter": {"ref": "rig"}, "audioGrounded": {"ref": "land"}, "audioDie": "Audio/Death",
            "effectOnGround": "Scenes/Dust", "smoothCamTarget": 0.2, "bullet": "Prefabs/Bullets/BulletPlayer",
            # the death slow motion: a sharp dip to 0.15 that recovers to 0.6, never reaching 0
            "curveTimeScaleDie": [{"time": 0, "value": 1}, {"time": 0.12, "value": 0.15},
                                  {"time": 0.7, "value": 0.3}, {"time": 1.2, "value": 0.6}]}}],
        children=[node("Center", (0, 0.9), id="center", children=[skel]),
                  node("CamTarget", (0, 0), id="camTarget"),
                  node("PosGround", (0, 0), id="posGround")])
    write("Scenes/Player", {"format": 1, "root": root})
    dust = node("Dust", (0, 0), components=[
        shape("Circle", "#C9C2B899", "Effects", 0, center=[-0.3, 0.12], radius=0.16),
        shape("Circle", "#C9C2B899", "Effects", 0, center=[0.25, 0.1], radius=0.12),
        {"type": "DeSpawnByTime", "fields": {"time": 0.25}}])
    write("Scenes/Dust", {"format": 1, "root": dust})


# The notifications a player who left gets for a week: at lunch and in the evening (hour,
# minute), each with one of these texts drawn at random.
NOTIFICATION_TIMES = [[12, 30], [19, 0]]
NOTIFICATION_TEXTS = [
    {"title": "The next level is waiting", "body": "Your gun is loaded and the enemies are in place. Come back and clear them out!"},
    {"title": "Slow down time again", "body": "Jump, slide and take every shot in slow motion. One more level?"},
    {"title": "Hostages need you", "body": "Pick your shots carefully: the hostages are counting on your aim."},
    {"title": "New guns to unlock", "body": "Coins are waiting at the end of every level. Unlock a new gun today."},
    {"title": "Free coins are ready", "body": "Your free coins have refilled. Grab them and gear up."},
    {"title": "The boss is back", "body": "A boss is waiting at the end of the road. Can you take him down?"},
]


def scene(band_table):
    size = [14, 24.9]
    root = node("Game", (0, 0), children=[
        node("GameManager", (0, 0), components=[{"type": "GameManager", "fields": {
            "backGroundByLevel": band_table, "playerTemplate": "Scenes/Player",
            "followCamera": {"ref": "follow"}, "backgroundCamera": {"ref": "bgCam"}}}]),
        node("SmartPool", (0, 0), components=[{"type": "SmartPool"}]),
        node("GameInput", (0, 0), components=[{"type": "GameInput"}]),
        node("ShopManager", (0, 0), components=[{"type": "ShopManager"}]),
        node("MobileNotificationManager", (0, 0), components=[{"type": "MobileNotificationManager", "fields": {
            "dayLoop": 7, "hourNotification": NOTIFICATION_TIMES, "notificationContents": NOTIFICATION_TEXTS}}]),
        node("MainCamera", (0, 2, -10), id="mainCam", components=[
            {"type": "Camera", "id": "cam", "fields": {"depth": 0, "cullingMask": -97, "backgroundColor": "#101018"}},
            {"type": "CameraAutoScale", "fields": {"cam": {"ref": "cam"}, "size": size, "isMax": True}},
            {"type": "FollowCamera2D", "id": "follow", "fields": {"smoothTimeX": 0.15, "smoothTimeY": 0.3}},
            {"type": "ShakeAnimator", "id": "shaker"},
            {"type": "CameraShake", "fields": {"CamerShakeAnimator": {"ref": "shaker"}}}],
            children=[node("BackgroundCamera", (0, 0), id="bgCam", layer=BG_LAYER, components=[
                {"type": "Camera", "id": "bgCamera", "fields": {"depth": -10, "cullingMask": 1 << BG_LAYER,
                                                                 "backgroundColor": "#101018"}},
                {"type": "CameraAutoScale", "fields": {"cam": {"ref": "bgCamera"}, "size": size, "isMax": True}}])]),
    ])
    write("Scenes/Game", {"format": 1, "root": root})


def main():
    try:
        levels = load_levels()
        check_distinct(levels)
        bullet_speed = load_json(ENEMY_BULLET)["root"]["components"][0]["fields"]["speed"]
        player_bullet_speed = load_json(PLAYER_BULLET)["root"]["components"][0]["fields"]["speed"]
        built = []
        for level, (module, desc) in levels.items():
            files, markers, length, motions = build_level(level, module, desc)
            rows = check_fairness(level, simulate(motions), bullet_speed, player_bullet_speed)
            built.append((level, desc, files, markers, length, rows))
    except LevelError as e:
        sys.exit(f"make_levels: {e}")
    for n, theme in THEMES.items():
        background(n, theme)
    player()
    scene(bands(levels))
    for level, desc, files, markers, length, rows in built:
        for path, doc in files:
            try:
                check_refs(doc, f"resources/{path}.json")
            except ValueError as e:
                sys.exit(f"make_levels: level {level}: {e}")
    for level, desc, files, markers, length, rows in built:
        for path, doc in files:
            write(path, doc)
        # A level drawn shorter than before leaves no segment of the old draw behind it.
        k = len(desc["segments"])
        while os.path.exists(stale := os.path.join(ROOT, f"Checkpoint/Map {level}/Check Point {k}.json")):
            os.remove(stale)
            k += 1
    print("level  where                          pose   zone    sight   lands   margin  (real)  scale")
    for level, desc, files, markers, length, rows in built:
        for lv, where, pose, entry, sight, lands, margin, real, scale in rows:
            print(f"{lv:5}  {where:30} {pose:6} {entry:6.2f}  {sight:6.2f}  {lands:6.2f}  {margin:6.2f}  "
                  f"{real:6.2f}  {scale:5.2f}")
    for level, desc, files, markers, length, rows in built:
        print(f"Map {level}: {len(desc['segments'])} segments, {markers} checkpoints, {length:.0f} units, "
              f"{len(rows)} enemies, background {desc['background']}")


if __name__ == "__main__":
    main()
