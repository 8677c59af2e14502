"""Levels 26 to 100: drawn from the encounter motifs (motifs.py) with a seed per level and a
difficulty target rising from 0 at level 26 to 1 at level 100; level 50 is the second boss level,
written by hand.

The seed of level n is SEED_BASE + n; make_levels.py refuses a level too alike to one before it
(see `similarity` there). REDRAWS below names the levels whose first draw was refused that way
or lost by the autoplay bot (48 and 84: a hostage hit, playing with the guns of the offers), with
the seed kept instead, so the output stays reproducible.

Settings come in runs of five levels; the two levels after each boss are rest levels (three
segments of light motifs, no hazards).
"""
from levels_11_25 import AGAIN_BOSS, barrel, boss, chandelier
from levels_1_10 import RANGER, fight, stand
from motifs import compose

SEED_BASE = 2600
FIRST, LAST = 26, 100
REST = {26, 27, 51, 52}
# The setting of each run of five levels from 26 on (1 city, 2 desert, 3 warehouse, 4 harbour,
# 5 snowfield, 6 jungle ruins).
SETTINGS = (5, 2, 6, 3, 1, 4, 5, 6, 2, 3, 4, 1, 6, 5, 2)
REDRAWS = {48: 9648, 84: 9684}


def target(n):
    return (n - FIRST) / (LAST - FIRST)


def setting(n):
    return SETTINGS[(n - FIRST) // 5]


# The second boss, in the jungle ruins, after two segments of gunmen (the second under a
# chandelier): he stands on a far ledge and is fought from a slide under his fire, from a lift,
# from the jump over him and, turned round, from the run away; he has the first boss's 13 hit
# points (more outlast what the fight's windows let the first gun put into him) and shoots every
# 0.8-1.3 s instead of 1.0-1.6 s.
BOSS_50 = {"background": 6, "shot": 1.05, "gun": RANGER, "segments": [
    [("run", 6), ("run", 14, {"fight": fight(0.5, stand(10.5, skin=2), stand(13, 2.5, skin=0))}), ("run", 3)],
    [("run", 6), ("run", 14, {"fight": fight(0.5, chandelier(12.3, 2.4), stand(11.6, skin=3), stand(13, skin=7))}),
     ("run", 3)],
    [("slide", 13, {"fight": fight(0.6, boss(16, 0, health=13, interval=(0.8, 1.3), prop="ledge"))}),
     ("move", 0, 3, 2.0, {"fight": fight(0.5, barrel(5, 0), AGAIN_BOSS)}),
     ("jump", 14, -3, 60, {"fight": fight(0.3, AGAIN_BOSS)}),
     ("run", 14, {"flip": True, "fight": fight(0.3, AGAIN_BOSS)}),
     ("run", 14)],
]}


def level(n):
    if n == 50:
        return BOSS_50
    return compose(n, REDRAWS.get(n, SEED_BASE + n), target(n), setting(n), rest=n in REST)


LEVELS = {n: level(n) for n in range(FIRST, LAST + 1)}
