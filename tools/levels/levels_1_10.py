"""Levels 1 to 10: the first enemies, one background band per two levels, a gentle ramp.

Read by make_levels.py, which lays the levels out, places the enemies, and checks that every
encounter can be won before the enemies' first shots land.

A level:
    background  the background drawn behind it (1 city, 2 desert, 3 warehouse, 4 harbour)
    shot        seconds of game time from an enemy noticing the player to his first shot
    gun         the enemies' gun (a row of Config/DataGun), unless an enemy names his own
    segments    checkpoint segments in playing order, each a list of actions laid end to end
    tutorial    optional: the segment whose first encounter gets the tutorial stop (time stands
                still until a tap, while that encounter's first soldier lives and the magazine
                is full)

An action is a tuple, optionally ended by a dict of options:
    ("run", dx)   ("slide", dx)   ("jump", dx, dy[, angle])   ("swing", dx, dy[, state])
    ("move", dx, dy[, seconds])
    options: "flip" (the player faces left), "reload" (reload when it ends; on by default for an
    action with an encounter), "fight" / "fights" (one encounter / a list of them)

An encounter, on the action whose timeline it sits on:
    at       the timeline position (0..1) of the slow motion's centre
    enemies  the enemies it is for; their slow-motion entry lists them, and the aim window sweeps
             across them in this order
    sweep    optional: the aim points, relative to the action's start (default: down across a
             lone enemy, or through every enemy's body in turn)
    shot     optional: this encounter's own first-shot delay

An enemy: (pose, dx, dy[, options]) with his feet at (dx, dy) from the action's start.
    poses: stand, run, jump, slide, hang, hang2 (hanging from a bar at his hands)
    options: "gun", "skin" (0-7), "prop" ("ledge", "bar" or "none"; by default a bar for the
    hanging poses and a ledge under anyone standing above the action's ground)
"""

PISTOL, COMPACT, REVOLVER = 1, 2, 3
SMG, STINGER = 6, 7
RIFLE, RANGER = 12, 13


def fight(at, *enemies, **extra):
    return dict({"at": at, "enemies": list(enemies)}, **extra)


def stand(dx, dy=0, **o):
    return ("stand", dx, dy, o)


def run(dx, dy=0, **o):
    return ("run", dx, dy, o)


def jump(dx, dy=0, **o):
    return ("jump", dx, dy, o)


def slide(dx, dy=0, **o):
    return ("slide", dx, dy, o)


def hang(dx, dy, **o):
    return ("hang", dx, dy, o)


def hang2(dx, dy, **o):
    return ("hang2", dx, dy, o)


LEVELS = {
    # Three lone gunmen on open ground, long first-shot delay; the first one with the tutorial stop.
    1: {"background": 1, "shot": 1.2, "gun": PISTOL, "tutorial": 0, "segments": [
        [("run", 8), ("run", 12, {"fight": fight(0.5, stand(11.5))}), ("jump", 7, 0, 50), ("run", 5)],
        [("slide", 7), ("run", 4), ("run", 12, {"fight": fight(0.5, stand(12, skin=1))}), ("run", 4)],
        [("run", 4), ("swing", 10, -1.5), ("run", 12, {"fight": fight(0.5, stand(11.5, skin=2))}), ("run", 5)],
    ]},
    # A pair, and the first enemy seen from the air.
    2: {"background": 1, "shot": 1.1, "gun": PISTOL, "segments": [
        [("run", 6), ("slide", 6), ("run", 12, {"fight": fight(0.5, stand(11, skin=1))}), ("run", 3)],
        [("jump", 9, -1, 45, {"fight": fight(0.5, stand(10, -1, skin=3))}), ("run", 5), ("move", 0, 4, 1.4),
         ("run", 5)],
        [("run", 14, {"fight": fight(0.5, stand(10.5, skin=0), run(13, skin=5))}), ("jump", 6, 0, 55),
         ("swing", 9, -1), ("run", 6)],
        [("slide", 8), ("run", 6)],
    ]},
    # Desert: a slider, a gunman on a ledge, a hanging one.
    3: {"background": 2, "shot": 1.0, "gun": COMPACT, "segments": [
        [("run", 7), ("slide", 12, {"fight": fight(0.5, slide(12, skin=6))}), ("run", 4)],
        [("run", 5), ("move", 8, 0, 1.8), ("run", 12, {"fight": fight(0.5, stand(11, 2.5, skin=3))}), ("run", 3)],
        [("jump", 9, 2, 55, {"fight": fight(0.5, hang(10, 2.5, skin=4))}), ("run", 6)],
    ]},
    # Pairs on different heights; a soldier frozen in his leap.
    4: {"background": 2, "shot": 1.1, "gun": COMPACT, "segments": [
        [("run", 6), ("slide", 7), ("run", 13, {"fight": fight(0.5, stand(10.5, skin=6), stand(13.5, 2.5, skin=2))})],
        [("jump", 9, 2, 55, {"fight": fight(0.5, jump(10, 3.5, skin=1))}), ("run", 4), ("swing", 10, -2, "Hangging2"),
         ("run", 4)],
        [("move", 0, 5, 1.6), ("run", 13, {"fight": fight(0.5, slide(11, skin=3), run(14, skin=5))})],
        [("run", 4), ("slide", 6), ("run", 4)],
        [("jump", 6, 0, 50), ("run", 7)],
    ]},
    # Warehouse: hanging from the beams, a lift ride under fire.
    5: {"background": 3, "shot": 1.15, "gun": REVOLVER, "segments": [
        [("run", 7), ("run", 13, {"fight": fight(0.5, hang2(11, 2.5, skin=4), stand(14, skin=0))}), ("run", 3)],
        [("swing", 11, -1, {"fight": fight(0.55, stand(12, -1, skin=7))}), ("run", 4), ("slide", 7)],
        [("move", 9, 0, 2.0, {"fight": fight(0.5, stand(12, 0, skin=1), run(14, 2, skin=5))}), ("run", 3),
         ("jump", 8, -1, 45)],
        [("run", 5), ("slide", 12, {"fight": fight(0.5, slide(12.5, skin=6))}), ("run", 6)],
    ]},
    6: {"background": 3, "shot": 1.25, "gun": SMG, "segments": [
        [("run", 6), ("run", 14, {"fight": fight(0.5, stand(10.5, skin=2), stand(13, 2.5, skin=0), stand(15.5, skin=7))}),
         ("run", 3)],
        [("jump", 10, 0, 45, {"fight": fight(0.5, jump(10.5, 3, skin=1))}), ("run", 4), ("swing", 11, -1),
         ("run", 4)],
        [("slide", 6), ("run", 13, {"fight": fight(0.5, hang(11, 2.5, skin=4), hang2(14, 2.5, skin=3))}), ("run", 4)],
        [("move", 0, 5, 1.6), ("run", 12, {"fight": fight(0.5, slide(11.5, skin=6))}), ("jump", 6, -5, 40)],
    ]},
    # Harbour at night.
    7: {"background": 4, "shot": 1.2, "gun": SMG, "segments": [
        [("run", 6), ("slide", 13, {"fight": fight(0.5, slide(11.5, skin=6), run(14.5, 1.5, skin=5))}), ("run", 4)],
        [("jump", 9, 2, 55, {"fight": fight(0.5, stand(9.5, 3.5, skin=2))}), ("run", 4),
         ("swing", 12, -1, {"fight": fight(0.55, hang(13, 1.5, skin=4))}), ("run", 4)],
        [("run", 4), ("move", 10, 0, 2.2, {"fight": fight(0.5, stand(11, 0, skin=0), stand(14, 3, skin=7))}),
         ("run", 4)],
        [("run", 12, {"fight": fight(0.5, jump(11, 2.5, skin=1), stand(14, skin=3))}), ("slide", 6), ("run", 4)],
    ]},
    8: {"background": 4, "shot": 1.2, "gun": STINGER, "segments": [
        [("run", 5), ("run", 14, {"fight": fight(0.5, stand(10, skin=2), run(12.5, skin=5), stand(15, 2.5, skin=0))}),
         ("run", 3)],
        [("jump", 10, 0, 45, {"fight": fight(0.5, hang2(10.5, 2.5, skin=4))}), ("run", 4), ("slide", 7),
         ("run", 12, {"fight": fight(0.5, slide(11, skin=6), stand(13.5, skin=3))})],
        [("move", 0, 5, 1.6), ("swing", 12, -1, "Hangging2", {"fight": fight(0.55, stand(12.5, -1, skin=7))}),
         ("run", 4)],
        [("run", 13, {"fight": fight(0.5, jump(11, 3, skin=1), hang(14, 2.5, skin=4))}), ("jump", 7, -4, 40),
         ("run", 6)],
    ]},
    # City again, a harder crowd. The sweeps hold on each soldier (the default one crosses a
    # body in 0.15-0.3 real seconds, under a casual player's reaction); the first of a sweep is
    # held longest, being met as the slow motion sets in, still near full speed.
    9: {"background": 1, "shot": 1.2, "gun": RIFLE, "segments": [
        [("run", 6), ("slide", 13, {"fight": fight(0.5, slide(10.5, skin=6), stand(13.5, skin=2))}), ("run", 3)],
        [("run", 14, {"fight": fight(0.5, stand(10, skin=0), stand(12.5, 2.5, skin=7), run(15, skin=5),
                                     sweep=[(10, 2.2), (10, 0.85), (10, 0.85), (12.5, 3.35), (12.5, 3.35), (15, 0.9),
                                            (15, 0.9), (15, 0.4)])}),
         ("jump", 9, 2, 55, {"fight": fight(0.5, hang(10, 3, skin=4))}), ("run", 4)],
        [("swing", 12, -1, {"fight": fight(0.55, stand(12.5, -1, skin=3))}), ("run", 4),
         ("move", 10, 0, 2.2, {"fight": fight(0.5, jump(11, 2.5, skin=1), stand(14, 0, skin=2),
                                              sweep=[(11, 5.0), (11, 3.47), (11, 3.47), (11, 3.47), (14, 0.85),
                                                     (14, 0.85), (14, 0.85)])}), ("run", 3)],
        [("run", 12, {"fight": fight(0.5, hang2(11, 2.5, skin=4), slide(13.5, skin=6),
                                     sweep=[(11, 5.2), (11, 3.92), (11, 3.92), (11, 3.92), (13.6, 0.41), (13.6, 0.41),
                                            (13.6, 0.41)])}), ("run", 5)],
    ]},
    # Groups on both sides: the jump over the crane turns round to the gunmen left behind. The two
    # crowds of three (ground, raised, ground) are swept with a hold on each soldier, 0.57-0.8 real
    # seconds, over a beginner's reaction of 0.4 s (docs/autoplay.md). Swept past in 0.38-0.58 s,
    # the second crowd with a raised soldier at each end (the sight crossing nothing between
    # them), they were where a beginner died, the second one's survivors shooting him on into the
    # last segment. The pairs keep the plain sweep (0.48-0.58 s), so a beginner still feels the
    # level at the end of the band.
    10: {"background": 1, "shot": 1.25, "gun": RANGER, "segments": [
        [("run", 6), ("run", 14, {"fight": fight(0.5, stand(10, skin=2), stand(12.5, 2.5, skin=0), stand(15, skin=7),
                                                 sweep=[(10, 2.2), (10, 0.85), (10, 0.85), (12.5, 3.35), (12.5, 3.35),
                                                        (15, 0.85), (15, 0.85), (15, 0.4)])}),
         ("run", 3)],
        [("slide", 13, {"fight": fight(0.5, slide(11, skin=6), run(14, skin=5))}),
         ("jump", 10, 0, 45, {"flip": True, "fight": fight(0.5, stand(-2, 0, skin=3), stand(-5, 2.5, skin=1))}),
         ("run", 4)],
        [("run", 4), ("swing", 12, -1, {"fight": fight(0.55, hang(13, 1.5, skin=4))}),
         ("run", 13, {"fight": fight(0.5, stand(10.5, skin=0), jump(13, 2.5, skin=1), stand(15.5, skin=2),
                                     sweep=[(10.5, 2.2), (10.5, 0.85), (10.5, 0.85), (13, 3.47), (13, 3.47), (13, 3.47),
                                            (15.5, 0.85), (15.5, 0.85), (15.5, 0.85), (15.5, 0.4)])})],
        [("move", 10, 0, 2.2, {"fight": fight(0.5, stand(11, 0, skin=7), hang2(14, 2.5, skin=4))}),
         ("run", 3),
         ("jump", 10, 0, 45, {"flip": True, "fight": fight(0.5, slide(-2.5, 0, skin=6), stand(-5, 2.5, skin=3))}),
         ("run", 6)],
    ]},
}
