#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets, fuzz/corpus/<target>/.

Each corpus holds a few shipped files (compact copies, some trimmed so that one run stays
short; the template corpus names them shipped-*, and its replay checks that they still load)
and the deep and mistyped files every reader must refuse without a crash. Files whose names
start with "found-" are inputs the fuzzers found; they are written by hand and kept.

    tools/fuzz/make_corpus.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
RESOURCES = ROOT / "resources"
CORPUS = ROOT / "fuzz" / "corpus"


def load(path):
    return json.loads((RESOURCES / path).read_text())


def compact(doc):
    return json.dumps(doc, separators=(",", ":"))


def nested_arrays(depth):
    return "[" * depth + "]" * depth


def write(target, files):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.iterdir():
        if not old.name.startswith("found-"):
            old.unlink()
    for name, text in files.items():
        (folder / name).write_text(text)


def nested_template(depth):
    text = '{"format":1,"root":'
    text += '{"name":"n","children":[' * (depth - 1) + '{"name":"leaf"}' + "]}" * (depth - 1)
    return text + "}"


def templates():
    bullet = load("Prefabs/Bullets/BulletEnemy.json")
    files = {
        "shipped-level-map-1.json": compact(load("Map/Map 1.json")),
        "shipped-segment-map-1-cp-0.json": compact(load("Checkpoint/Map 1/Check Point 0.json")),
        "shipped-bullet-enemy.json": compact(bullet),
        "shipped-scene-game.json": compact(load("Scenes/Game.json")),
        "shipped-panel-main-menu.json": compact(load("UI/MainMenuPanel.json")),
        "deep-objects-65.json": nested_template(65),
        "deep-objects-300.json": nested_template(300),
        "deep-field-arrays-10000.json": '{"format":1,"root":{"name":"A","components":[{"type":"Bullet","fields":'
        '{"layerTrigger":' + nested_arrays(10000) + "}}]}}",
        "mistyped-format-text.json": '{"format":"1","root":{"name":"A"}}',
        "mistyped-layer-huge.json": '{"format":1,"root":{"name":"A","layer":4294967297}}',
    }
    for name, field, value in [("speed-text", "speed", "fast"), ("speed-huge", "speed", 1e300),
                               ("damage-huge", "force", 1e300), ("layers-number", "layerTrigger", 12)]:
        doc = json.loads(compact(bullet))
        doc["root"]["components"][0]["fields"][field] = value
        files["mistyped-bullet-" + name + ".json"] = compact(doc)
    write("templates", files)


def bone_chain(count):
    bones = [{"name": "b0"}] + [{"name": "b%d" % i, "parent": "b%d" % (i - 1), "x": 1} for i in range(1, count)]
    return compact({"format": 1, "bones": bones})


def skeletons():
    enemy = load("CharacterAnimation/Enemy/enemy_SkeletonData.json")
    keep = ["idle", "shoot", "die"]
    enemy["animations"] = {k: v for k, v in enemy["animations"].items() if k in keep}
    enemy["mixes"] = [m for m in enemy.get("mixes", []) if m[0] in keep and m[1] in keep]
    small = {"format": 1, "defaultMix": 0, "outline": {"color": "#000000", "width": 0.02},
             "bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 1},
                       {"name": "lower", "parent": "upper", "x": 1, "length": 1},
                       {"name": "target", "parent": "root", "x": 2, "override": 0}],
             "slots": [{"name": "body", "bone": "upper", "layer": 1, "attachment": "limb"}],
             "ik": [{"name": "arm", "parent": "upper", "child": "lower", "target": "target"}],
             "skins": {"default": {"attachments": {"body": {"limb": {"type": "capsule", "length": 1, "radius": 0.1}}}}},
             "events": ["step"],
             "animations": {"spin": {"bones": {"upper": {"rotate": [[0, 0], [1, 90, "smooth"], [2, 0, [0.1, 0, 0.9, 1]]]}},
                                     "slots": {"body": {"color": [[0, "#FFFFFF"], [1, "#FF0000FF", "stepped"]],
                                                        "attachment": [[0, "limb"], [0.5, None]]}},
                                     "events": [[0.5, "step"]]}},
             "mixes": [["spin", "spin", 0.2]]}
    files = {
        "shipped-enemy-three-animations.json": compact(enemy),
        "arm.json": compact(small),
        "deep-bone-chain-70.json": bone_chain(70),
        "deep-arrays-10000.json": '{"format":1,"bones":' + nested_arrays(10000) + "}",
    }
    for name, path, value in [("length-text", ("bones", 1, "length"), "1"), ("x-huge", ("bones", 2, "x"), 1e39),
                              ("outline-text", ("outline",), "#000000"), ("format-text", ("format",), "1")]:
        doc = json.loads(compact(small))
        target = doc
        for key in path[:-1]:
            target = target[key]
        target[path[-1]] = value
        files["mistyped-" + name + ".json"] = compact(doc)
    write("skeletons", files)


def atlases():
    gun = load("Atlas/Gun.json")
    gun["sprites"] = gun["sprites"][:6]
    background = load("Atlas/Background.json")
    background["sprites"] = background["sprites"][:4]
    small = {"format": 1, "pixelsPerUnit": 128,
             "sprites": [{"name": "a", "size": [1, 0.5], "pivot": [0.5, 0.5],
                          "shapes": [{"kind": "Rect", "size": [0.8, 0.3], "color": "#2B2F36"},
                                     {"kind": "Circle", "radius": 0.2, "color": "#FF0000", "outlineWidth": 0.02}]}]}
    files = {
        "shipped-gun-six-sprites.json": compact(gun),
        "shipped-background-four-sprites.json": compact(background),
        "small.json": compact(small),
        "mistyped-format-text.json": compact(dict(small, format="1")),
        "mistyped-pixels-per-unit-text.json": compact(dict(small, pixelsPerUnit="256")),
        "mistyped-size-huge.json": compact(dict(small, sprites=[dict(small["sprites"][0], size=[1e30, 1])])),
        "mistyped-name-number.json": compact(dict(small, sprites=[dict(small["sprites"][0], name=0)])),
        "deep-arrays-10000.json": '{"format":1,"sprites":' + nested_arrays(10000) + "}",
    }
    write("atlases", files)


def settings():
    files = {
        "shipped-mixer.json": compact(load("Audio/Mixer.json")),
        "shipped-fonts.json": compact(load("Fonts/Fonts.json")),
        "shipped-physics.json": compact(load("ProjectSettings/Physics.json")),
        "mistyped-mixer-format-text.json": '{"format":"1","snapshots":{"Main":{"Music":0}}}',
        "mistyped-mixer-level-text.json": '{"format":1,"snapshots":{"Main":{"Music":0},"Gameplay":{"Music":"-6"}}}',
        "mistyped-fonts-regular-number.json": '{"format":1,"regular":12,"bold":"DejaVu Sans:style=Bold"}',
        "mistyped-fonts-bold-array.json": '{"format":1,"regular":"DejaVu Sans","bold":["DejaVu Sans"]}',
        "mistyped-physics-gravity-text.json": '{"format":1,"gravity":"down"}',
        "mistyped-physics-iterations-wide.json": '{"format":1,"velocityIterations":4294967304}',
        "deep-arrays-10000.json": '{"format":1,"snapshots":' + nested_arrays(10000) + "}",
    }
    write("settings", files)


def remote_config():
    services = {"ads": {"sdkKey": "local", "fillRate": 0.8, "loadLatencySeconds": 0.5, "available": True,
                        "videoSeconds": 5, "revenueMin": 0.004, "revenueMax": 0.02, "countryCode": "US"},
                "device": {"reachable": True}, "analytics": {"available": True, "maxFileBytes": 1048576, "keepFiles": 3},
                "remoteConfig": {"latencySeconds": 0.2, "fetchesPerHour": 5}}
    files = {
        "shipped-remote-config.json": compact(load("RemoteConfig/RemoteConfig.json")),
        "services.json": compact(services),
        "mistyped-format-text.json": '{"format":"1","values":{"COIN_SPIN":500}}',
        "mistyped-values-array.json": '{"format":1,"values":["COIN_SPIN",500]}',
        "mistyped-value-object.json": '{"format":1,"values":{"COIN_SPIN":{"n":500},"LEVEL_X2COIN":1e400}}',
        "mistyped-services-fill-text.json": '{"ads":{"fillRate":"full","revenueMin":0.5,"revenueMax":0.1},"analytics":[]}',
        "deep-arrays-10000.json": '{"format":1,"values":{"A":' + nested_arrays(10000) + "}}",
    }
    write("remote_config", files)


def records():
    files = {
        "reward.json": '{"rewardType":0,"number":100,"rate":0.1,"sizeOfIcon":1}',
        "mission.json": '{"typeOfMission":3,"numberOfMissions":10,"numberMoneyReward":200}',
        "prizes.json": '{"listRewardData":[{"rewardType":0,"number":100,"rate":0.1,"sizeOfIcon":1},'
        '{"rewardType":3,"number":7,"rate":2,"sizeOfIcon":2}]}',
        "missions.json": '{"listMissions":[{"typeOfMission":1,"numberOfMissions":3,"numberMoneyReward":50}],"day":4}',
        "mistyped-rate-text.json": '{"rewardType":0,"number":100,"rate":"0.1","sizeOfIcon":1}',
        "mistyped-number-huge.json": '{"rewardType":0,"number":1e300,"rate":0.1,"sizeOfIcon":1}',
        "mistyped-enum-range.json": '{"rewardType":99,"number":1,"rate":0.1,"sizeOfIcon":-1}',
        "deep-arrays-10000.json": '{"listRewardData":' + nested_arrays(10000) + "}",
    }
    write("records", files)


if __name__ == "__main__":
    templates()
    skeletons()
    atlases()
    settings()
    remote_config()
    records()
