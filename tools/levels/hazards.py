"""Places the level objects that react to shots and blasts into a checkpoint segment.

A template cannot nest another one, so every placement writes an inline copy of the
object's template (resources/Prefabs/...) into the segment, with its ids made unique in
the segment file and the references a level needs filled in: the soldier a balloon holds up,
the enemy a tutorial stop is about, the mirrors of a reflecting laser. (The soldiers and the
boss themselves are placed by make_levels.py, which also sets their zones.) Each placement
returns the id of the object it placed (the node whose component a slow-motion entry or a
tutorial stop refers to), so the level's actions can list it.

    from hazards import Hazards
    h = Hazards("s1")                      # one per segment; the prefix keeps ids unique
    barrel = h.barrel(12.0, 0.0)
    segment_children += h.nodes

Everything is copied, never edited in place: a template edited later is picked up the next
time the levels are written. Output is deterministic.
"""
import copy
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")
PREFABS = os.path.join(ROOT, "Prefabs")

_cache = {}


def template_root(path):
    """The root node of the template at resource path `path` ("Prefabs/Hazards/Barrel")."""
    if path not in _cache:
        full = os.path.join(ROOT, path + ".json")
        with open(full) as f:
            doc = json.load(f)
        if doc.get("format") != 1 or "root" not in doc:
            raise ValueError(f"{full}: not a format-1 template")
        _cache[path] = doc["root"]
    return copy.deepcopy(_cache[path])


def _rename_ids(tree, prefix):
    """Prefixes every id and every {"ref": id} inside one copied tree (its ids are its own)."""
    def walk(v):
        if isinstance(v, dict):
            if set(v) == {"ref"} and isinstance(v["ref"], str):
                v["ref"] = prefix + v["ref"]
                return
            if "id" in v and isinstance(v["id"], str) and ("name" in v or "type" in v):
                v["id"] = prefix + v["id"]
            for x in v.values():
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)
    walk(tree)
    return tree


def _component(node, type_name):
    for c in node.get("components", []):
        if c["type"] == type_name:
            return c
    raise ValueError(f"{node['name']}: no {type_name} component in its template")


def _fields(node, type_name):
    return _component(node, type_name).setdefault("fields", {})


def _find(node, name):
    for c in node.get("children", []):
        if c["name"] == name:
            return c
    raise ValueError(f"{node['name']}: no child {name}")


def _r(v):
    return round(v, 4)


class Hazards:
    """The hazards of one checkpoint segment, in placement order (later ones draw on top)."""

    def __init__(self, prefix):
        self.prefix = prefix
        self.nodes = []
        self._count = 0

    # --- copies ---------------------------------------------------------------------------

    def copy(self, path, name, x, y, angle=0.0):
        """An inline copy of template `path` at (x, y), turned `angle` degrees; returns (node, id)."""
        self._count += 1
        prefix = f"{self.prefix}_{name}{self._count}_"
        root = _rename_ids(template_root(path), prefix)
        root["name"] = f"{name} {self._count}"
        root["id"] = root.get("id") or prefix + "root"
        root["position"] = [_r(x), _r(y), 0]
        if angle:
            root["rotation"] = [0, 0, _r(angle)]
        self.nodes.append(root)
        return root, root["id"]

    @staticmethod
    def ref(object_id):
        return {"ref": object_id}

    # --- props and hostages ---------------------------------------------------------------

    def balloon(self, x, y, enemy_id):
        """A balloon holding up the soldier `enemy_id` (his controller's id) by the hands at
        (x, y): it follows an anchor there until he dies, then drifts off."""
        node, _ = self.copy("Prefabs/Hazards/Balloon", "Balloon", x, y)
        anchor = node["id"] + "_anchor"
        self.nodes.append({"name": f"Balloon Anchor {self._count}", "id": anchor, "position": [_r(x), _r(y), 0]})
        f = _fields(node, "BalloonEnemy")
        f["enemy"] = self.ref(enemy_id)
        f["target"] = self.ref(anchor)
        return node["id"]

    def floor(self, x0, x1, y, layer="Default", color="#3A3A3A"):
        """A static slab from x0 to x1 with its top at y: what a drum rests on, or the wall at
        the bottom of a pit that stops a laser beam. The level's ground itself is drawn only."""
        self._count += 1
        w = x1 - x0
        self.nodes.append({"name": f"Floor {self._count}", "position": [_r(x0 + w / 2), _r(y - 0.15), 0], "layer": layer,
                           "components": [
                               {"type": "BoxCollider2D", "fields": {"size": [_r(w), 0.3]}},
                               {"type": "ShapeRenderer", "fields": {"sortingLayerName": "Default", "sortingOrder": -1, "shape": {
                                   "kind": "Rect", "color": color, "center": [0, 0], "size": [_r(w), 0.3]}}}]})

    def gun_item(self, x, y, gun_id=5):
        """A gun pick-up: the player's shot takes it and switches to gun `gun_id`."""
        node, oid = self.copy("Prefabs/Hazards/GunItem", "GunItem", x, y)
        _fields(node, "GunItem")["gunId"] = gun_id
        return oid

    def chandelier(self, x, y):
        """A heavy lamp hung with its chain's top at (x, y + 1.4): a shot on the chain drops it,
        crushing ("Break") whoever stands below."""
        _, oid = self.copy("Prefabs/Hazards/Chandelier", "Chandelier", x, y)
        return oid

    def hostage(self, x, y, facing_left=False):
        """A hostage standing at (x, y); any hit on it fails the level."""
        node, oid = self.copy("Prefabs/Hazards/Hostage", "Hostage", x, y)
        if facing_left:
            node["rotation"] = [0, 180, 0]  # a skeleton turns about the vertical axis
        return oid

    def tutorial(self, x, y, enemy_id):
        """The tutorial stop at x: time freezes there until the first tap, while `enemy_id`
        lives and the magazine is full."""
        node, oid = self.copy("Prefabs/Hazards/TutorialTrigger", "Tutorial", x, y)
        _fields(node, "TutorialTrigger")["enemy"] = self.ref(enemy_id)
        return oid

    # --- explosives and traps --------------------------------------------------------------

    def barrel(self, x, y, radius=None):
        """An explosive barrel: a shot sets it off; its blast kills what stands within `radius`."""
        node, oid = self.copy("Prefabs/Hazards/Barrel", "Barrel", x, y)
        if radius is not None:
            _fields(node, "NTN")["radius"] = radius
        return oid

    def mine(self, x, y, wait_time=None):
        """A proximity mine: the player stepping on it, a shot or a blast sets off its fuse."""
        node, oid = self.copy("Prefabs/Hazards/Mine", "Mine", x, y)
        if wait_time is not None:
            _fields(node, "Mine")["waitTime"] = wait_time
        return oid

    def laser_mine(self, x, y):
        """A flying laser mine: its beams sense the player, then it flies in and blows up;
        a shot first blows it up where it is."""
        _, oid = self.copy("Prefabs/Hazards/LaserMine", "LaserMine", x, y)
        return oid

    def laser(self, x, y, angle, mirrors=()):
        """A reflecting laser at (x, y) shooting along `angle` degrees, with mirrors given as
        (x, y, angle). Touching the beam kills the player. Returns the laser's id."""
        _, oid = self.copy("Prefabs/Hazards/Laser", "Laser", x, y, angle=angle)
        for mx, my, ma in mirrors:
            self.copy("Prefabs/Hazards/Mirror", "Mirror", mx, my, angle=ma)
        return oid

    def arrow_trap(self, x, y, facing_left=True):
        """An arrow trap whose arrows fly towards -x when `facing_left` (the template's own way), else +x,
        once a shot or blast sets it off."""
        _, oid = self.copy("Prefabs/Hazards/ArrowTrap", "ArrowTrap", x, y, angle=0 if facing_left else 180)
        return oid

    def drum(self, x, y):
        """A rolling drum: an enemy's shot sends it rolling away from the side it hit."""
        _, oid = self.copy("Prefabs/Hazards/Drum", "Drum", x, y)
        return oid


def check_refs(doc, file):
    """Every {"ref": id} in a written file names an id declared in it; raises naming the file."""
    ids, refs = set(), []

    def walk(v):
        if isinstance(v, dict):
            if set(v) == {"ref"}:
                refs.append(v["ref"])
                return
            if "id" in v and isinstance(v["id"], str):
                if v["id"] in ids and ("name" in v or "type" in v):
                    raise ValueError(f"{file}: id {v['id']!r} declared twice")
                ids.add(v["id"])
            for x in v.values():
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)
    walk(doc)
    missing = sorted(set(r for r in refs if r not in ids))
    if missing:
        raise ValueError(f"{file}: refs to undeclared ids {missing}")
