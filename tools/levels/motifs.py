"""Encounter motifs and the composer that lays levels out of them.

A motif is one checkpoint segment's worth of play built around one encounter idea: a group on
open ground, a pose (standing, running, crouched behind a slide, jumping, hanging), a hazard to
use or to avoid, a hostage to spare, a turn to face the gunmen left behind. Each is written as
the actions of levels_1_10.py / levels_11_25.py (their headers say how), with the enemies' skins
drawn from the level's random source, so the same layout looks different where it returns.

`compose(level, seed, target)` draws a level: `target` (0 = the first levels, 1 = level 100)
decides how many segments it has, how many motifs share a segment and which motifs may be
drawn (the heavy ones only later); the draw puts at least two different hazards into every level
past the rest levels, so the hazards come back after their debut in new company. The same
(level, seed, target) always gives the same level.
"""
import random

from levels_11_25 import PIT_LASER, arrows, barrel, chandelier, drum, gun, hostage, laser_mine, mine
from levels_1_10 import RANGER, RIFLE, SMG, STINGER, fight, hang, hang2, jump, run, slide, stand


class Motif:
    """One encounter idea: `make(skin)` returns its actions; `weight` is its share of the
    difficulty; `hazard` names the level object it is built around (None for soldiers only);
    `shot` is the first-shot delay its layout was checked at; `from_target` the difficulty from
    which the composer may draw it; `alone` keeps it in a segment of its own (the hostage: an
    arrow or a rolling drum of a motif before it in the segment would fly on into it)."""

    def __init__(self, name, make, weight, shot, hazard=None, from_target=0.0, alone=False):
        self.name, self.make, self.weight, self.shot = name, make, weight, shot
        self.hazard, self.from_target, self.alone = hazard, from_target, alone


def _fight(shot, at, *enemies, **extra):
    return fight(at, *enemies, shot=shot, **extra)


MOTIFS = [
    # Groups and poses.
    Motif("trio", lambda s, sh: [("run", 6), ("run", 14, {"fight": _fight(
        sh, 0.5, stand(10.5, skin=s()), stand(13, 2.5, skin=s()), stand(15.5, skin=s()))}), ("run", 3)], 3, 1.25),
    Motif("sliders", lambda s, sh: [("slide", 13, {"fight": _fight(
        sh, 0.5, slide(11, skin=6), run(14, skin=5))}), ("run", 4)], 2, 1.05),
    Motif("leap", lambda s, sh: [("jump", 10, 0, 45, {"fight": _fight(
        sh, 0.5, jump(10.5, 3, skin=1))}), ("run", 4)], 1, 1.05),
    Motif("hanging", lambda s, sh: [("slide", 6), ("run", 13, {"fight": _fight(
        sh, 0.5, hang(11, 2.5, skin=4), hang2(14, 2.5, skin=3))}), ("run", 4)], 2, 1.25),
    Motif("swing", lambda s, sh: [("run", 4), ("swing", 12, -1, {"fight": _fight(
        sh, 0.55, hang(13, 1.5, skin=4))}), ("run", 4)], 1, 1.25),
    Motif("lift", lambda s, sh: [("move", 10, 0, 2.2, {"fight": _fight(
        sh, 0.5, stand(11, 0, skin=s()), hang2(14, 2.5, skin=4))}), ("run", 3)], 2, 1.25),
    Motif("ledge_jump", lambda s, sh: [("jump", 9, 2, 55, {"fight": _fight(
        sh, 0.5, hang(10, 3, skin=4))}), ("run", 6)], 1, 1.05),
    Motif("crowd", lambda s, sh: [("run", 4), ("run", 13, {"fight": _fight(
        sh, 0.5, jump(10.5, 2.5, skin=1), stand(13, skin=s()), stand(15.5, 2.5, skin=s()))}), ("run", 3)], 3, 1.25,
          from_target=0.2),
    # Turns: the jump turns round to the gunmen left behind.
    Motif("turn", lambda s, sh: [("slide", 13, {"fight": _fight(sh, 0.5, slide(11, skin=6), run(14, skin=5))}),
                                 ("jump", 10, 0, 45, {"flip": True, "fight": _fight(
                                     sh, 0.5, stand(-2, 0, skin=s()), stand(-5, 2.5, skin=s()))}), ("run", 4)],
          4, 1.25, from_target=0.15),
    Motif("turn_slide", lambda s, sh: [("move", 10, 0, 2.2, {"fight": _fight(
        sh, 0.5, stand(11, 0, skin=s()), hang2(14, 2.5, skin=4))}), ("run", 3), ("jump", 10, 0, 45, {
            "flip": True, "fight": _fight(sh, 0.5, slide(-2.5, 0, skin=6), stand(-5, 2.5, skin=s()))}), ("run", 6)],
          4, 1.25, from_target=0.35),
    # Hazards.
    Motif("balloon", lambda s, sh: [("slide", 6), ("run", 13, {"fight": _fight(
        sh, 0.5, stand(10.5, skin=s()), hang2(13.5, 3, balloon=True, skin=3))}), ("run", 4)], 2, 1.05, "balloon"),
    Motif("barrel", lambda s, sh: [("run", 6), ("run", 14, {"fight": _fight(
        sh, 0.4, barrel(13.4), stand(12.4, skin=s()), stand(14.4, skin=s()))}), ("run", 3)], 2, 1.15, "barrel"),
    Motif("gun_post", lambda s, sh: [("run", 6), ("run", 13, {"fight": _fight(
        sh, 0.5, gun(9.5, 2.2, gun_id=6), stand(12.5, skin=s()))}), ("run", 3)], 1, 1.05, "gun"),
    Motif("hostage", lambda s, sh: [("slide", 6), ("run", 13, {"fight": _fight(
        sh, 0.5, stand(10.5, 2.5, skin=s()), hostage(12.8), stand(14, 2.5, skin=s()),
        sweep=[(10.5, 4.6), (10.5, 3.35), (10.5, 3.35), (10.5, 3.35), (12.8, 0.9), (14, 3.35), (14, 3.35),
               (14, 3.35)])}), ("run", 3)], 3, 1.05, "hostage", alone=True),
    # The pair's mine is swept between its soldiers: swept first, as the slow motion set in, the
    # sight crossed it in 0.22 real seconds, under a casual reaction. A mine is 0.25 high: the
    # player lays the muzzle's line through the aim point after the stride's pose (docs/player.md).
    Motif("mines", lambda s, sh: [("run", 6), ("run", 15, {"fight": _fight(
        sh, 0.4, stand(12.6, skin=s()), mine(13.6), stand(14.6, skin=s()))}), ("run", 3)], 2, 1.15, "mine"),
    Motif("chandelier", lambda s, sh: [("run", 6), ("run", 14, {"fight": _fight(
        sh, 0.5, chandelier(12.3, 2.4), stand(11.6, skin=s()), stand(13, skin=s()))}), ("run", 3)], 2, 1.05,
          "chandelier"),
    Motif("arrows", lambda s, sh: [("run", 6), ("run", 14, {"fight": _fight(
        sh, 0.5, arrows(10, 1.0), stand(12, skin=s()), stand(14, skin=s()))}), ("run", 3)], 2, 1.1, "arrow_trap"),
    Motif("laser_mine", lambda s, sh: [("run", 6), ("run", 14, {"fight": _fight(
        sh, 0.45, laser_mine(11, 5.5), stand(13.5, skin=s()))}), ("run", 4)], 2, 1.0, "laser_mine"),
    Motif("pit_laser", lambda s, sh: [("run", 6), ("jump", 10, 0, 55, {"hazards": [PIT_LASER]}), ("run", 13, {
        "fight": _fight(sh, 0.5, stand(11, skin=s()), stand(13.5, 2.5, skin=s()))}), ("run", 3)], 3, 1.05, "laser"),
    Motif("drum", lambda s, sh: [("run", 6), ("run", 14, {"fight": _fight(
        sh, 0.5, drum(10.5, 0.35, floor=(-1.5, 1.5)), stand(12.5, skin=s(), bullet="heavy"),
        stand(14.5, 2.5, skin=s()))}), ("run", 3)], 3, 1.05, "drum"),
    Motif("mine_path", lambda s, sh: [("run", 6), ("run", 16, {"fight": _fight(
        sh, 0.35, mine(13.5), stand(15.5, skin=s()))}), ("run", 3)], 2, 1.05, "mine"),
]
BY_NAME = {m.name: m for m in MOTIFS}
# What each motif costs a casual player (docs/autoplay.md): the share of its appearances in levels
# 26-100 in which he died there on his first try, counted from where the players of the difficulty
# table (scripts/difficulty, docs/difficulty.md) died. The motifs missing died no one. A level's
# risk is the sum over its motifs; the first try is won about exp(-RISK_SCALE x risk) of the time
# (fitted on the same runs).
RISK = {"balloon": 0.09, "hostage": 0.08, "laser_mine": 0.08, "trio": 0.07, "turn_slide": 0.035, "lift": 0.033,
        "pit_laser": 0.01, "gun_post": 0.003}
RISK_SCALE = 1.4


# Motifs whose projectiles fly on past their segment's end (arrows, a rolling drum): the next
# segment is loaded before the player reaches it, so they fly into its hostage.
FLY_ON = {"arrows", "drum"}


def flies_into_hostage(desc):
    """Whether a hostage motif comes right after a motif of FLY_ON."""
    names = desc["motifs"]
    return any(a in FLY_ON and BY_NAME[b].hazard == "hostage" for a, b in zip(names, names[1:]))


def risk(desc):
    """A drawn level's risk for a casual player: see RISK."""
    return sum(RISK.get(name, 0.0) for name in desc["motifs"])
GUNS = (SMG, STINGER, RIFLE, RANGER)
SKINS = (0, 1, 2, 3, 5, 7)   # the standing soldiers' skins (4 hangs, 6 slides)


def segments_for(target, rest=False):
    """Checkpoint segments of a level: three at the start, eight by level 100; a rest level
    keeps three."""
    return 3 if rest else 3 + round(target * 5)


def motifs_per_segment(target, rest=False):
    """1 early, up to 2 in a segment later on: the chance of a second motif grows with target."""
    return 0.0 if rest else min(0.85, 0.1 + target)


def compose(level, seed, target, background, rest=False, shot=None):
    """A level description drawn from the motifs: see the module's header. `shot` overrides the
    level's default first-shot delay (the motifs keep the delay their layout was checked at)."""
    rng = random.Random(seed)

    def skin():
        return rng.choice(SKINS)

    pool = [m for m in MOTIFS if m.from_target <= target]
    if rest:
        pool = [m for m in pool if m.weight <= 2 and m.hazard is None] or pool
    hazards = [m for m in pool if m.hazard]
    n_seg = segments_for(target, rest)
    # Two different hazards in every level past the rest levels, placed at drawn segments.
    must = []
    if not rest:
        first = rng.choice(hazards)
        must = [first, rng.choice([m for m in hazards if m.hazard != first.hazard])]
    must_at = dict(zip(rng.sample(range(n_seg), len(must)), must))
    used, segments, names = set(), [], []
    for k in range(n_seg):
        picks = [must_at[k]] if k in must_at else []
        count = 1 + (rng.random() < motifs_per_segment(target, rest))
        while len(picks) < count and not any(m.alone for m in picks):
            fresh = [m for m in pool if m.name not in used and m not in picks and not (picks and m.alone)] \
                or [m for m in pool if not m.alone]
            picks.append(rng.choice(fresh))
        rng.shuffle(picks)
        actions = []
        for m in picks:
            used.add(m.name)
            names.append(m.name)
            actions += m.make(skin, m.shot)
        segments.append(actions)
    desc = {"background": background, "shot": shot or 1.1, "gun": GUNS[min(len(GUNS) - 1, int(target * 4))],
            "segments": segments, "motifs": names, "seed": seed}
    return desc
