#!/usr/bin/env python3
"""The level generator on small fixtures: the fairness check refuses an encounter the player
cannot win, the similarity check refuses a level too alike to an earlier one, and the composer
draws the same level from the same seed, longer levels at a higher difficulty target and two
different hazards in every level that is not a rest level."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels as M  # noqa: E402
import motifs  # noqa: E402
from levels_11_25 import arrows, barrel, hostage  # noqa: E402
from levels_1_10 import fight, stand  # noqa: E402


def one_segment(*actions, shot=1.2):
    return {"background": 1, "shot": shot, "gun": 1, "segments": [list(actions)]}


def fairness(desc):
    _, _, _, motions = M.build_level(90, "fixture", desc)
    bullet = M.load_json(M.ENEMY_BULLET)["root"]["components"][0]["fields"]["speed"]
    player_bullet = M.load_json(M.PLAYER_BULLET)["root"]["components"][0]["fields"]["speed"]
    return M.check_fairness(90, M.simulate(motions), bullet, player_bullet)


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
        ]
        for what, desc, refused in cases:
            with self.subTest(what):
                if refused is None:
                    self.assertTrue(fairness(desc))
                else:
                    with self.assertRaises(M.LevelError) as e:
                        fairness(desc)
                    self.assertIn(refused, str(e.exception))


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


if __name__ == "__main__":
    unittest.main()
