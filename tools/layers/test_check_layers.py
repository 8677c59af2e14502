#!/usr/bin/env python3
"""The layer check on small trees: it must name an upward include by file and line, follow a
relative include to the folder it lands in, and pass a tree whose includes look down."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")


def make_tree(root, files):
    with open(os.path.join(root, "CMakeLists.txt"), "w") as f:
        f.write("set(SLOWSHOT_LAYERS engine core ui)\n")
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def run(root):
    p = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return p.returncode, p.stdout


class LayerCheck(unittest.TestCase):
    BASE = {
        "engine/Scene.h": "#pragma once\n",
        "core/Game.h": '#pragma once\n#include "engine/Scene.h"\n#include <vector>\n',
        "ui/Panel.h": '#pragma once\n#include "core/Game.h"\n#include "engine/Scene.h"\n',
    }

    def check(self, extra):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, {**self.BASE, **extra})
            return run(root)

    def test_cases(self):
        cases = [
            # (what, extra files, expected exit, text the report must hold)
            ("includes that look down pass", {}, 0, "every include looks down"),
            ("an upward include is named by file and line",
             {"engine/Bad.cpp": '#include "engine/Scene.h"\n\n#include "ui/Panel.h"\n'}, 1,
             "engine/Bad.cpp:3: layer engine includes ui"),
            ("a relative include is followed to its folder",
             {"core/Sneaky.cpp": '#include "../ui/Panel.h"\n'}, 1, "core/Sneaky.cpp:1: layer core includes ui"),
            ("a folder outside the layer list is refused",
             {"extra/Thing.h": "#pragma once\n"}, 1, "extra: folder is not a layer"),
            ("an include of a missing or system header is left to the compiler",
             {"core/Other.cpp": '#include "nowhere/Missing.h"\n'}, 0, "every include looks down"),
        ]
        for what, extra, code, text in cases:
            with self.subTest(what):
                got, out = self.check(extra)
                self.assertEqual(got, code, out)
                self.assertIn(text, out)


if __name__ == "__main__":
    unittest.main()
