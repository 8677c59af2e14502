#!/usr/bin/env python3
"""Writes the stick-figure skeletons under resources/CharacterAnimation/.

The rig, the outfit and enemy skins and every animation are authored here as
readable tables (key poses of bone offsets in degrees), so motion is tuned by
editing this file and running it again:

    python3 tools/anim/make_skeletons.py

Conventions: the figure faces +x, y is up, 1.8 units tall with feet at y = 0.
Rotation offsets are counter-clockwise degrees from the rest pose, in which the
arms hang and the legs stand straight. So for a leg, + swings the foot forward;
for a shin, - bends the knee; for an arm, + swings the hand forward/up; for a
forearm, + bends the elbow; for the torso, - leans forward.
"""
import json
import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "CharacterAnimation")

# ----------------------------------------------------------------------------- rig
LEG_THIGH, LEG_SHIN = 0.40, 0.38
HIP_Y = 0.85
TORSO = 0.42
SHOULDER = 0.37          # along the torso
UPPER_ARM, FORE_ARM = 0.33, 0.31
HEAD_R, HEAD_C = 0.275, 0.25   # head disc radius, centre along the head bone
LIMB_R = 0.08                   # capsules 0.16 thick

BONES = [
    # name, parent, x, y, rotation, length, extra
    ("root", None, 0, 0, 0, 0, {}),
    ("hip", "root", 0, HIP_Y, 0, 0, {}),
    ("torso", "hip", 0, 0, 90, TORSO, {}),
    ("head", "torso", TORSO, 0, 0, 0.3, {}),
    ("shoulder", "torso", SHOULDER, 0, -90, 0, {}),
    ("tailKnot", "head", HEAD_C + 0.08, 0.22, 0, 0, {}),   # headband tails flutter from here
    ("scarfKnot", "torso", 0.40, 0.06, 0, 0, {}),          # scarf ends flutter from here  # x axis forward: the aim reference frame
    ("upperArmL", "torso", SHOULDER, 0, 180, UPPER_ARM, {}),
    ("foreArmL", "upperArmL", UPPER_ARM, 0, 0, FORE_ARM, {}),
    ("handL", "foreArmL", FORE_ARM, 0, 0, 0.06, {}),
    ("gunL", "handL", 0, 0, 0, 0, {}),
    ("upperArmR", "torso", SHOULDER, 0, 180, UPPER_ARM, {}),
    ("foreArmR", "upperArmR", UPPER_ARM, 0, 0, FORE_ARM, {}),
    ("handR", "foreArmR", FORE_ARM, 0, 0, 0.06, {}),
    ("gunR", "handR", 0, 0, 0, 0, {}),
    ("thighL", "hip", 0, 0, -90, LEG_THIGH, {}),
    ("shinL", "thighL", LEG_THIGH, 0, 0, LEG_SHIN, {}),
    ("footL", "shinL", LEG_SHIN, 0, 90, 0.1, {}),
    ("thighR", "hip", 0, 0, -90, LEG_THIGH, {}),
    ("shinR", "thighR", LEG_THIGH, 0, 0, LEG_SHIN, {}),
    ("footR", "shinR", LEG_SHIN, 0, 90, 0.1, {}),
    # Aim rig: the game turns the handles; the IK targets copy the aim references.
    ("handleR", "shoulder", 0, 0, 0, 0, {"override": 1}),
    ("recoilR", "handleR", 0, 0, 0, 0, {}),
    ("aimRight", "recoilR", 0.62, -0.02, 0, 0, {}),
    ("handleL", "shoulder", 0, 0, 0, 0, {"override": 1}),
    ("recoilL", "handleL", 0, 0, 0, 0, {}),
    ("aimLeft", "recoilL", 0.57, 0.07, 0, 0, {}),
    ("ikRight", "root", 0.0, 0.6, 0, 0, {"override": 0}),
    ("ikLeft", "root", 0.0, 0.6, 0, 0, {"override": 0}),
]

IK = [
    {"name": "armRight", "parent": "upperArmR", "child": "foreArmR", "end": "handR", "target": "ikRight", "bendPositive": True},
    {"name": "armLeft", "parent": "upperArmL", "child": "foreArmL", "end": "handL", "target": "ikLeft", "bendPositive": True},
]

# Slots in drawing order within each layer: 0 far side (order + 1), 1 body (+ 5), 2 near arm (+ 9).
SLOTS = [
    ("scarf", "scarfKnot", 0, "scarf"),
    ("thighL", "thighL", 0, "limb"), ("shinL", "shinL", 0, "limb"), ("footL", "footL", 0, "foot"),
    ("upperArmL", "upperArmL", 0, "limb"), ("foreArmL", "foreArmL", 0, "limb"), ("handL", "handL", 0, "hand"),
    ("torso", "torso", 1, "torso"), ("vest", "torso", 1, "vest"),
    ("thighR", "thighR", 1, "limb"), ("shinR", "shinR", 1, "limb"), ("footR", "footR", 1, "foot"),
    ("tail", "tailKnot", 1, "tail"), ("head", "head", 1, "head"), ("band", "head", 1, "band"), ("mask", "head", 1, "mask"), ("hat", "head", 1, "hat"),
    ("padR", "upperArmR", 2, "pad"),
    ("upperArmR", "upperArmR", 2, "limb"), ("foreArmR", "foreArmR", 2, "limb"), ("handR", "handR", 2, "hand"),
]


def knot(points, origin):
    """Points given in a parent bone's space, moved into a knot bone at `origin` there."""
    return [[round(p[0] - origin[0], 4), round(p[1] - origin[1], 4)] for p in points]


def H(fx, fy):
    """Head space from a face frame: fx forward, fy up, origin at the head centre."""
    return [round(HEAD_C + fy, 4), round(-fx, 4)]


def T(fx, fy):
    """Torso space from a body frame: fx forward, fy up from the hip."""
    return [round(fy, 4), round(-fx, 4)]


def poly(points, color):
    return {"type": "polygon", "points": points, "color": color}


def base_attachments(limb_len):
    a = {
        "torso": {"torso": {"type": "capsule", "length": TORSO + 0.02, "radius": LIMB_R}},
        "head": {"head": {"type": "disc", "center": [HEAD_C, 0], "radius": HEAD_R}},
    }
    for side in "LR":
        a["thigh" + side] = {"limb": {"type": "capsule", "length": LEG_THIGH, "radius": LIMB_R}}
        a["shin" + side] = {"limb": {"type": "capsule", "length": LEG_SHIN, "radius": LIMB_R * 0.95}}
        a["foot" + side] = {"foot": {"type": "capsule", "a": [0, 0], "b": [0.09, 0.0], "radius": 0.07}}
        a["upperArm" + side] = {"limb": {"type": "capsule", "length": UPPER_ARM, "radius": LIMB_R * 0.9}}
        a["foreArm" + side] = {"limb": {"type": "capsule", "length": FORE_ARM, "radius": LIMB_R * 0.85}}
        a["hand" + side] = {"hand": {"type": "disc", "center": [0.03, 0], "radius": 0.075}}
    return a


# ------------------------------------------------------------- accessories (shapes)
def headband(color, tails=True):
    pts = [H(0.29, 0.03), H(0.27, 0.11), H(-0.27, 0.11), H(-0.29, 0.03)]
    out = {"band": {"band": poly(pts, color)}}
    if tails:
        pts = [H(-0.2, 0.1), H(-0.5, 0.06), H(-0.58, -0.04), H(-0.44, 0.0), H(-0.22, 0.03)]
        out["tail"] = {"tail": poly(knot(pts, (HEAD_C + 0.08, 0.22)), color)}
    return out


def cap(color, brim_forward=True):
    s = 1 if brim_forward else -1
    dome = [H(-0.26, 0.10), H(-0.2, 0.22), H(-0.05, 0.29), H(0.12, 0.27), H(0.25, 0.14), H(0.27, 0.08)]
    brim = [H(s * 0.18, 0.06), H(s * 0.47, 0.03), H(s * 0.47, 0.10), H(s * 0.22, 0.15)]
    return {"hat": {"hat": poly(dome, color)}, "band": {"band": poly(brim, color)}}


def beanie(color, bobble):
    dome = [H(-0.28, 0.06), H(-0.24, 0.2), H(-0.1, 0.29), H(0.1, 0.29), H(0.24, 0.2), H(0.28, 0.06)]
    return {"hat": {"hat": poly(dome, color)},
            "band": {"band": poly([H(-0.29, 0.02), H(0.29, 0.02), H(0.29, 0.09), H(-0.29, 0.09)], bobble)}}


def tophat(color, ribbon):
    return {"hat": {"hat": poly([H(-0.17, 0.2), H(0.17, 0.2), H(0.15, 0.62), H(-0.15, 0.62)], color)},
            "band": {"band": poly([H(-0.33, 0.17), H(0.33, 0.17), H(0.33, 0.23), H(-0.33, 0.23)], color)},
            "mask": {"mask": poly([H(-0.165, 0.25), H(0.165, 0.25), H(0.163, 0.31), H(-0.163, 0.31)], ribbon)}}


def cowboy(color):
    return {"hat": {"hat": poly([H(-0.2, 0.18), H(-0.17, 0.42), H(0.0, 0.36), H(0.17, 0.42), H(0.2, 0.18)], color)},
            "band": {"band": poly([H(-0.46, 0.22), H(-0.3, 0.15), H(0.3, 0.15), H(0.46, 0.22), H(0.3, 0.2), H(-0.3, 0.2)], color)}}


def crown(color, gem):
    return {"hat": {"hat": poly([H(-0.2, 0.2), H(0.2, 0.2), H(0.24, 0.45), H(0.12, 0.33), H(0.0, 0.48), H(-0.12, 0.33), H(-0.24, 0.45)], color)},
            "mask": {"mask": poly([H(-0.04, 0.24), H(0.0, 0.29), H(0.04, 0.24), H(0.0, 0.2)], gem)}}


def helmet(color, visor):
    return {"hat": {"hat": poly([H(-0.31, -0.02), H(-0.27, 0.18), H(-0.12, 0.31), H(0.12, 0.31), H(0.27, 0.18), H(0.31, 0.02), H(-0.31, -0.02)], color)},
            "mask": {"mask": poly([H(0.12, 0.06), H(0.3, 0.06), H(0.29, -0.06), H(0.12, -0.06)], visor)}}


def eyemask(color):
    return {"mask": {"mask": poly([H(-0.28, 0.04), H(0.29, 0.04), H(0.28, -0.06), H(-0.28, -0.06)], color)}}


def lowermask(color):
    return {"mask": {"mask": poly([H(-0.05, -0.02), H(0.29, -0.02), H(0.22, -0.2), H(0.0, -0.27)], color)}}


def shades(color):
    return {"mask": {"mask": poly([H(0.06, 0.07), H(0.3, 0.07), H(0.29, -0.02), H(0.12, -0.04)], color)}}


def beret(color):
    return {"hat": {"hat": poly([H(-0.3, 0.14), H(-0.18, 0.3), H(0.1, 0.31), H(0.3, 0.18), H(0.28, 0.12), H(-0.1, 0.17)], color)}}


def horns(color):
    return {"hat": {"hat": poly([H(0.08, 0.22), H(0.22, 0.44), H(0.18, 0.2)], color)},
            "band": {"band": poly([H(-0.14, 0.24), H(-0.12, 0.47), H(0.0, 0.26)], color)}}


def mohawk(color):
    return {"hat": {"hat": poly([H(-0.22, 0.17), H(-0.16, 0.4), H(0.0, 0.44), H(0.16, 0.38), H(0.22, 0.2)], color)}}


def topknot(color, band):
    return {"hat": {"hat": poly([H(-0.08, 0.26), H(-0.16, 0.42), H(0.0, 0.46), H(0.04, 0.3)], color)},
            "band": {"band": poly([H(0.29, 0.05), H(0.26, 0.13), H(-0.26, 0.13), H(-0.29, 0.05)], band)}}


def scarf(color):
    pts = [T(0.04, 0.44), T(-0.36, 0.30), T(-0.44, 0.22), T(-0.04, 0.36)]
    return {"scarf": {"scarf": poly(knot(pts, (0.40, 0.06)), color)},
            "vest": {"vest": poly([T(0.09, 0.45), T(0.09, 0.36), T(-0.09, 0.36), T(-0.09, 0.45)], color)}}


def vest(color):
    return {"vest": {"vest": poly([T(0.11, 0.40), T(0.12, 0.08), T(-0.12, 0.08), T(-0.11, 0.40)], color)}}


def armour(color, trim):
    out = {"vest": {"vest": poly([T(0.14, 0.42), T(0.15, 0.04), T(-0.15, 0.04), T(-0.14, 0.42)], color)},
           "padR": {"pad": {"type": "disc", "center": [0.05, 0], "radius": 0.13, "color": trim}}}
    return out


def merge(*parts):
    out = {}
    for p in parts:
        for slot, atts in p.items():
            out.setdefault(slot, {}).update(atts)
    return out


# Player outfits "pk_N": near-black figure, one bright accent each. Outfit ids are
# the rows of Config/DataOutfit; keep at least as many skins as rows.
OUTFITS = [
    ("red headband", merge(headband("#E8413A"))),
    ("blue cap", merge(cap("#2F7FE0"))),
    ("green bandit", merge(lowermask("#3DBE5A"), headband("#3DBE5A", tails=False))),
    ("yellow beanie", merge(beanie("#F2C230", "#F28C28"))),
    ("orange ninja", merge(eyemask("#F28C28"), scarf("#F28C28"))),
    ("purple top hat", merge(tophat("#7A4DD8", "#F2C230"))),
    ("cyan helmet", merge(helmet("#2BC4D8", "#E9F7FF"))),
    ("pink scarf", merge(headband("#F06AAE"), scarf("#F06AAE"))),
    ("white cowboy", merge(cowboy("#F1EBDD"))),
    ("gold crown", merge(crown("#F5C542", "#E8413A"))),
    ("lime eye band", merge(eyemask("#9BE33B"), scarf("#9BE33B"))),
    ("teal beret", merge(beret("#1FA39A"), shades("#E9F7FF"))),
    ("devil horns", merge(horns("#D8352E"))),
    ("samurai", merge(topknot("#F1EBDD", "#E8413A"))),
    ("backwards cap", merge(cap("#F28C28", brim_forward=False), shades("#2BC4D8"))),
    ("mohawk", merge(mohawk("#F06AAE"))),
    ("astronaut", merge(helmet("#F1F4F8", "#2BC4D8"))),
    ("viking", merge(helmet("#8A8F99", "#C9A227"), horns("#E9E2CF"))),
    ("skeleton king", merge(crown("#F1EBDD", "#7A4DD8"), lowermask("#F1EBDD"))),
    ("detective", merge(cowboy("#8A6A45"), scarf("#C9A227"))),
    ("chef", merge(tophat("#F7F7F2", "#E8413A"))),
    ("rock star", merge(mohawk("#7A4DD8"), shades("#F06AAE"))),
    ("riot cop", merge(helmet("#2A3F7A", "#9FB7E8"), shades("#9FB7E8"))),
    ("phantom", merge(eyemask("#F7F7F2"), scarf("#3B3B46"))),
]
# Hands glove-coloured on some outfits, for a second accent.
OUTFIT_GLOVES = {3: "#F28C28", 6: "#2BC4D8", 9: "#F5C542", 13: "#E8413A", 15: "#F06AAE"}

# Enemy soldiers "e_N": dark red-brown with a cap, vest or mask colour.
ENEMIES = [
    ("grey cap", merge(cap("#8A8F98"))),
    ("green beret, vest", merge(beret("#4F7A3A"), vest("#4F7A3A"))),
    ("balaclava", merge(eyemask("#15161A"), beanie("#15161A", "#15161A"))),
    ("khaki helmet, vest", merge(helmet("#A89060", "#2A2A2A"), vest("#A89060"))),
    ("red bandana", merge(lowermask("#B8322B"), headband("#B8322B", tails=False))),
    ("cap and shades", merge(cap("#D9D2C0"), shades("#15161A"))),
    ("desert scarf", merge(lowermask("#C9A46A"), scarf("#C9A46A"))),
    ("orange vest", merge(vest("#E07B2E"), beanie("#2A2A2A", "#E07B2E"))),
]

PLAYER_BODY, ENEMY_BODY, HOSTAGE_BODY, BOSS_BODY = "#1C1E24", "#5A2E24", "#C9CCD1", "#3A2420"

# ------------------------------------------------------------------ animation tables
ARMS_1H_IDLE = {"upperArmR": 18, "foreArmR": 38, "upperArmL": 24, "foreArmL": 36}
ARMS_2H_IDLE = {"upperArmR": 28, "foreArmR": 88, "upperArmL": 62, "foreArmL": 52}


def legs(tr, sr, tl, sl, hip_rot=0.0, feet=None):
    """A leg pose; the feet stay level with the ground unless `feet` tips them."""
    feet = feet or {}
    return {"thighR": tr, "shinR": sr, "thighL": tl, "shinL": sl,
            "footR": -(tr + sr + hip_rot) + feet.get("R", 0), "footL": -(tl + sl + hip_rot) + feet.get("L", 0)}


def pose(*parts, **extra):
    out = {}
    for p in parts:
        out.update(p)
    out.update(extra)
    return out


def anim(keys, events=(), duration=None, curve="smooth"):
    """keys: [(time, {bone: rotation offset}, {bone: (dx, dy)})]; missing bones read 0."""
    rot_bones, tr_bones = set(), set()
    for k in keys:
        rot_bones |= set(k[1])
        if len(k) > 2:
            tr_bones |= set(k[2])
    bones = {}
    for b in sorted(rot_bones):
        bones.setdefault(b, {})["rotate"] = [[round(k[0], 4), round(k[1].get(b, 0.0), 3), curve] for k in keys]
    for b in sorted(tr_bones):
        bones.setdefault(b, {})["translate"] = [
            [round(k[0], 4), round((k[2] if len(k) > 2 else {}).get(b, (0, 0))[0], 4),
             round((k[2] if len(k) > 2 else {}).get(b, (0, 0))[1], 4), curve] for k in keys]
    out = {"bones": bones}
    if events:
        out["events"] = [[round(t, 4), n] for t, n in events]
    if duration is not None:
        out["duration"] = duration
    return out


def flutter(t):
    """Headband tails and scarf ends streaming back while running (negative lifts them)."""
    wave = math.sin(2 * math.pi * t / 0.25 * 2)
    return {"tailKnot": -18 + 9 * wave, "scarfKnot": -10 + 7 * wave}


def mirror_run(arms_fwd_back):
    """Builds the 0.5 s run cycle; arms_fwd_back(side_forward: bool) -> arm offsets."""
    D = 0.5
    # Half cycle with the right foot landing; the second half mirrors the legs.
    half = [
        # t,     thighR shinR  thighL shinL  hip dy  torso  head
        (0.000,  32,  -14,  -30,  -80,   -0.02, -13,  6),
        (0.060,   8,  -34,  -8,  -112,  -0.07, -15,  7),   # loading: lowest point
        (0.125, -26,  -16,   38,  -95,  0.03,  -12,  5),   # push-off
        (0.190, -34,  -74,   50,  -36,  0.05,  -11,  5),   # flight: highest point
    ]
    keys = []
    for (t, tr, sr, tl, sl, dy, torso, head) in half:
        p = pose(legs(tr, sr, tl, sl, feet={"R": -8 if t in (0.125,) else 0}), {"torso": torso, "head": head},
                 arms_fwd_back(False, t / 0.25), flutter(t))
        keys.append((t, p, {"hip": (0.0, dy)}))
    for (t, tr, sr, tl, sl, dy, torso, head) in half:
        p = pose(legs(tl, sl, tr, sr, feet={"L": -8 if t in (0.125,) else 0}), {"torso": torso, "head": head},
                 arms_fwd_back(True, t / 0.25), flutter(t + 0.25))
        keys.append((t + 0.25, p, {"hip": (0.0, dy)}))
    first = keys[0]
    keys.append((D, first[1], first[2]))
    return anim(keys, events=[(0.0, "grounded"), (0.25, "grounded")], duration=D)


def run_arms_1h(left_forward, phase):
    # Arms pump opposite to the legs: the right leg lands with the left arm forward.
    s = 1 if left_forward else -1
    swing = 42 * math.cos(math.pi * min(phase, 1.0))
    return {"upperArmL": 15 + s * -swing, "foreArmL": 70, "upperArmR": 15 + s * swing, "foreArmR": 70}


def run_arms_2h(left_forward, phase):
    s = 1 if left_forward else -1
    return {"upperArmR": 26 + s * 5, "foreArmR": 92, "upperArmL": 60 + s * 5, "foreArmL": 55}


def idle(arms):
    k = lambda t, dy, tor: (t, pose(legs(9, -6, -9, -4), {"torso": tor, "head": 2 - tor * 0.5}, arms,
                                    {"tailKnot": 22 - tor * 2, "scarfKnot": 12 - tor}), {"hip": (0, dy)})
    return anim([k(0, 0, 0), k(0.8, -0.018, -2.5), k(1.6, 0, 0)], duration=1.6)


def jump(arms_air, rifle=False):
    crouch = pose(legs(55, -100, 45, -95), {"torso": -28, "head": 18, "upperArmR": -45, "upperArmL": -35, "foreArmR": 30, "foreArmL": 30})
    launch = pose(legs(-6, -4, -16, -10, feet={"R": -25, "L": -25}), {"torso": -8, "head": 4, "upperArmR": 130, "upperArmL": 120, "foreArmR": 10, "foreArmL": 10})
    tuck = pose(legs(78, -118, 66, -110), {"torso": -14, "head": 6}, arms_air)
    reach = pose(legs(40, -22, 18, -40), {"torso": -6, "head": 2, "upperArmR": 60, "upperArmL": 45, "foreArmR": 30, "foreArmL": 30})
    land = pose(legs(22, -12, 6, -16), {"torso": -10, "head": 4, "upperArmR": 40, "upperArmL": 30, "foreArmR": 40, "foreArmL": 40})
    if rifle:  # both hands stay on the rifle: the arms move with the body, not free
        crouch.update({"upperArmR": 20, "foreArmR": 80, "upperArmL": 52, "foreArmL": 48})
        launch.update({"upperArmR": 40, "foreArmR": 85, "upperArmL": 70, "foreArmL": 50})
        reach.update({"upperArmR": 34, "foreArmR": 88, "upperArmL": 64, "foreArmL": 52})
        land.update({"upperArmR": 26, "foreArmR": 90, "upperArmL": 58, "foreArmL": 54})
    for p_, tail in ((crouch, 14), (launch, 30), (tuck, 0), (reach, -24), (land, 10)):
        p_["tailKnot"], p_["scarfKnot"] = tail, tail * 0.6
    keys = [(0.0, crouch, {"hip": (0, -0.16)}), (0.18, launch, {"hip": (0, 0.06)}), (0.55, tuck, {"hip": (0, 0.10)}),
            (1.35, tuck, {"hip": (0, 0.10)}), (1.75, reach, {"hip": (0, 0.02)}), (2.0, land, {"hip": (0, 0)})]
    return anim(keys, events=[(1.96, "grounded")], duration=2.0)


def jump_to_idle(arms):
    absorb = pose(legs(58, -104, 48, -98), {"torso": -26, "head": 14}, arms)
    stand = pose(legs(9, -6, -9, -4), {"torso": 0, "head": 2}, arms)
    return anim([(0.0, pose(legs(22, -12, 6, -16), {"torso": -10, "head": 4}, arms), {"hip": (0, 0)}),
                 (0.12, absorb, {"hip": (0, -0.18)}), (0.45, stand, {"hip": (0, 0)})], duration=0.45)


def slide(arms):
    drop = pose(legs(70, -12, 30, -100), {"torso": 30, "head": -18}, arms)
    hold = pose(legs(84, -4, 38, -118), {"torso": 38, "head": -24}, arms)
    return anim([(0.0, pose(legs(20, -20, -10, -40), {"torso": -10}, arms), {"hip": (0, 0)}),
                 (0.18, drop, {"hip": (-0.05, -0.38)}), (0.3, hold, {"hip": (-0.08, -0.46)}),
                 (1.0, pose(hold, torso=36), {"hip": (-0.08, -0.46)})], events=[(0.2, "grounded")], duration=1.0)


def hang_by_hand(knees, arms_r):
    """Swinging below a rope or bar held in the left hand; the right arm is free."""
    up = {"upperArmL": 178, "foreArmL": -4}
    a = pose(legs(10 + knees, -10 - knees * 1.6, -6 + knees, -16 - knees * 1.6, feet={"R": -30, "L": -30}), up, arms_r, torso=4, head=-4)
    b = pose(legs(-6 + knees, -16 - knees * 1.6, 10 + knees, -10 - knees * 1.6, feet={"R": -30, "L": -30}), up, arms_r, torso=-4, head=4)
    return anim([(0.0, a, {"hip": (0, 0.55)}), (0.6, b, {"hip": (0.02, 0.55)}), (1.2, a, {"hip": (0, 0.55)})], duration=1.2)


def hang_by_legs(arms):
    """Upside down, knees hooked over a bar; both arms free to aim."""
    p1 = pose({"hip": 180, "thighR": -20, "shinR": 105, "thighL": -12, "shinL": 100, "footR": 30, "footL": 30,
               "torso": 0, "head": 0}, arms)
    p2 = pose(p1, torso=-5, head=-6)
    return anim([(0.0, p1, {"hip": (0, 1.55)}), (0.8, p2, {"hip": (0, 1.55)}), (1.6, p1, {"hip": (0, 1.55)})], duration=1.6)


def aim_raise(right, left):
    """The aim references reach out while the arms come up (tracks over the body)."""
    return anim([(0.0, {}, {"aimRight": (right[0] - 0.16, right[1]), "aimLeft": (left[0] - 0.16, left[1])}),
                 (0.15, {}, {"aimRight": right, "aimLeft": left})], duration=0.15, curve="out")


def recoil(sides):
    keys = []
    for t, kick, back in [(0.0, 0, 0), (0.03, 16, -0.07), (0.2, 0, 0)]:
        rot, tr = {}, {}
        for s in sides:
            rot["recoil" + s] = kick
            rot["gun" + s] = kick * 0.6
            tr["recoil" + s] = (back, 0)
        keys.append((t, rot, tr))
    return anim(keys, duration=0.2, curve="out")


def reload_anim():
    k = lambda t, a: (t, {"gunR": a, "gunL": a})
    return anim([k(0, 0), k(0.12, 62), k(0.36, 58), k(0.42, 70), k(0.5, 50), k(0.62, 0)], duration=0.62)


def hurt(arms):
    base = pose(legs(9, -6, -9, -4), {"torso": 0, "head": 2}, arms)
    hit = pose(legs(4, -20, -14, -18), {"torso": 24, "head": 30},
               {k: v + (25 if k.startswith("upper") else -20) for k, v in arms.items()})
    return anim([(0.0, base, {"hip": (0, 0)}), (0.07, hit, {"hip": (-0.08, -0.05)}), (0.45, base, {"hip": (0, 0)})], duration=0.45)


def die_back():
    a0 = pose(legs(9, -6, -9, -4), {"torso": 0, "head": 0})
    a1 = pose(legs(30, -60, 10, -50), {"torso": 30, "head": 25, "upperArmR": 70, "upperArmL": 100, "foreArmR": 10, "foreArmL": 10})
    a2 = pose({"hip": 88, "thighR": 20, "shinR": -30, "thighL": 8, "shinL": -12, "footR": -40, "footL": -40,
               "torso": 4, "head": 14, "upperArmR": 130, "upperArmL": 150, "foreArmR": 10, "foreArmL": -10})
    a2 = pose(a2, torso=-8, head=-20)   # the big head rests on the ground, the chest a little raised
    a3 = pose(a2, head=-26, thighR=8, shinR=-10)
    return anim([(0.0, a0, {"hip": (0, 0)}), (0.2, a1, {"hip": (-0.1, -0.25)}), (0.5, a2, {"hip": (-0.4, -0.70)}),
                 (0.7, a3, {"hip": (-0.44, -0.70)})], events=[(0.5, "grounded")], duration=0.7)


def die_front():
    a0 = pose(legs(9, -6, -9, -4), {"torso": 0, "head": 0})
    a1 = pose(legs(40, -90, 20, -80), {"torso": -30, "head": -10, "upperArmR": 40, "upperArmL": 60})
    a2 = pose({"hip": -86, "thighR": -10, "shinR": -20, "thighL": 0, "shinL": -40, "footR": 60, "footL": 60,
               "torso": -4, "head": -10, "upperArmR": 150, "upperArmL": 170, "foreArmR": 20, "foreArmL": 10})
    a2 = pose(a2, torso=8, head=20)
    return anim([(0.0, a0, {"hip": (0, 0)}), (0.25, a1, {"hip": (0.05, -0.3)}), (0.55, a2, {"hip": (0.35, -0.70)}),
                 (0.75, pose(a2, head=26), {"hip": (0.38, -0.70)})], events=[(0.55, "grounded")], duration=0.75)


def hands_up():
    # Side view: upper arms forward and up, forearms upright, palms out in front of the face.
    up = {"upperArmR": 128, "foreArmR": 52, "upperArmL": 120, "foreArmL": 60}
    a = pose(legs(6, -8, -6, -6), up, torso=4, head=-10)
    b = pose(a, upperArmR=133, upperArmL=116, head=-6)
    return anim([(0, a, {"hip": (0, -0.02)}), (0.25, b, {"hip": (0, -0.03)}), (0.5, a, {"hip": (0, -0.02)})], duration=0.5)


AIM_1H = ((0.0, 0.0), (0.0, 0.0))
AIM_2H = ((-0.21, 0.0), (0.07, -0.10))


def animations():
    return {
        "idle": idle(ARMS_1H_IDLE),
        "idle2Hand": idle(ARMS_2H_IDLE),
        "run": mirror_run(run_arms_1h),
        "run2Hand": mirror_run(run_arms_2h),
        "JUMP": jump({"upperArmR": 95, "upperArmL": 75, "foreArmR": 40, "foreArmL": 50}),
        "JUMP2HAND": jump({"upperArmR": 40, "foreArmR": 90, "upperArmL": 70, "foreArmL": 55}, rifle=True),
        "jump_to_idle2": jump_to_idle(ARMS_1H_IDLE),
        "sliding": slide({"upperArmR": 60, "foreArmR": 20, "upperArmL": -40, "foreArmL": 10}),
        "sliding2Hand": slide({"upperArmR": 24, "foreArmR": 62, "upperArmL": 52, "foreArmL": 34}),
        "hangging": hang_by_hand(0, {"upperArmR": 40, "foreArmR": 40}),
        "hangging3": hang_by_hand(35, {"upperArmR": 40, "foreArmR": 40}),
        "hangging1Hand": hang_by_legs({"upperArmR": -140, "foreArmR": 20, "upperArmL": -150, "foreArmL": 20}),
        "hangging2Hand": hang_by_legs({"upperArmR": -150, "foreArmR": -60, "upperArmL": -120, "foreArmL": -40}),
        "aim_target": aim_raise(*AIM_1H),
        "aim_target2Hand": aim_raise(*AIM_2H),
        "shootL": recoil("R"),
        "shootR": recoil("L"),
        "shoot": recoil("RL"),
        "reload": reload_anim(),
        "get_hurt": hurt(ARMS_1H_IDLE),
        "get_hurt2Hand": hurt(ARMS_2H_IDLE),
        "die": die_back(),
        "die_front": die_front(),
        "hostage_idle": hands_up(),
    }


# ------------------------------------------------------------------------ assembly
def skeleton(body, outline, skins, scale=1.0, extra_mix=()):
    bones = []
    for name, parent, x, y, rot, length, extra in BONES:
        b = {"name": name}
        if parent:
            b["parent"] = parent
        for k, v in (("x", x), ("y", y), ("rotation", rot), ("length", length)):
            if v:
                b[k] = v
        if name == "root" and scale != 1.0:
            b["scaleX"] = b["scaleY"] = scale
        b.update(extra)
        bones.append(b)
    slots = []
    for name, bone, layer, att in SLOTS:
        s = {"name": name, "bone": bone, "layer": layer, "attachment": att, "color": body}
        if name in ("band", "mask", "hat", "scarf", "vest", "padR", "tail"):
            s["color"] = "#FFFFFF"
        slots.append(s)
    doc = {
        "format": 1,
        "outline": {"color": outline, "width": 0.022},
        "defaultMix": 0.1,
        "bones": bones,
        "slots": slots,
        "ik": IK,
        "skins": skins,
        "events": ["grounded"],
        "animations": animations(),
        "mixes": [["JUMP", "jump_to_idle2", 0.0], ["JUMP2HAND", "jump_to_idle2", 0.0],
                  ["idle", "get_hurt", 0.04], ["idle2Hand", "get_hurt2Hand", 0.04], *extra_mix],
    }
    return doc


def skins_from(table, prefix, gloves=None, tint_hands=None):
    out = {"default": {"attachments": base_attachments(0)}}
    for i, (_, atts) in enumerate(table):
        s = {"attachments": atts}
        if gloves and i in gloves:
            s["colors"] = {"handL": gloves[i], "handR": gloves[i]}
        out[f"{prefix}{i}"] = s
    return out


def write(rel, doc):
    path = os.path.join(ROOT, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1, separators=(",", ": "))
        f.write("\n")
    print("wrote", os.path.relpath(path, os.path.join(ROOT, "..", "..")))


def main():
    player = skeleton(PLAYER_BODY, "#000000", skins_from(OUTFITS, "pk_", OUTFIT_GLOVES))
    write("Anim 0/bike_00_SkeletonData", player)
    enemy = skeleton(ENEMY_BODY, "#1A0D0A", skins_from(ENEMIES, "e_"))
    write("Enemy/enemy_SkeletonData", enemy)
    boss_skins = {"default": {"attachments": base_attachments(0)},
                  "boss_0": {"attachments": merge(armour("#5E6B78", "#B8C2CC"), helmet("#5E6B78", "#E8413A"))},
                  "boss_1": {"attachments": merge(armour("#7A5A2E", "#D9B36A"), beret("#2A2A2A"), shades("#15161A"))},
                  "boss_2": {"attachments": merge(armour("#3F5A3A", "#9DB88A"), lowermask("#15161A"), cap("#3F5A3A"))}}
    write("Boss/boss_SkeletonData", skeleton(BOSS_BODY, "#120806", boss_skins, scale=1.4))
    hostage_skins = {"default": {"attachments": base_attachments(0)}, "h_0": {"attachments": {}},
                     "h_1": {"attachments": merge(cap("#6A8CB8"))}}
    write("Hostage/hostage_SkeletonData", skeleton(HOSTAGE_BODY, "#6E7278", hostage_skins))
    return 0


if __name__ == "__main__":
    sys.exit(main())
