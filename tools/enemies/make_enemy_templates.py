#!/usr/bin/env python3
"""Writes the enemy soldier templates, one per pose, under resources/Prefabs/Enemies/:

  EnemyStand, EnemyRun, EnemyJump, EnemySlide, EnemyHang, EnemyHang2

Each is the rig's enemy character (resources/Prefabs/Characters/Enemy.json, made by
tools/rig/make_rig_assets.py) with an EnemyController on its root and the two zones the
soldier reacts to as children: "ZoneOuter" (aims beside the player) and "ZoneInner" (aims
at the player), static trigger boxes on the "Zone" layer, which meets the live player's
layer. Levels copy a template and change skinId, gunId, the timings and the zone boxes.

Run from the repository root after the rig's assets: python3 tools/enemies/make_enemy_templates.py
"""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")

# name, pose (StateCharacter), skin
POSES = [
    ("EnemyStand", "Idle", 0),
    ("EnemyRun", "Run", 1),
    ("EnemyJump", "Jump", 2),
    ("EnemySlide", "Slide", 3),
    ("EnemyHang", "Hangging1", 4),
    ("EnemyHang2", "Hangging2", 5),
]

OUTER = {"size": [20.0, 10.0], "offset": [0.0, 1.0]}
INNER = {"size": [10.0, 6.0], "offset": [0.0, 1.0]}


def zone(name, box):
    return {
        "name": name,
        "id": name,
        "layer": "Zone",
        "components": [
            {"type": "BoxCollider2D", "fields": {"size": box["size"], "offset": box["offset"], "isTrigger": True}},
            {"type": "TriggerEvent", "id": name + "Relay"},
        ],
    }


def enemy(character, pose, skin):
    root = copy.deepcopy(character["root"])
    root["name"] = "Enemy"
    root["components"] = [{
        "type": "EnemyController",
        "id": "enemy",
        "fields": {
            "skinId": skin,
            "gunId": 1,
            "currentStateCharacter": pose,
            "startTimeShot": 0.5,
            "deltaTimeShot": 0.5,
            "deltaShootPlayer": 1.5,
            "bullet": "Prefabs/Bullets/BulletEnemy",
            "triggerPlayer": {"ref": "ZoneOuterRelay"},
            "triggerShootPlayer": {"ref": "ZoneInnerRelay"},
            "refCharacter": {"ref": "rig"},
        },
    }] + root.get("components", [])
    root["children"] = root.get("children", []) + [zone("ZoneOuter", OUTER), zone("ZoneInner", INNER)]
    return {"format": 1, "root": root}


def main():
    with open(os.path.join(ROOT, "Prefabs", "Characters", "Enemy.json")) as f:
        character = json.load(f)
    out = os.path.join(ROOT, "Prefabs", "Enemies")
    os.makedirs(out, exist_ok=True)
    for name, pose, skin in POSES:
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(enemy(character, pose, skin), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
