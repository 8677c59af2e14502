#!/usr/bin/env python3
"""The level generator on small fixtures: the fairness check refuses an encounter the player
cannot win, the similarity check refuses a level too alike to an earlier one, and the composer
draws the same level from the same seed, longer levels at a higher difficulty target and two
different hazards in every level that is not a rest level; in the first levels the line of fire
rests on each soldier long enough for a casual player's reaction."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels as M  # noqa: E402
import motifs  # noqa: E402
from levels_11_25 import arrows, barrel, hostage, mine  # noqa: E402
from levels_1_10 import fight, stand  # noqa: E402


def one_segment(*actions, shot=1.2):
    return {"background": 1, "shot": shot, "gun": 1, "segments": [list(actions)]}


def fairness(desc, level=90):
    _, _, _, motions = M.build_level(level, "fixture", desc)
    bullet = M.load_json(M.ENEMY_BULLET)["root"]["components"][0]["fields"]["speed"]
    player_bullet = M.load_json(M.PLAYER_BULLET)["root"]["components"][0]["fields"]["speed"]
    return M.check_fairness(level, M.simulate(motions), bullet, player_bullet)


def hostage_between_ledges(sweep):
    """Level 14's first fight: two gunmen on ledges, a hostage below between them."""
    return one_segment(("run", 6), ("run", 13, {"fight": fight(0.5, stand(10.5, 2.5), hostage(12.8), stand(14, 2.5),
                                                               sweep=sweep)}), ("run", 3), shot=1.05)


# The sweep level 14 shipped with: the first gunman is crossed as the slow motion sets in, near full
# speed, for 0.15 real seconds; and the one it ships with now, three steps of seven on each gunman.
QUICK_SWEEP = [(10.5, 4.6), (10.5, 3.35), (10.5, 3.35), (12.8, 0.9), (12.8, 0.9), (14, 3.35), (14, 3.35), (14, 2.2)]
HELD_SWEEP = [(10.5, 4.6), (10.5, 3.35), (10.5, 3.35), (10.5, 3.35), (12.8, 0.9), (14, 3.35), (14, 3.35), (14, 3.35)]


class Fairness(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (what, level, refused with a message containing)
            ("a lone gunman with time to answer", one_segment(("run", 8), ("run", 12, {
                "fight": fight(0.5, stand(11.5))}), ("run", 5)), None),
            ("a gunman who fires before the sight reaches him",
             one_segment(("run", 8), ("run", 12, {"fight": fight(0.5, stand(11.5))}), ("run", 5), shot=0.1),
             "before"),
            ("a barrel set off with the player inside its blast", one_segment(("run", 6), ("run", 14, {
                "fight": fight(0.3, barrel(4.5), stand(12.4))}), ("run", 3)), "inside its blast"),
            ("an arrow trap facing the player", one_segment(("run", 6), ("run", 14, {
                "fight": fight(0.5, arrows(10, 1.0, facing_left=True), stand(12))}), ("run", 3)), "towards the player"),
            ("a hostage between a gunman and the player", one_segment(("run", 6), ("run", 14, {
                "fight": fight(0.5, hostage(10.5, 0), stand(13))}), ("run", 3)), "hostage"),
            # The mine between a pair on the player's path (level 15's first fight), in a late level: swept
            # first, the sight crosses it as the slow motion sets in, near full speed, in 0.22 real
            # seconds, under a casual reaction, and he walks onto it; swept second, it rests 0.58 s.
            ("a mine on the path swept as the slow motion sets in", one_segment(("run", 6), ("run", 15, {
                "fight": fight(0.4, mine(13.6), stand(12.6), stand(14.6))}), ("run", 3), shot=1.15),
             "real seconds at most before it notices the player"),
            ("the same mine swept between the pair", one_segment(("run", 6), ("run", 15, {
                "fight": fight(0.4, stand(12.6), mine(13.6), stand(14.6))}), ("run", 3), shot=1.15), None),
        ]
        for what, desc, refused in cases:
            with self.subTest(what):
                if refused is None:
                    self.assertTrue(fairness(desc))
                else:
                    with self.assertRaises(M.LevelError) as e:
                        fairness(desc)
                    self.assertIn(refused, str(e.exception))


class CasualRest(unittest.TestCase):
    """In the first levels the line of fire rests on each soldier long enough for a casual player's
    reaction; later levels may be quicker."""

    def test_cases(self):
        cases = [
            # (what, level number, sweep, refused)
            ("a gunman crossed in 0.15 real seconds, in an early level", 14, QUICK_SWEEP, True),
            ("the same sweep in a late level", 90, QUICK_SWEEP, False),
            ("a hold on each gunman, in an early level", 14, HELD_SWEEP, False),
        ]
        for what, n, sweep, refused in cases:
            with self.subTest(what):
                if refused:
                    with self.assertRaises(M.LevelError) as e:
                        fairness(hostage_between_ledges(sweep), n)
                    self.assertIn("casual player's reaction", str(e.exception))
                else:
                    self.assertTrue(fairness(hostage_between_ledges(sweep), n))

    def test_rests_are_real_seconds(self):
        # One lone gunman and a still sight on him: the rest is the whole slow motion after the arms
        # are up, counted in real seconds (longer than its 0.8 game seconds, the game being slowed).
        desc = one_segment(("run", 8), ("run", 12, {"fight": fight(0.5, stand(11.5), sweep=[(11.5, 0.85), (11.5, 0.85)])}),
                           ("run", 5))
        _, _, _, motions = M.build_level(5, "fixture", desc)
        frames = M.simulate(motions)
        m = next(m for m in motions if m.fights)
        rests = M.line_rests(frames, m, m.fights[0], m.fights[0]["enemies"][0])
        self.assertEqual(len(rests), 1)
        self.assertGreater(rests[0], M.SLOW_SPAN)


def level(*encounters):
    """A fixture level: one segment of runs, each with the encounter of the given poses."""
    return {"background": 1, "segments": [[("run", 14, {"fight": fight(0.5, *[(p, 10 + i, 0, {})
                                                                            for i, p in enumerate(e)])})
                                           for e in encounters]]}


class Similarity(unittest.TestCase):
    A = level(("stand",), ("stand", "barrel"), ("hang",), ("slide", "run"))

    def test_measure(self):
        cases = [
            ("the same encounters in the same order", self.A, 1.0),
            ("nothing shared", level(("jump",), ("mine", "stand", "stand")), 0.0),
            # all 4 tokens shared; of the consecutive pairs (3 each) 2 shared, 4 in all: 6 / 8
            ("the same encounters in another order", level(("hang",), ("slide", "run"), ("stand",),
                                                           ("stand", "barrel")), 6 / 8),
            ("poses compared as a set, skins and places ignored", level(("stand",), ("barrel", "stand"), ("hang",),
                                                                        ("run", "slide")), 1.0),
        ]
        for what, other, expected in cases:
            with self.subTest(what):
                self.assertAlmostEqual(M.similarity(self.A, other), expected)
                self.assertAlmostEqual(M.similarity(other, self.A), expected)

    def test_refuses_a_level_too_alike_to_an_earlier_one(self):
        near = level(("stand",), ("stand", "barrel"), ("hang",), ("jump",))
        with self.assertRaises(M.LevelError) as e:
            M.check_distinct({1: ("fixture", self.A), 2: ("fixture", level(("mine",))), 3: ("fixture", near)})
        self.assertIn("level 3 is too alike to level 1", str(e.exception))
        M.check_distinct({1: ("fixture", self.A), 2: ("fixture", level(("mine",), ("jump",)))})


class Composer(unittest.TestCase):
    def test_same_seed_same_level(self):
        self.assertEqual(motifs.compose(40, 7, 0.3, 2), motifs.compose(40, 7, 0.3, 2))
        self.assertNotEqual(motifs.compose(40, 7, 0.3, 2)["motifs"], motifs.compose(40, 8, 0.3, 2)["motifs"])

    def test_ramp_and_hazards(self):
        lengths = []
        for t in (0.0, 0.5, 1.0):
            for seed in range(20):
                d = motifs.compose(60, seed, t, 1)
                hz = {motifs.BY_NAME[m].hazard for m in d["motifs"]} - {None}
                self.assertGreaterEqual(len(hz), 2, (t, seed, d["motifs"]))
            lengths.append(len(motifs.compose(60, 1, t, 1)["segments"]))
        self.assertEqual(lengths, sorted(lengths))
        self.assertLess(lengths[0], lengths[-1])
        rest = motifs.compose(51, 1, 0.33, 1, rest=True)
        self.assertEqual(len(rest["segments"]), 3)
        self.assertFalse({motifs.BY_NAME[m].hazard for m in rest["motifs"]} - {None})


class ShippedDraws(unittest.TestCase):
    """Levels 26-100 as levels_26_100.py keeps them."""

    def test_no_hostage_after_what_flies_on(self):
        cases = [
            ("arrows, then a hostage", ["trio", "arrows", "hostage"], True),
            ("a drum, then a hostage", ["drum", "hostage", "leap"], True),
            ("a hostage, then arrows", ["hostage", "arrows"], False),
            ("arrows and a hostage apart", ["arrows", "trio", "hostage"], False),
        ]
        for what, names, flies in cases:
            with self.subTest(what):
                self.assertEqual(motifs.flies_into_hostage({"motifs": names}), flies)
        import levels_26_100 as L
        for n, desc in L.LEVELS.items():
            if "motifs" in desc:
                self.assertFalse(motifs.flies_into_hostage(desc), (n, desc["motifs"]))

    def test_risk_follows_the_aim(self):
        import levels_26_100 as L
        drawn = [n for n, d in L.LEVELS.items() if "motifs" in d and n not in L.REST]
        for n in drawn:
            self.assertLess(abs(motifs.risk(L.LEVELS[n]) - L.aimed_risk(n)), 0.1, n)
        first, last = drawn[:10], drawn[-10:]
        self.assertLess(sum(motifs.risk(L.LEVELS[n]) for n in first), sum(motifs.risk(L.LEVELS[n]) for n in last))


if __name__ == "__main__":
    unittest.main()
