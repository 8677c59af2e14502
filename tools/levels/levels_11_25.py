"""Levels 11 to 25: the level objects that react to shots and blasts, one at a time, then mixed;
level 25 is the boss level.

Written as levels_1_10.py (its header says how a level, an action, an encounter and an enemy are
written), with two additions to an encounter's "enemies" list, both swept by the sight in order:

A hazard: (kind, dx, dy[, options]) placed at (dx, dy) from the action's start (its feet, or its
centre for the flying and wall-mounted ones):
    barrel      explosive barrel: a shot sets it off; the blast kills what stands within 3 units
    mine        proximity mine: a shot, a blast or the player stepping near sets it off
    laser_mine  flying mine: its three beams sense the player below, then it flies in; shoot first
    arrow_trap  a shot sets off its arrows, which fly along its facing ("facing_left": True for -x)
    gun         gun pick-up ("gun_id", default 5): the player's shot takes it and changes guns
    chandelier  heavy lamp on a chain: a shot on the chain drops it on whoever stands below
    hostage     never to be hit: no moment the sight rests on a target may have it on the line
                of fire, and no soldier may have it between his gun and the player
    drum        rolling drum on a low track of its own ("floor": (dx0, dx1)): a heavy round sends
                it rolling off it and along the ground
    laser       reflecting laser ("angle", "mirrors": [(dx, dy, angle)] from the laser, "floor":
                (dx0, dx1, dy) a wall slab that stops the beam); touching the beam kills
An enemy named with the option "name" can be listed by a later encounter of the same segment
as ("again", name): the boss, who takes several encounters to bring down.

Enemy options added here: "balloon" (a hanging soldier held up by a balloon instead of a bar),
"bullet": "heavy" (rounds tagged "Bullet", the only shots that roll a drum), and for the boss
(pose "boss") "health" and "interval" (the (min, max) seconds between shots).
"""
from levels_1_10 import COMPACT, PISTOL, RANGER, REVOLVER, RIFLE, SMG, STINGER, fight, hang, hang2, jump, run, \
    slide, stand  # noqa: F401


def barrel(dx, dy=0, **o):
    return ("barrel", dx, dy, o)


def mine(dx, dy=0, **o):
    return ("mine", dx, dy, o)


def laser_mine(dx, dy, **o):
    return ("laser_mine", dx, dy, o)


def arrows(dx, dy, **o):
    return ("arrow_trap", dx, dy, o)


def gun(dx, dy, **o):
    return ("gun", dx, dy, o)


def chandelier(dx, dy, **o):
    return ("chandelier", dx, dy, o)


def hostage(dx, dy=0, **o):
    return ("hostage", dx, dy, o)


def trio(skin_ground, skin_ledge, shot=1.2):
    """Three gunmen in one slow motion, on the ground, on a ledge and running, swept by the
    default sweep (which crosses each in 0.3-0.4 real seconds): the boss levels' crowd. Their
    first shot comes 1.2 s after they notice the player, the least the fairness check passes,
    unless the level gives them longer."""
    return fight(0.5, stand(10, skin=skin_ground), stand(12.5, 2.5, skin=skin_ledge), run(15, skin=5), shot=shot)


def drum(dx, dy=0, **o):
    return ("drum", dx, dy, o)


def laser(dx, dy, **o):
    return ("laser", dx, dy, o)


def boss(dx, dy=0, **o):
    return ("boss", dx, dy, dict({"name": "boss"}, **o))


AGAIN_BOSS = ("again", "boss")
# A beam shot down into the pit under a 10-unit jump, zigzagging between mirrors on its walls
# and stopped by a slab at its bottom; the jump's arc stays well above it.
PIT_LASER = laser(2.2, -0.2, angle=-20, mirrors=[(5.6, -2.0, 0), (-0.2, -4.1, 0), (5.6, -6.1, 0)],
                  floor=(-3.2, 6.8, -8.8))

LEVELS = {
    # A soldier hanging under a balloon: shoot him or the balloon.
    11: {"background": 2, "shot": 1.05, "gun": COMPACT, "segments": [
        [("run", 7), ("run", 12, {"fight": fight(0.5, hang(11.5, 2.5, balloon=True, skin=4))}), ("run", 3)],
        [("slide", 6), ("run", 13, {"fight": fight(0.5, stand(10.5, skin=2), hang2(13.5, 3, balloon=True, skin=3))}),
         ("run", 4)],
        [("jump", 9, 2, 55, {"fight": fight(0.5, hang(10.5, 3.5, balloon=True, skin=1))}), ("run", 6)],
    ]},
    # A barrel beside a pair: one shot for both.
    12: {"background": 2, "shot": 1.15, "gun": COMPACT, "segments": [
        [("run", 6), ("run", 14, {"fight": fight(0.4, barrel(13.4), stand(12.4, skin=2), stand(14.4, skin=0))}),
         ("run", 3)],
        [("jump", 9, 2, 55, {"fight": fight(0.5, stand(10, 3.5, skin=6))}), ("run", 4), ("slide", 7)],
        [("run", 14, {"fight": fight(0.4, barrel(13.2, 2.5), stand(12, skin=1), stand(14.4, 2.5, skin=5))}),
         ("run", 5)],
    ]},
    # A gun on a post: shoot it to take it.
    13: {"background": 3, "shot": 1.05, "gun": REVOLVER, "segments": [
        [("run", 6), ("run", 13, {"fight": fight(0.5, gun(9.5, 2.2, gun_id=5), stand(12.5, skin=3))}), ("run", 3)],
        [("swing", 11, -1, {"fight": fight(0.55, stand(12, -1, skin=7))}), ("run", 4), ("slide", 7)],
        [("run", 13, {"fight": fight(0.5, stand(10.5, skin=2), hang2(13.5, 2.5, skin=4))}), ("run", 5)],
    ]},
    # A hostage below gunmen on ledges: the shots pass over its head, and the sight that crosses
    # it between them is the one to hold fire on. The sweep holds on each gunman for three of its
    # seven steps: the first is reached as the slow motion begins, still near full speed, and a
    # shorter hold (0.23 real seconds) was under a casual player's reaction.
    14: {"background": 3, "shot": 1.05, "gun": REVOLVER, "segments": [
        [("run", 6), ("run", 13, {"fight": fight(0.5, stand(10.5, 2.5, skin=2), hostage(12.8), stand(14, 2.5, skin=0),
                                                 sweep=[(10.5, 4.6), (10.5, 3.35), (10.5, 3.35), (10.5, 3.35),
                                                        (12.8, 0.9), (14, 3.35), (14, 3.35), (14, 3.35)])}),
         ("run", 3)],
        [("slide", 6), ("run", 12, {"fight": fight(0.5, stand(11, 2.5, skin=6), hostage(13.2))}), ("run", 4)],
        [("jump", 9, 2, 55, {"fight": fight(0.5, hang(10, 3, skin=4))}), ("run", 6)],
    ]},
    # Mines between soldiers: a mine's blast takes its neighbours.
    15: {"background": 4, "shot": 1.15, "gun": SMG, "segments": [
        [("run", 6), ("run", 15, {"fight": fight(0.4, stand(12.6, skin=2), mine(13.6), stand(14.6, skin=5))}),
         ("run", 3)],
        [("jump", 10, 0, 45, {"fight": fight(0.5, jump(10.5, 3, skin=1))}), ("run", 4), ("swing", 11, -1),
         ("run", 4)],
        [("run", 15, {"fight": fight(0.4, stand(12.6, 2.5, skin=7), mine(13.6, 2.5), stand(14.6, 2.5, skin=3))}),
         ("run", 5)],
    ]},
    # A chandelier over a pair: the lamp crushes both.
    16: {"background": 4, "shot": 1.05, "gun": SMG, "segments": [
        [("run", 6), ("run", 14, {"fight": fight(0.5, chandelier(12.3, 2.4), stand(11.6, skin=2), stand(13, skin=0))}),
         ("run", 3)],
        [("slide", 7), ("run", 12, {"fight": fight(0.5, slide(11.5, skin=6))}), ("run", 4)],
        [("run", 14, {"fight": fight(0.5, chandelier(12.5, 2.4), stand(11.8, skin=1), stand(13.2, skin=3))}),
         ("jump", 7, 0, 50), ("run", 5)],
    ]},
    # An arrow trap on a post: its arrows fly into the gunmen behind it.
    17: {"background": 1, "shot": 1.1, "gun": STINGER, "segments": [
        [("run", 6), ("run", 14, {"fight": fight(0.5, arrows(10, 1.0), stand(12, skin=2), stand(14, skin=7))}),
         ("run", 3)],
        [("jump", 9, 2, 55, {"fight": fight(0.5, stand(9.5, 3.5, skin=0))}), ("run", 4), ("slide", 7)],
        [("run", 14, {"fight": fight(0.5, arrows(10.2, 1.0), run(12.4, skin=5), stand(14.4, skin=3))}),
         ("run", 5)],
    ]},
    # A laser mine hovering over the path: shoot it before its beams find the player.
    18: {"background": 1, "shot": 1, "gun": STINGER, "segments": [
        [("run", 6), ("run", 14, {"fight": fight(0.45, laser_mine(11, 5.5), stand(13.5, skin=2))}), ("run", 4)],
        [("move", 0, 4, 1.4), ("run", 12, {"fight": fight(0.5, stand(11.5, skin=6))}), ("run", 4)],
        [("run", 14, {"fight": fight(0.45, stand(11.5, skin=1), laser_mine(13, 5.5))}), ("run", 6)],
    ]},
    # A laser beam bouncing between mirrors down the pit under a jump: touching it kills.
    19: {"background": 3, "shot": 1.05, "gun": RIFLE, "segments": [
        [("run", 6), ("jump", 10, 0, 55, {"hazards": [PIT_LASER]}), ("run", 13, {"fight": fight(0.5, stand(11, skin=2), stand(13.5, 2.5, skin=0))}),
         ("run", 3)],
        [("run", 4), ("swing", 11, -1, {"fight": fight(0.55, hang(12, 1.5, skin=4))}), ("run", 4)],
        [("jump", 10, 0, 55), ("run", 12, {"fight": fight(0.5, stand(11, skin=7), run(13.5, skin=5))}), ("run", 4)],
    ]},
    # A drum in front of the gunmen: the heavy rounds of the one behind it send it rolling.
    20: {"background": 3, "shot": 1.05, "gun": RIFLE, "segments": [
        [("run", 6), ("run", 14, {"fight": fight(0.5, drum(10.5, 0.35, floor=(-1.5, 1.5)), stand(12.5, skin=2, bullet="heavy"),
                                                 stand(14.5, 2.5, skin=0))}), ("run", 3)],
        [("slide", 13, {"fight": fight(0.5, slide(11, skin=6), run(14, skin=5))}), ("run", 4)],
        [("run", 14, {"fight": fight(0.5, drum(10.5, 0.35, floor=(-1.5, 1.5)), stand(13, skin=1, bullet="heavy"))}), ("run", 5)],
    ]},
    # Blasts that reach the player: mines on his own path, shot while he is still clear of them.
    21: {"background": 2, "shot": 1.05, "gun": RANGER, "segments": [
        [("run", 6), ("run", 16, {"fight": fight(0.35, mine(13.5), stand(15.5, skin=2))}), ("run", 3)],
        [("jump", 10, 0, 45, {"fight": fight(0.5, jump(10.5, 3, skin=1))}), ("run", 4)],
        [("run", 16, {"fight": fight(0.35, mine(13.5), stand(15, 2.5, skin=3))}), ("run", 5)],
    ]},
    # The mixes: barrel and hostage, balloon and mine.
    22: {"background": 2, "shot": 1.45, "gun": RANGER, "segments": [
        [("run", 6), ("run", 14, {"fight": fight(0.5, stand(10.5, 2.5, skin=2), hostage(11.5), stand(14.4, 2.5, skin=0),
                                                 barrel(15.3, 2.5))}), ("run", 3)],
        [("jump", 9, 2, 55, {"fight": fight(0.5, hang(10.5, 3.5, balloon=True, skin=4))}), ("run", 4), ("slide", 7)],
        [("run", 15, {"fight": fight(0.4, stand(12.6, skin=1), mine(13.6), run(14.6, skin=5))}), ("run", 5)],
    ]},
    23: {"background": 4, "shot": 1.05, "gun": RANGER, "segments": [
        [("run", 6), ("run", 14, {"fight": fight(0.5, chandelier(12.3, 2.4), stand(11.6, skin=2), stand(13, skin=7))}),
         ("run", 3)],
        [("run", 14, {"fight": fight(0.45, laser_mine(11, 5.5), stand(13.5, 2.5, skin=0))}), ("run", 4)],
        [("run", 14, {"fight": fight(0.5, arrows(10, 1.0), stand(12, skin=3), stand(14, skin=6))}), ("run", 4)],
        [("run", 13, {"fight": fight(0.5, gun(9.5, 2.2, gun_id=6), stand(12.5, skin=1))}), ("run", 4)],
    ]},
    24: {"background": 4, "shot": 1.15, "gun": RANGER, "segments": [
        [("run", 6), ("run", 14, {"fight": fight(0.4, barrel(13.4), stand(12.4, skin=2), stand(14.4, skin=0))}),
         ("run", 3)],
        [("slide", 6), ("run", 13, {"fight": fight(0.5, stand(10.5, 2.5, skin=6), hostage(12.8), stand(14, 2.5, skin=3))}),
         ("run", 3)],
        [("run", 16, {"fight": fight(0.35, mine(13.5), stand(15.5, skin=5))}), ("jump", 9, 2, 55,
                                                                            {"fight": fight(0.5, hang(10.5, 3.5, balloon=True, skin=4))}),
         ("run", 4)],
        [("run", 14, {"fight": fight(0.5, drum(10.5, 0.35, floor=(-1.5, 1.5)), stand(12.5, skin=7, bullet="heavy"), stand(14.5, 2.5, skin=1))}),
         ("run", 4)],
    ]},
    # The boss, with a barrel beside him: shot at from the run-in, from a lift, from the jump over
    # him and, turned round, from the run away; each hit staggers him for two seconds. Before him
    # two trios (ground, ledge, a runner) of level 9's crowd in one slow motion each, the second
    # firing 0.2 s later (with both at 1.2 s a casual player won the level on the first try in
    # 33 of 40 seeds, with the second at 1.4 s in 37): the boss level is a peak of the ramp
    # (docs/difficulty.md) but not a cliff, the boss himself firing every 1.1-1.7 s.
    25: {"background": 1, "shot": 1.05, "gun": RANGER, "segments": [
        [("run", 6), ("run", 14, {"fight": trio(2, 0)}), ("run", 3)],
        [("run", 4), ("run", 14, {"fight": trio(7, 1, shot=1.4)}), ("run", 3)],
        [("run", 10, {"fight": fight(0.7, boss(14, 0, health=13, interval=(1.1, 1.7), prop="ledge"))}),
         ("move", 0, 3, 2.0, {"fight": fight(0.5, barrel(5, 0), AGAIN_BOSS)}),
         ("jump", 14, -3, 60, {"fight": fight(0.3, AGAIN_BOSS)}),
         ("run", 14, {"flip": True, "fight": fight(0.3, AGAIN_BOSS)}),
         ("run", 14)],
    ]},
}
