"""Levels 26 to 100: drawn from the encounter motifs (motifs.py) with a seed per level and a
difficulty target rising from 0 at level 26 to 1 at level 100; level 50 is the second boss level,
written by hand.

Level n is drawn with the seeds SEED_BASE + n + 1000 k (k below CANDIDATES) and keeps the draw
whose risk for a casual player (motifs.risk) is nearest to the ramp's aim (aimed_risk), leaving out
a draw with a hostage right after arrows or a drum (motifs.flies_into_hostage: their projectiles
fly on into the next segment; the autoplay bot lost levels 48 and 84 of the earlier draws to that).
and a draw too alike to a level before it (make_levels.similarity, which make_levels.py checks
again). The output is reproducible.

Settings come in runs of five levels; the two levels after each boss are rest levels (three
segments of light motifs, no hazards).
"""
import math

from levels_11_25 import AGAIN_BOSS, barrel, boss, chandelier, trio
from levels_11_25 import LEVELS as EARLY_11_25
from levels_1_10 import RANGER, fight, stand
from levels_1_10 import LEVELS as EARLY_1_10
from make_levels import SIMILAR_MAX, similarity
from motifs import RISK_SCALE, compose, flies_into_hostage, risk

SEED_BASE = 2600
FIRST, LAST = 26, 100
REST = {26, 27, 51, 52}
# The setting of each run of five levels from 26 on (1 city, 2 desert, 3 warehouse, 4 harbour,
# 5 snowfield, 6 jungle ruins).
SETTINGS = (5, 2, 6, 3, 1, 4, 5, 6, 2, 3, 4, 1, 6, 5, 2)


def target(n):
    return (n - FIRST) / (LAST - FIRST)


def setting(n):
    return SETTINGS[(n - FIRST) // 5]


# The second boss, in the jungle ruins, after three segments of gunmen (two trios of the boss
# levels, levels_11_25.trio, around a pair under a chandelier: the boss level is a peak of the
# ramp): he stands on a far ledge and is fought from a slide under his fire, from a lift,
# from the jump over him and, turned round, from the run away; he has the first boss's 13 hit
# points (more outlast what the fight's windows let the first gun put into him) and shoots every
# 0.9-1.4 s instead of 1.0-1.6 s. With a third trio before him and shots every 0.8-1.3 s the casual
# player won him on the first try in 60-75 % of 20 seeds against about 96 % around him: a cliff,
# not a peak (docs/difficulty.md).
BOSS_50 = {"background": 6, "shot": 1.05, "gun": RANGER, "segments": [
    [("run", 6), ("run", 14, {"fight": trio(2, 0)}), ("run", 3)],
    [("run", 6), ("run", 14, {"fight": fight(0.5, chandelier(12.3, 2.4), stand(11.6, skin=3), stand(13, skin=7))}),
     ("run", 3)],
    [("slide", 6), ("run", 14, {"fight": trio(3, 2)}), ("run", 3)],
    [("slide", 13, {"fight": fight(0.6, boss(16, 0, health=13, interval=(0.9, 1.4), prop="ledge"))}),
     ("move", 0, 3, 2.0, {"fight": fight(0.5, barrel(5, 0), AGAIN_BOSS)}),
     ("jump", 14, -3, 60, {"fight": fight(0.3, AGAIN_BOSS)}),
     ("run", 14, {"flip": True, "fight": fight(0.3, AGAIN_BOSS)}),
     ("run", 14)],
]}


# The casual player's first-try rate the ramp aims at: 90 % at level 26 down to 50 % at level 100
# (the measured rates come out some 5-10 points above the aim; docs/difficulty.md). Each level is
# drawn CANDIDATES times (seeds SEED_BASE + n + 1000 k) and the draw whose risk (motifs.risk) comes
# nearest to the aim is kept, so the ramp falls evenly rather than with the luck of one draw. The
# levels before the boss of level 50 sit on the ramp: aimed 10 points easier, with the rest levels
# after him, they made his peak a cliff (the boss is measured against the two levels on each side).
RATE_FIRST, RATE_LAST = 0.9, 0.5
# Levels whose draw the casual player lost far more often than its motifs' risk says (cliffs of
# 27-35 points under their neighbours over 20 seeds: level 29 at 70 %, 91 at 45 %, 97 at 30 %;
# after the mines came back, 53 at 55 %, 78 at 35 % and 98 at 30 %, all three with a hostage,
# a balloon and a laser mine; then 45 at 60 % against 86 % around it, 56 at 55-65 % in two
# runs against 79-83 %, 88 at 40 % against 73 %, 90 at 35 % against 66 % and 99 at 35 % against
# 67 %; after level 10 was made fairer for a beginner, which changes the profile every later
# level starts with, 54 at 60 % against 93 % and 74 at 40 % against 74 %, and then 86 at 45 %
# against 71 %, 10 points only: the draw 15 points easier left levels 90-100 at 71 %, above the
# 50-70 % they aim at): aimed easier, so another draw with less risk is kept.
MEASURED_HARDER = {29: 0.1, 91: 0.15, 97: 0.15, 53: 0.15, 78: 0.15, 98: 0.15, 45: 0.1, 56: 0.1, 88: 0.15, 90: 0.15,
                   99: 0.15, 54: 0.15, 74: 0.15, 86: 0.1}
# 56 draws: the mine motifs, which cost a casual player little, thin out the riskier motifs of a
# draw, and with 24 the nearest draw of level 92 stayed 0.11 under its aim.
CANDIDATES = 56


def aimed_risk(n):
    rate = RATE_FIRST + (RATE_LAST - RATE_FIRST) * target(n) + MEASURED_HARDER.get(n, 0.0)
    return -math.log(min(rate, 0.95)) / RISK_SCALE


def level(n):
    if n == 50:
        return BOSS_50
    if n in REST:
        return compose(n, SEED_BASE + n, target(n), setting(n), rest=True)
    draws = [compose(n, SEED_BASE + n + 1000 * k, target(n), setting(n)) for k in range(CANDIDATES)]
    draws = [d for d in draws if not flies_into_hostage(d)
             and all(similarity(d, other) < SIMILAR_MAX for other in earlier.values())]
    return min(draws, key=lambda d: abs(risk(d) - aimed_risk(n)))


earlier = dict(EARLY_1_10)
earlier.update(EARLY_11_25)
LEVELS = {}
for n in range(FIRST, LAST + 1):
    LEVELS[n] = earlier[n] = level(n)
