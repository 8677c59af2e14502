#!/usr/bin/env python3
"""Writes the game's first scene, the player template, the backgrounds and the levels.

    python3 tools/levels/make_levels.py        # rewrites the files under resources/

Levels are described below as lists of checkpoint segments, each a list of movement
actions laid end to end from the level's start point. The tool places the action
objects, the ground under the runs and slides, the cables of the swings, the lifts of
the target moves, the checkpoint markers between segments and the level end, so the
data stays consistent when a level is edited here. Output is deterministic.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
GRAVITY = 9.8
RUN_SPEED = 6.0
SLIDE_SPEED = 7.2
HANG = 2.0           # hands above the feet while hanging from a cable
CAM = [3.0, 2.5]     # camera-target offset while following actions: look ahead and up
BG_LAYER = 6
ZONE_LAYER = 11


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


THEMES = {1: city(), 2: desert(), 3: warehouse(), 4: harbour()}
GROUND = {1: ("#1E1A2E", "#3A2F52"), 2: ("#3B2417", "#6A4128"), 3: ("#24201D", "#4A413A"), 4: ("#111827", "#2C3A55")}

# --- levels ------------------------------------------------------------------------------------
# Actions: ("run", dx) ("slide", dx) ("jump", dx, dy[, angle, slow]) ("swing", dx, dy[, state])
# ("move", dx, dy[, seconds]). A jump's `slow` puts a slow-motion dip at that point of its timeline.

LEVELS = {
    1: (1, [
        [("run", 8), ("jump", 7, 0, 50, 0.5), ("run", 6)],
        [("slide", 7), ("run", 4), ("jump", 6, 1.5, 55), ("run", 5)],
        [("run", 4), ("swing", 10, -1.5), ("run", 7)],
    ]),
    2: (1, [
        [("run", 6), ("slide", 6), ("run", 3)],
        [("jump", 8, -1, 45, 0.45), ("run", 5), ("move", 0, 4, 1.4), ("run", 5)],
        [("jump", 6, 0, 55), ("swing", 9, -1, "HanggingLeg"), ("run", 6)],
        [("slide", 8), ("run", 6)],
    ]),
    3: (2, [
        [("run", 7), ("jump", 8, 0, 45, 0.5), ("slide", 6)],
        [("run", 5), ("move", 8, 0, 1.8), ("run", 4)],
        [("jump", 7, 2, 60, 0.55), ("run", 6)],
    ]),
    4: (3, [
        [("run", 6), ("slide", 7), ("run", 3)],
        [("jump", 6, 2, 60), ("run", 4), ("swing", 10, -2, "Hangging2"), ("run", 4)],
        [("move", 0, 5, 1.6), ("run", 5), ("jump", 7, -2, 40, 0.5)],
        [("run", 4), ("slide", 6), ("run", 4)],
        [("jump", 6, 0, 50), ("run", 7)],
    ]),
    5: (4, [
        [("run", 7), ("jump", 7, 1, 50, 0.5), ("run", 4)],
        [("swing", 11, -1), ("run", 4), ("slide", 7)],
        [("move", 9, 0, 2.0), ("run", 3), ("jump", 8, -1, 45, 0.5)],
        [("run", 5), ("slide", 5), ("run", 6)],
    ]),
}
BANDS = [[2, 1], [3, 2], [4, 3], [5, 4]]  # levels 1-2 city, 3 desert, 4 warehouse, 5 harbour


def jump_fields(dx, dy, angle):
    th = math.radians(angle)
    speed = math.sqrt(dx * dx * GRAVITY * 0.5 / math.cos(th) ** 2 / (math.tan(th) * dx - dy))
    total = dx / (speed * math.cos(th))
    return speed, total


def cam_fields():
    return {"startCam": CAM, "endCam": CAM}


def build_level(level, theme, segments):
    dark, edge = GROUND[theme]
    x, y = 0.0, 0.0
    grounds = []          # (x0, x1, y)
    ground_from = -16.0   # the run-in starts 10 units left of the start
    markers = []
    seg_docs = []
    for k, seg in enumerate(segments):
        actions, props = [], []
        for i, a in enumerate(seg):
            kind = a[0]
            name = f"{i} {kind.capitalize()}"
            if kind in ("run", "slide"):
                dx = a[1]
                actions.append(node(name, (x, y), components=[{
                    "type": "RunAction" if kind == "run" else "SlideAction",
                    "fields": dict({"endPoint": [dx, 0], "targetGun": []}, **cam_fields())}]))
                x += dx
            else:
                if ground_from is not None:
                    grounds.append((ground_from, x, y))
                    ground_from = None
                if kind == "jump":
                    dx, dy = a[1], a[2]
                    angle = a[3] if len(a) > 3 else 50
                    speed, total = jump_fields(dx, dy, angle)
                    fields = {"speed": r(speed), "angle": angle, "gravity": GRAVITY, "timeTotal": r(total),
                              "endPoint": [dx, dy], "animEndJump": True, "targetGun": []}
                    if len(a) > 4:
                        fields["slowMotionPoints"] = [{"time": a[4]}]
                    fields.update(cam_fields())
                    actions.append(node(name, (x, y), components=[{"type": "JumpAction", "fields": fields}]))
                elif kind == "swing":
                    dx, dy = a[1], a[2]
                    state = a[3] if len(a) > 3 else "Hangging1"
                    hid = f"handle{k}_{i}"
                    total = math.hypot(dx, dy) / 7.0
                    actions.append(node(name, (x, y), components=[{"type": "SwingAction", "fields": dict({
                        "endPoint": [dx, dy], "timeTotal": r(total), "stateCharacter": state,
                        "speed": [[0, 0], [1, 1]], "targetObject": {"ref": hid}, "targetGun": []}, **cam_fields())}]))
                    hy = HANG if state != "HanggingLeg" else HANG - 0.35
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
                    dx, dy = a[1], a[2]
                    total = a[3] if len(a) > 3 else 1.5
                    pid = f"lift{k}_{i}"
                    actions.append(node(name, (x, y), components=[{"type": "MoveTargetAction", "fields": dict({
                        "endPoint": [dx, dy], "timeTotal": total, "stateCharacter": "Idle",
                        "speed": [[0, 0], [1, 1]], "targetObject": {"ref": pid}, "targetGun": []}, **cam_fields())}]))
                    props.append(node(f"Lift {i}", (x, y), id=pid, components=[
                        shape("RoundedRect", "#F2B33D", "Default", 3, center=[0, -0.18], size=[2.6, 0.36], radius=0.08),
                        shape("Rect", "#5A4A2A", "Default", 2, center=[0, -0.6], size=[2.2, 0.5])]))
                    # the lift rides on a rail from start to end
                    props.append(node(f"Rail {i}", (0, 0), components=[{"type": "LineRenderer", "fields": {
                        "points": [[r(x), r(y - 0.4)], [r(x + dx), r(y + dy - 0.4)]], "useWorldSpace": False,
                        "width": 0.06, "color": "#8C93A0", "endColor": "#8C93A0"}}]))
                x += dx
                y += dy
                ground_from = x
        seg_docs.append(node(f"Check Point {k}", (0, 0), components=[{"type": "CheckPointMap"}],
                             children=[node("Actions", (0, 0), children=actions)] + props))
        if k < len(segments) - 1:
            markers.append((x, y))
    end_x = x
    grounds.append((ground_from if ground_from is not None else x, end_x + 14, y))

    ground_nodes = []
    for i, (x0, x1, gy) in enumerate(grounds):
        w = x1 - x0
        ground_nodes.append(rect(f"Ground {i}", [x0 + w / 2, gy - 10], [w, 20], dark, order=-5))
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
            {"type": "Checkpoint", "fields": {"pointSpawn": {"ref": f"spawn{i}"}, "boxTrigger": {"ref": f"box{i}"},
                                              "green": {"ref": f"green{i}"}, "red": {"ref": f"red{i}"}}}]))

    def sign(name, sid, color, label):
        return node(name, (2.2, 0), id=sid, active=False, children=[
            node("Board", (0, 0), components=[shape("RoundedRect", color, "Default", 6, center=[0, 2.6], size=[2.2, 1.0], radius=0.15),
                                               shape("Rect", "#D9DEE5", "Default", 5, center=[0, 1.1], size=[0.14, 2.2])]),
            node("Label", (0, 2.6), components=[{"type": "TextRenderer", "fields": {
                "sortingLayerName": "Default", "sortingOrder": 7, "text": label, "fontSize": 0.4, "bold": True, "color": "#1B1B1B"}}])])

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
                                      "luckyGuns": {"ref": "luckySign"}, "spinSkinGuns": {"ref": "spinSign"}}}])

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
        dict(end, components=[end["components"][0], dict(end["components"][1], id="end")]),
    ])
    write(f"Map/Map {level}", {"format": 1, "root": root})
    for k, doc in enumerate(seg_docs):
        write(f"Checkpoint/Map {level}/Check Point {k}", {"format": 1, "root": doc})
    return len(markers), end_x


def player():
    # The character itself (skeleton, rig, hit boxes, ragdoll) is the player character template
    # of the rig tools; it is copied in under the body pivot.
    with open(os.path.join(ROOT, "Prefabs", "Characters", "Player.json")) as f:
        character = json.load(f)["root"]
    skel = next(c for c in character["children"] if c["name"] == "Skeleton")
    skel = dict(skel, position=[0, -0.9, 0])
    ids = {c.get("id") for c in skel["components"]}
    assert "skeleton" in ids and "rig" in ids, "the character template names its skeleton and rig"
    root = node("Player", (0, 0), tag="Player", layer=10, components=[
        {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic"}},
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


def scene():
    size = [14, 24.9]
    root = node("Game", (0, 0), children=[
        node("GameManager", (0, 0), components=[{"type": "GameManager", "fields": {
            "backGroundByLevel": BANDS, "playerTemplate": "Scenes/Player",
            "followCamera": {"ref": "follow"}, "backgroundCamera": {"ref": "bgCam"}}}]),
        node("SmartPool", (0, 0), components=[{"type": "SmartPool"}]),
        node("GameInput", (0, 0), components=[{"type": "GameInput"}]),
        node("ShopManager", (0, 0), components=[{"type": "ShopManager"}]),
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
    for n, theme in THEMES.items():
        background(n, theme)
    player()
    scene()
    summary = []
    for level, (theme, segments) in LEVELS.items():
        markers, length = build_level(level, theme, segments)
        summary.append(f"Map {level}: {len(segments)} segments, {markers} checkpoints, {length:.0f} units")
    print("\n".join(summary))


if __name__ == "__main__":
    main()
