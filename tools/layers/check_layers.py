#!/usr/bin/env python3
"""Checks that every folder of src/ includes only its own headers and the layers below it.

The layers, from the bottom up, are read from src/CMakeLists.txt (SLOWSHOT_LAYERS), the same
list the build makes its include roots from. Each #include "..." of a file under src/ is
resolved as the compiler would (beside the file first, then from src/) and the folder it lands
in must be the file's own layer or one below it. Prints one line per offending include,
"path:line: layer X includes Y (...)", and exits 1 when there is one.

    tools/layers/check_layers.py [SRC_DIR]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
LAYERS = re.compile(r'set\(SLOWSHOT_LAYERS\s+([^)]*)\)')


def read_layers(src):
    cmake = os.path.join(src, "CMakeLists.txt")
    with open(cmake, encoding="utf-8") as f:
        m = LAYERS.search(f.read())
    if not m:
        sys.exit(f"{cmake}: no set(SLOWSHOT_LAYERS ...) line")
    return m.group(1).split()


def layer_of(src, path):
    rel = os.path.relpath(path, src)
    return rel.split(os.sep)[0] if not rel.startswith("..") else None


def resolve(src, including_file, name):
    beside = os.path.normpath(os.path.join(os.path.dirname(including_file), name))
    if os.path.isfile(beside):
        return beside
    rooted = os.path.normpath(os.path.join(src, name))
    return rooted if os.path.isfile(rooted) else None


def check(src):
    layers = read_layers(src)
    rank = {name: i for i, name in enumerate(layers)}
    faults = []
    shown = lambda p: os.path.relpath(p, os.path.dirname(src))  # src/engine/core/Log.cpp
    for folder in sorted(os.listdir(src)):
        top = os.path.join(src, folder)
        if not os.path.isdir(top):
            continue
        if folder not in rank:
            faults.append(f"{shown(top)}: folder is not a layer of SLOWSHOT_LAYERS in src/CMakeLists.txt")
            continue
        for dirpath, _, files in os.walk(top):
            for file in sorted(files):
                if not file.endswith((".h", ".hpp", ".cpp")):
                    continue
                path = os.path.join(dirpath, file)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = resolve(src, path, m.group(1))
                        if target is None:
                            continue  # not a project header (the compiler reports a missing one)
                        to = layer_of(src, target)
                        if to is None or to not in rank:
                            faults.append(f"{shown(path)}:{number}: includes \"{m.group(1)}\" from outside the layers")
                        elif rank[to] > rank[folder]:
                            faults.append(f"{shown(path)}:{number}: layer {folder} includes {to} "
                                          f"(\"{m.group(1)}\"), a layer above it; {folder} may include "
                                          f"{', '.join(layers[:rank[folder] + 1])}")
    return faults


def main():
    src = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src"))
    faults = check(src)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer order", file=sys.stderr)
        return 1
    print("layers: every include looks down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
