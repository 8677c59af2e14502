#!/usr/bin/env python3
"""Writes the rig's art and templates under resources/ from the tables below:

  Atlas/Gun.json, Atlas/GunSkin.json   gun icons (sprite "<id>") and skinned pictures ("<id>_<skin>")
  GunGamePlay/Gun <id>.json            the gun objects the rig holds (GunController)
  GunUI/Gun <id>.json                  the menu guns
  Prefabs/Bullets/*.json               the player's bullet, the enemy bullet, the arrow
  Prefabs/Effects/*.json               impact, blood, casings, magazines, the headshot label
  Prefabs/Characters/*.json            player, enemy, boss and hostage rigs
  DiePhysic/*.json                     launch velocities for bodies that fly apart

Run from the repository root: python3 tools/rig/make_rig_assets.py
Guns are read from resources/Config/DataGun.csv, so every gun of the table gets its files.
"""
import csv
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")


def write(path, doc):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def r3(v):
    return [round(x, 4) for x in v]


# --- guns ------------------------------------------------------------------------------
# Every gun is drawn with x along the barrel and the hand on the grip at (0, 0).
OUTLINE = "#0E0F12"
CATEGORY_HIGHLIGHT = {"Pistols": "#E8A33D", "SubmachineGuns": "#3DB5E8",
                      "AutomaticGuns": "#8BC34A", "PremiumGuns": "#E040FB"}
# (body, dark detail, highlight) of skins 2.. ; skin 1 is dark grey with the category colour.
SKINS = [
    ("#3A3026", "#1E1812", "#D4AF37"),  # gold
    ("#2F3A2E", "#161D15", "#E53935"),  # olive, red
    ("#AEB6BF", "#5D6670", "#1E88E5"),  # arctic
    ("#6B5533", "#3B2E1A", "#FFB300"),  # desert
    ("#1B1B2F", "#0B0B16", "#00E5FF"),  # neon
    ("#4A1F2A", "#260E14", "#FF80AB"),  # crimson
]


def skin_colors(category, skin):
    if skin <= 1:
        return "#2B2F36", "#17191D", CATEGORY_HIGHLIGHT[category]
    return SKINS[(skin - 2) % len(SKINS)]


def rect(x0, y0, x1, y1, color, radius=0.0, outline=True):
    s = {"kind": "RoundedRect" if radius > 0 else "Rect", "center": r3([(x0 + x1) / 2, (y0 + y1) / 2]),
         "size": r3([x1 - x0, y1 - y0]), "color": color}
    if radius > 0:
        s["radius"] = radius
    if outline:
        s.update(outlineWidth=0.014, outlineColor=OUTLINE)
    return s


def poly(points, color, outline=True):
    s = {"kind": "Polygon", "points": [r3(p) for p in points], "color": color}
    if outline:
        s.update(outlineWidth=0.014, outlineColor=OUTLINE)
    return s


def circle(cx, cy, r, color, outline=True):
    s = {"kind": "Circle", "center": r3([cx, cy]), "radius": r, "color": color}
    if outline:
        s.update(outlineWidth=0.014, outlineColor=OUTLINE)
    return s


def pistol(g, body, dark, hi):
    """Short slide over an angled grip; the magazine is inside the grip."""
    L = {0: 0.34, 1: 0.29, 2: 0.25, 3: 0.36, 4: 0.31, 5: 0.42}[g]
    shapes = [poly([(-0.06, 0.035), (0.035, 0.035), (0.015, -0.1), (-0.075, -0.09)], dark)]
    shapes.append(poly([(0.0, 0.035), (0.06, 0.035), (0.055, -0.005), (0.01, -0.01)], dark, outline=False))
    if g == 3:  # revolver: barrel, cylinder and hammer
        shapes += [rect(0.02, 0.045, L - 0.06, 0.09, body), circle(0.05, 0.05, 0.045, body),
                   rect(0.0, 0.035, 0.1, 0.065, dark, outline=False), rect(-0.07, 0.06, -0.03, 0.1, dark),
                   rect(0.12, 0.083, L - 0.08, 0.095, hi, outline=False)]
        muzzle = (L - 0.06, 0.067)
    else:
        top = 0.105 if g != 2 else 0.095
        shapes += [rect(-0.065, 0.03, L - 0.065, top, body, radius=0.012)]
        shapes.append(rect(-0.02, top - 0.02, L - 0.09, top - 0.01, hi, outline=False))
        if g == 4:  # extended magazine below the grip
            shapes.insert(0, rect(-0.07, -0.14, -0.02, -0.08, dark))
        if g == 5:  # long barrel with a front sight
            shapes.append(rect(L - 0.07, top, L - 0.05, top + 0.02, dark, outline=False))
        muzzle = (L - 0.065, (0.03 + top) / 2)
    return shapes, muzzle, (0.02, 0.08), (-0.03, -0.08)


def smg(g, body, dark, hi, two_hand):
    """Boxy receiver, short barrel, a long straight magazine (in the grip when one-handed)."""
    L = {6: 0.46, 7: 0.42, 8: 0.56, 9: 0.54, 10: 0.58, 11: 0.66}[g]
    shapes = []
    grip = poly([(-0.05, 0.03), (0.03, 0.03), (0.01, -0.1), (-0.07, -0.09)], dark)
    if two_hand:
        shapes.append(rect(0.1, -0.2, 0.16, 0.03, dark))  # straight magazine ahead of the grip
        if g == 10:  # drum
            shapes[-1] = circle(0.14, -0.08, 0.09, dark)
        shapes.append(poly([(-0.1, 0.05), (-0.3, 0.03), (-0.3, 0.09), (-0.1, 0.11)], dark))  # folding stock
        mag = (0.13, -0.12)
    else:
        shapes.append(rect(-0.06, -0.22, -0.01, -0.05, dark))  # magazine through the grip
        mag = (-0.035, -0.15)
    shapes.append(grip)
    shapes.append(rect(-0.1, 0.025, L - 0.14, 0.13, body, radius=0.015))
    shapes.append(rect(L - 0.14, 0.06, L, 0.095, dark))  # barrel
    if g == 11:  # suppressor
        shapes[-1] = rect(L - 0.2, 0.05, L, 0.105, dark, radius=0.02)
    shapes.append(rect(-0.06, 0.1, L - 0.2, 0.115, hi, outline=False))
    return shapes, (L, 0.0775), (0.05, 0.12), mag


def rifle(g, body, dark, hi):
    """Long receiver with a stock; a curved magazine (a box for the machine gun)."""
    L = {12: 0.86, 13: 0.8, 14: 0.72, 15: 0.9, 16: 1.08, 17: 0.96}[g]
    shapes = [poly([(-0.12, 0.04), (-0.42, 0.0), (-0.44, 0.1), (-0.12, 0.13)], body)]  # stock
    bullpup = g == 14
    mx = -0.2 if bullpup else 0.12
    if g == 17:  # box magazine and bipod
        shapes.append(rect(mx - 0.05, -0.16, mx + 0.1, 0.03, dark))
        shapes.append(poly([(L - 0.3, 0.05), (L - 0.26, 0.05), (L - 0.18, -0.12), (L - 0.22, -0.12)], dark))
    else:
        shapes.append(poly([(mx, 0.03), (mx + 0.08, 0.03), (mx + 0.13, -0.17), (mx + 0.05, -0.2)], dark))
    shapes.append(poly([(-0.05, 0.03), (0.03, 0.03), (0.01, -0.1), (-0.07, -0.09)], dark))  # grip
    shapes.append(rect(-0.14, 0.025, L - 0.28, 0.13, body, radius=0.015))
    shapes.append(rect(0.32, 0.035, L - 0.2, 0.11, dark, radius=0.01))  # handguard
    shapes.append(rect(L - 0.28, 0.065, L, 0.09, dark))  # barrel
    shapes.append(rect(-0.1, 0.1, L - 0.34, 0.115, hi, outline=False))
    if g == 16:  # scope
        shapes.append(rect(0.02, 0.15, 0.34, 0.21, dark, radius=0.03))
        shapes.append(rect(0.1, 0.125, 0.14, 0.155, dark, outline=False))
        shapes.append(circle(0.34, 0.18, 0.025, hi, outline=False))
    return shapes, (L, 0.0775), (0.06, 0.12), (mx + 0.07, -0.1)


def premium(g, body, dark, hi):
    """Two-handed specials, each with a silhouette of its own."""
    if g == 18:  # pump shotgun: thick barrel over a tube, no magazine
        L = 0.9
        shapes = [poly([(-0.12, 0.03), (-0.42, -0.02), (-0.44, 0.09), (-0.12, 0.13)], body),
                  poly([(-0.05, 0.03), (0.03, 0.03), (0.01, -0.1), (-0.07, -0.09)], dark),
                  rect(-0.14, 0.02, 0.3, 0.13, body, radius=0.015),
                  rect(0.3, 0.08, L, 0.13, dark), rect(0.3, 0.02, L - 0.1, 0.07, dark),
                  rect(0.4, 0.0, 0.6, 0.085, hi, radius=0.02)]
        return shapes, (L, 0.105), (0.08, 0.12), (0.1, -0.02)
    if g == 19:  # plasma caster: rounded body with glowing coils
        L = 0.82
        shapes = [poly([(-0.1, 0.03), (-0.38, 0.02), (-0.36, 0.12), (-0.1, 0.15)], body),
                  poly([(-0.05, 0.03), (0.03, 0.03), (0.01, -0.1), (-0.07, -0.09)], dark),
                  rect(-0.14, 0.0, L - 0.16, 0.16, body, radius=0.07),
                  rect(L - 0.2, 0.05, L, 0.11, dark, radius=0.03)]
        shapes += [circle(0.16 + 0.13 * i, 0.08, 0.04, hi, outline=False) for i in range(4)]
        return shapes, (L, 0.08), (0.06, 0.14), (0.1, -0.05)
    if g == 20:  # mini gatling: a cluster of barrels and a drum
        L = 0.94
        shapes = [circle(0.05, -0.09, 0.11, dark), poly([(-0.05, 0.03), (0.03, 0.03), (0.01, -0.1), (-0.07, -0.09)], dark),
                  rect(-0.22, 0.0, 0.3, 0.17, body, radius=0.03)]
        shapes += [rect(0.3, y, L, y + 0.035, dark) for y in (0.02, 0.065, 0.11)]
        shapes += [rect(L - 0.1, 0.0, L - 0.06, 0.17, body), rect(-0.18, 0.14, 0.24, 0.155, hi, outline=False)]
        return shapes, (L, 0.085), (0.1, 0.16), (0.05, -0.1)
    if g == 21:  # railspike: two long rails and a short stock
        L = 1.06
        shapes = [poly([(-0.12, 0.03), (-0.4, 0.01), (-0.4, 0.1), (-0.12, 0.14)], body),
                  poly([(-0.05, 0.03), (0.03, 0.03), (0.01, -0.1), (-0.07, -0.09)], dark),
                  rect(0.1, -0.05, 0.2, 0.03, dark), rect(-0.14, 0.02, 0.3, 0.14, body, radius=0.02),
                  rect(0.3, 0.11, L, 0.14, dark), rect(0.3, 0.02, L, 0.05, dark),
                  rect(0.3, 0.065, L - 0.04, 0.095, hi, outline=False)]
        return shapes, (L, 0.08), (0.06, 0.13), (0.15, -0.03)
    L = 0.78  # neon blaster: chunky, stepped, a bright core
    shapes = [poly([(-0.1, 0.02), (-0.34, 0.0), (-0.34, 0.14), (-0.1, 0.16)], body),
              poly([(-0.05, 0.03), (0.03, 0.03), (0.01, -0.1), (-0.07, -0.09)], dark),
              rect(0.12, -0.14, 0.2, 0.03, hi), rect(-0.14, 0.0, 0.46, 0.18, body, radius=0.03),
              rect(0.46, 0.04, L, 0.14, dark, radius=0.02), rect(0.0, 0.07, 0.4, 0.11, hi, outline=False)]
    return shapes, (L, 0.09), (0.06, 0.17), (0.16, -0.08)


def gun_shapes(g, category, two_hand, skin):
    body, dark, hi = skin_colors(category, skin)
    if category == "Pistols":
        return pistol(g, body, dark, hi)
    if category == "SubmachineGuns":
        return smg(g, body, dark, hi, two_hand)
    if category == "AutomaticGuns":
        return rifle(g, body, dark, hi)
    return premium(g, body, dark, hi)


def bounds(shapes):
    xs, ys = [], []
    for s in shapes:
        if s["kind"] == "Polygon":
            xs += [p[0] for p in s["points"]]
            ys += [p[1] for p in s["points"]]
        elif s["kind"] == "Circle":
            cx, cy = s["center"]
            xs += [cx - s["radius"], cx + s["radius"]]
            ys += [cy - s["radius"], cy + s["radius"]]
        else:
            (cx, cy), (w, h) = s["center"], s["size"]
            xs += [cx - w / 2, cx + w / 2]
            ys += [cy - h / 2, cy + h / 2]
    m = 0.03
    return min(xs) - m, min(ys) - m, max(xs) + m, max(ys) + m


def sprite(name, shapes):
    x0, y0, x1, y1 = bounds(shapes)
    w, h = x1 - x0, y1 - y0
    return {"name": name, "size": r3([w, h]), "pivot": r3([-x0 / w, -y0 / h]), "shapes": shapes}


def read_guns():
    with open(os.path.join(ROOT, "Config", "DataGun.csv")) as f:
        rows = list(csv.DictReader(f))
    return [(int(r["ID"]), r["TypeOfGuns"], r["NameGuns"], int(r["NumberSkin"]), r["2Hand"] != "1") for r in rows]


def gun_template(g, category, name, two_hand, muzzle, eject, mag, menu):
    kind = "Pistol" if category == "Pistols" else ("Smg" if category == "SubmachineGuns" else "Rifle")
    root = {"name": f"Gun {g}", "id": "root", "components": []}
    if menu:
        root["layer"] = "UI"
        root["components"] = [
            {"type": "SpriteRenderer", "id": "sprite",
             "fields": {"atlas": "GunSkin", "sprite": f"{g}_1", "sortingLayerName": "UI", "sortingOrder": 10}},
            {"type": "GunController", "fields": {"spriteRenderer": {"ref": "sprite"}, "idGun": g}}]
        return {"format": 1, "root": root}
    root["components"] = [
        {"type": "GunController", "fields": {
            "audioShoot": {"ref": "shot"}, "spriteRenderer": {"ref": "sprite"}, "effectShoot": {"ref": "flash"},
            "cartouche": "Prefabs/Effects/Casing" + ("Rifle" if kind == "Rifle" else ""),
            "posCartouche": {"ref": "eject"}, "managine": "Prefabs/Effects/Magazine" + kind,
            "posManagine": {"ref": "mag"}, "muzzle": {"ref": "muzzle"}, "idGun": g}},
        {"type": "SpriteRenderer", "id": "sprite",
         "fields": {"atlas": "GunSkin", "sprite": f"{g}_1", "sortingLayerName": "Characters"}},
        {"type": "AudioSource", "id": "shot", "fields": {"clip": "Audio/Shot", "volume": 0.7}}]
    flash_r = {"Pistol": 0.17, "Smg": 0.2, "Rifle": 0.25}[kind]
    root["children"] = [
        {"name": "Muzzle", "id": "muzzle", "position": r3([muzzle[0], muzzle[1], 0])},
        {"name": "Flash", "id": "flash", "position": r3([muzzle[0], muzzle[1], 0]),
         "components": [{"type": "MuzzleFlash", "fields": {"radius": flash_r, "sortingLayerName": "Characters"}}]},
        # Casings fly up and back; the magazine drops straight down.
        {"name": "Eject", "id": "eject", "position": r3([eject[0], eject[1], 0]), "rotation": 115},
        {"name": "Magazine", "id": "mag", "position": r3([mag[0], mag[1], 0]), "rotation": -90}]
    return {"format": 1, "root": root}


def make_guns():
    icons, skinned = [], []
    for g, category, name, skins, two_hand in read_guns():
        shapes, muzzle, eject, mag = gun_shapes(g, category, two_hand, 1)
        icons.append(sprite(str(g), shapes))
        for s in range(1, max(skins, 1) + 1):
            skinned.append(sprite(f"{g}_{s}", gun_shapes(g, category, two_hand, s)[0]))
        write(f"GunGamePlay/Gun {g}.json", gun_template(g, category, name, two_hand, muzzle, eject, mag, False))
        write(f"GunUI/Gun {g}.json", gun_template(g, category, name, two_hand, muzzle, eject, mag, True))
    write("Atlas/Gun.json", {"format": 1, "pixelsPerUnit": 256, "sprites": icons})
    write("Atlas/GunSkin.json", {"format": 1, "pixelsPerUnit": 128, "sprites": skinned})


# --- projectiles and effects ----------------------------------------------------------------
PLAYER_TRIGGER = ["Default", "Wall", "HitBox"]
DRUM_ROLL_SPEED = 40  # DrumTrigger::kRollSpeed
SURFACES = ["Default", "Wall"]


def bullet(name, tag, kind, fields, streak_color, trail):
    comps = [{"type": kind, "fields": dict(fields, effect={"ref": "trail"}, audioImpact={"ref": "impactSound"},
                                           effectBulletTrigger="Prefabs/Effects/Impact")},
             {"type": "AudioSource", "id": "impactSound", "fields": {"clip": "Audio/Impact", "volume": 0.45}},
             {"type": "DeSpawnByTime", "fields": {"time": fields["lifeTime"] + 1.0}},
             {"type": "Damage", "fields": {"damage": 1}},
             {"type": "ShapeRenderer", "fields": {"sortingLayerName": "Effects", "sortingOrder": 20, "shape": {
                 "kind": "Capsule", "center": [-0.11, 0], "size": [0.22, 0], "radius": 0.035, "color": streak_color}}}]
    return {"format": 1, "root": {"name": name, "id": "root", "tag": tag, "layer": "Bullet", "components": comps,
                                  "children": [{"name": "Trail", "id": "trail", "components": [
                                      {"type": "TrailRenderer", "fields": dict(trail, sortingLayerName="Effects",
                                                                               sortingOrder=19)}]}]}}


def make_projectiles():
    write("Prefabs/Bullets/BulletPlayer.json", bullet(
        "BulletPlayer", "BulletPlayer", "BulletPlayer",
        {"speed": 32, "lifeTime": 1.2, "force": 6, "layerTrigger": PLAYER_TRIGGER, "layerTriggerEffect": SURFACES,
         "layerReflect": ["Mirror"]}, "#FFF6C8",
        {"time": 0.06, "startWidth": 0.07, "endWidth": 0.0, "startColor": "#FFD54F", "endColor": "#FF8F0000"}))
    write("Prefabs/Bullets/BulletEnemy.json", bullet(
        "BulletEnemy", "BulletEnemy", "Bullet",
        {"speed": 16, "lifeTime": 2.0, "force": 4, "layerTrigger": PLAYER_TRIGGER, "layerTriggerEffect": SURFACES},
        "#FFD0C0", {"time": 0.12, "startWidth": 0.08, "endWidth": 0.0, "startColor": "#FF5A36", "endColor": "#C6282800"}))
    # The heavy round of the gunmen posted behind a drum: tagged "Bullet", it hurts whatever it
    # crosses (the player, and soldiers, hostages and props in its row) and sets drums rolling:
    # it alone reaches the "Prop" layer, so the other shots fly past a drum. A projectile sets
    # the velocity of a dynamic body it hits to its force along its flight, after the drum's own
    # push: the force is the drum's rolling speed, so a drum rolls away from the hit at it.
    write("Prefabs/Bullets/BulletHeavy.json", bullet(
        "BulletHeavy", "Bullet", "Bullet",
        {"speed": 16, "lifeTime": 2.0, "force": DRUM_ROLL_SPEED, "layerTrigger": PLAYER_TRIGGER + ["Prop"], "layerTriggerEffect": SURFACES},
        "#FFE0A0", {"time": 0.14, "startWidth": 0.11, "endWidth": 0.0, "startColor": "#FFB300", "endColor": "#E6510000"}))
    arrow = {"format": 1, "root": {"name": "Arrow", "id": "root", "tag": "Bullet", "layer": "Bullet", "components": [
        {"type": "Bullet", "fields": {"speed": 11, "lifeTime": 2.5, "force": 5, "layerTrigger": PLAYER_TRIGGER,
                                      "layerTriggerEffect": SURFACES, "effectBulletTrigger": "Prefabs/Effects/Impact"}},
        {"type": "DeSpawnByTime", "fields": {"time": 3.5}},
        {"type": "Damage", "fields": {"damage": 1}}],
        "children": [
            {"name": "Shaft", "components": [{"type": "ShapeRenderer", "fields": {
                "sortingLayerName": "Effects", "sortingOrder": 20, "shape": {
                    "kind": "Rect", "center": [-0.28, 0], "size": [0.56, 0.035], "color": "#8D6E63",
                    "outlineWidth": 0.01, "outlineColor": OUTLINE}}}]},
            {"name": "Head", "components": [{"type": "ShapeRenderer", "fields": {
                "sortingLayerName": "Effects", "sortingOrder": 21, "shape": {
                    "kind": "Polygon", "points": [[0.06, 0], [-0.06, 0.055], [-0.04, 0], [-0.06, -0.055]],
                    "color": "#CFD8DC", "outlineWidth": 0.01, "outlineColor": OUTLINE}}}]},
            {"name": "Fletching", "components": [{"type": "ShapeRenderer", "fields": {
                "sortingLayerName": "Effects", "sortingOrder": 21, "shape": {
                    "kind": "Polygon", "points": [[-0.46, 0], [-0.58, 0.07], [-0.62, 0.07], [-0.56, 0],
                                                  [-0.62, -0.07], [-0.58, -0.07]], "color": "#E53935"}}}]}]}}
    write("Prefabs/Bullets/Arrow.json", arrow)


def burst(name, fields, order=30):
    return {"name": name, "components": [{"type": "ParticleBurst",
                                           "fields": dict(fields, sortingLayerName="Effects", sortingOrder=order)}]}


def effect(name, seconds, parts):
    return {"format": 1, "root": {"name": name, "id": "root", "components": [
        {"type": "DeSpawnByTime", "fields": {"time": seconds}}], "children": parts}}


def make_effects():
    write("Prefabs/Effects/Impact.json", effect("Impact", 0.35, [
        burst("Flash", {"count": 1, "speedMin": 0, "speedMax": 0, "lifeMin": 0.07, "lifeMax": 0.07, "sizeStart": 0.17,
                        "sizeEnd": 0.05, "colorStart": "#FFFFFF", "colorEnd": "#FFD54F00"}, 31),
        burst("Sparks", {"count": 8, "shape": "Streak", "spread": 180, "speedMin": 3.5, "speedMax": 8, "drag": 4,
                         "gravity": 4, "lifeMin": 0.08, "lifeMax": 0.2, "sizeStart": 0.05, "sizeEnd": 0.015,
                         "streakTime": 0.025, "colorStart": "#FFE082", "colorEnd": "#FF6F0000"})]))
    write("Prefabs/Effects/Blood.json", effect("Blood", 0.9, [
        burst("Mist", {"count": 4, "spread": 50, "speedMin": 0.4, "speedMax": 1.4, "drag": 3, "lifeMin": 0.2,
                       "lifeMax": 0.35, "sizeStart": 0.1, "sizeEnd": 0.2, "colorStart": "#B71C1CB0",
                       "colorEnd": "#7F000000"}, 29),
        burst("Drops", {"count": 11, "spread": 28, "speedMin": 2.0, "speedMax": 6.5, "gravity": 14, "drag": 1.5,
                        "lifeMin": 0.35, "lifeMax": 0.7, "sizeStart": 0.065, "sizeEnd": 0.03,
                        "colorStart": "#9B0F0F", "colorEnd": "#5A000000"})]))
    for name, size in (("Casing", [0.07, 0.03]), ("CasingRifle", [0.1, 0.034])):
        write(f"Prefabs/Effects/{name}.json", effect(name, 0.8, [
            burst("Shell", {"count": 1, "shape": "Box", "spread": 18, "speedMin": 2.4, "speedMax": 3.4, "gravity": 13,
                            "spin": 1100, "lifeMin": 0.7, "lifeMax": 0.7, "sizeStart": 1, "sizeEnd": 1, "boxSize": size,
                            "colorStart": "#E0B040", "colorEnd": "#C8962800", "outlineWidth": 0.008,
                            "outlineColor": "#6D4C0F"})]))
    for name, size in (("MagazinePistol", [0.12, 0.045]), ("MagazineSmg", [0.19, 0.05]),
                       ("MagazineRifle", [0.2, 0.07])):
        write(f"Prefabs/Effects/{name}.json", effect(name, 1.0, [
            burst("Magazine", {"count": 1, "shape": "Box", "spread": 12, "speedMin": 0.4, "speedMax": 0.9,
                               "gravity": 11, "spin": 260, "lifeMin": 0.9, "lifeMax": 0.9, "sizeStart": 1, "sizeEnd": 1,
                               "boxSize": size, "colorStart": "#2A2D33", "colorEnd": "#2A2D3300",
                               "outlineWidth": 0.012, "outlineColor": "#0E0F12"}, 25)]))
    write("Prefabs/Effects/TextHeadShot.json", {"format": 1, "root": {
        "name": "TextHeadShot", "id": "root", "scale": [0, 0, 1], "components": [
            # It pops in: drawn from its full-size picture, made as the level builds it.
            {"type": "TextRenderer", "fields": {"text": "HEADSHOT!", "fontSize": 0.55, "bold": True,
                                                "color": "#FFD43B", "outlineWidth": 0.07, "outlineColor": "#1A1A1A",
                                                "scaleAnimates": True,
                                                "sortingLayerName": "Effects", "sortingOrder": 60}},
            {"type": "TextHeadShot"},
            {"type": "DeSpawnByTime", "fields": {"time": 0.4}}]}})


# --- characters -------------------------------------------------------------------------
# Ragdoll parts in the order of the rig's body list (a DiePhysicData follows it).
# (bone, parent body, mass, collider, hinge limits)
RAGDOLL = [
    ("hip", None, 1.0, ("box", [0.0, 0.0], [0.26, 0.16]), None),
    ("torso", "hip", 1.2, ("box", [0.21, 0.0], [0.42, 0.17]), (-35, 35)),
    ("head", "torso", 0.6, ("circle", [0.24, 0.0], 0.22), (-45, 45)),
    ("upperArmL", "torso", 0.35, ("box", [0.165, 0.0], [0.33, 0.12]), (-110, 110)),
    ("foreArmL", "upperArmL", 0.3, ("box", [0.155, 0.0], [0.31, 0.11]), (-120, 10)),
    ("upperArmR", "torso", 0.35, ("box", [0.165, 0.0], [0.33, 0.12]), (-110, 110)),
    ("foreArmR", "upperArmR", 0.3, ("box", [0.155, 0.0], [0.31, 0.11]), (-120, 10)),
    ("thighL", "hip", 0.6, ("box", [0.2, 0.0], [0.4, 0.14]), (-60, 80)),
    ("shinL", "thighL", 0.45, ("box", [0.19, 0.0], [0.38, 0.12]), (-120, 5)),
    ("thighR", "hip", 0.6, ("box", [0.2, 0.0], [0.4, 0.14]), (-60, 80)),
    ("shinR", "thighR", 0.45, ("box", [0.19, 0.0], [0.38, 0.12]), (-120, 5)),
]

CHARACTERS = {
    # name: (skeleton, skin, die animation, hit-box tag, base order)
    "Player": ("CharacterAnimation/Anim 0/bike_00_SkeletonData", "pk_0", "die", "Untagged", 9000),
    "Enemy": ("CharacterAnimation/Enemy/enemy_SkeletonData", "e_0", "die", "Enemy", 100),
    "Boss": ("CharacterAnimation/Boss/boss_SkeletonData", "boss_0", "die", "Enemy", 100),
    "Hostage": ("CharacterAnimation/Hostage/hostage_SkeletonData", "h_0", "die_front", "Untagged", 100),
}


def ragdoll_part(bone, parent, mass, collider, limits, extra_children):
    comps = [{"type": "SkeletonBone", "fields": {"bone": bone}},
             {"type": "Rigidbody2D", "id": f"body_{bone}", "fields": {
                 "bodyType": "Dynamic", "simulated": False, "mass": mass, "angularDrag": 2.0}}]
    if collider[0] == "box":
        comps.append({"type": "BoxCollider2D", "fields": {"offset": collider[1], "size": collider[2], "friction": 0.8}})
    else:
        comps.append({"type": "CircleCollider2D", "fields": {"offset": collider[1], "radius": collider[2],
                                                             "friction": 0.8}})
    if parent:
        comps.append({"type": "HingeJoint2D", "fields": {
            "connectedBody": {"ref": f"body_{parent}"}, "anchor": [0, 0], "useLimits": True,
            "lowerAngle": limits[0], "upperAngle": limits[1]}})
    return {"name": bone, "id": f"bone_{bone}", "components": comps, "children": extra_children}


def hit_box(name, tag, head, position, size):
    return {"name": name, "id": name, "tag": tag, "layer": "HitBox", "position": position, "components": [
        {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic"}},
        {"type": "BoxCollider2D", "fields": {"size": size, "isTrigger": True}},
        {"type": "TriggerBullet", "fields": {"isHeadBox": head, "textHeadshot": "Prefabs/Effects/TextHeadShot",
                                             "effedtBlood": "Prefabs/Effects/Blood"}}]}


def character(name):
    skeleton, skin, die, tag, order = CHARACTERS[name]
    head_box = hit_box("HitHead", tag, True, [0.24, 0.0, 0], [0.5, 0.5])
    body_box = hit_box("HitBody", tag, False, [0.0, 0.02, 0], [0.4, 1.1])
    laser = {"name": "Laser", "id": "laser", "active": False, "position": [0.3, 0.08, 0], "components": [
        {"type": "LineRenderer", "fields": {"points": [[0, 0], [16, 0]], "width": 0.03, "color": "#FF3030",
                                            "endColor": "#FF303000", "glowWidth": 0.14, "glowColor": "#FF303038",
                                            "sortingLayerName": "Effects", "sortingOrder": 5}}]}
    bones = []
    for bone, parent, mass, collider, limits in RAGDOLL:
        extra = {"head": [head_box], "hip": [body_box]}.get(bone, [])
        bones.append(ragdoll_part(bone, parent, mass, collider, limits, extra))
    bones.append({"name": "gunR", "id": "gunR", "components": [{"type": "SkeletonBone", "fields": {"bone": "gunR"}}],
                  "children": [laser]})
    rig = {"type": "RefCharacter", "id": "rig", "fields": {
        "animDieIk": die, "skeletonAnimation": {"ref": "skeleton"},
        "listTriggerBullet": [{"ref": "HitHead"}, {"ref": "HitBody"}],
        "lsitRigid": [{"ref": f"body_{b[0]}"} for b in RAGDOLL],
        "listBone": [{"ref": f"bone_{b[0]}"} for b in RAGDOLL],
        "parentGunR": {"ref": "gunR"}, "laser": {"ref": "laser"}}}
    skeleton_obj = {"name": "Skeleton", "id": "skeletonObject", "components": [
        {"type": "SkeletonAnimation", "id": "skeleton", "fields": {
            "skeletonData": skeleton, "initialSkin": skin, "animationName": "idle", "sortingOrder": order}},
        {"type": "SkeletonRenderer", "fields": {"sortingLayerName": "Characters"}}, rig], "children": bones}
    root = {"name": name, "id": "root", "children": [skeleton_obj]}
    if name == "Player":
        root.update(tag="Player", layer="Player")
    return {"format": 1, "root": root}


def make_characters():
    for name in CHARACTERS:
        write(f"Prefabs/Characters/{name}.json", character(name))
    # A blast throws the parts up and apart (order as RAGDOLL); a fall just tips the body.
    write("DiePhysic/Blast.json", {"format": 1, "velocity": [
        [-2, 3.5], [-2.5, 4], [-3.5, 4.5], [-4, 3.5], [-4.5, 3], [-1.5, 4], [-2, 4.5], [-1.5, 2.5], [-2, 2], [-1, 2.5], [-1.5, 2]]})
    write("DiePhysic/Fall.json", {"format": 1, "velocity": [
        [1.5, 1], [2.5, 2], [3.5, 2.5], [3, 1.5], [3, 1], [3, 1.5], [3, 1]]})


if __name__ == "__main__":
    make_guns()
    make_projectiles()
    make_effects()
    make_characters()
