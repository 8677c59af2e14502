#!/usr/bin/env python3
"""Writes the templates of the rate and update prompts under resources/UI/:

  RatePanel.json          the rate prompt: stars, the pulsing RATE button, MAYBE LATER (shown
                          2 s after the panel opens)
  ForceUpdatePanel.json   the forced update prompt: UPDATE and QUIT GAME, no way to close it
  LegacyUpdatePanel.json  the optional update prompt: UPDATE and NO THANKS

Each is a dimmed backdrop that takes every press, with a board in the middle in the look of
the pause dialog. Canvas units of the 1080 x 1920 reference, y up. Run from anywhere:
    python3 tools/ui/make_prompt_panels.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_browser_templates import (INK, KEY, KEY_EDGE, SOFT, WHITE, YELLOW, YELLOW_TOP, at, comp, fill,  # noqa: E402
                                    image, label, node, rect, ref, top_strip)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "resources", "UI")

BOARD, BOARD_EDGE = "#2A3150", "#4A5378"
BOARD_W = 860
BUTTON_H = 150


def open_animation():
    return comp("UiAnimator", playOnEnable="Open",
                clips=[{"name": "Open", "ease": "OutBack", "scale": [[0, 0.8], [0.25, 1]], "alpha": [[0, 0], [0.12, 1]]}])


def main_button(name, caption, id, y):
    """The yellow call to action, its centre `y` units above the board's bottom."""
    return node(name, [at((0.5, 0), (0, y), (560, BUTTON_H), (0.5, 0.5)),
                       image(YELLOW, "RoundedRect", 75, True, 5, "#C88A12", gradient=YELLOW_TOP),
                       comp("Button", id=id), comp("PlayAudioClick")],
                [label("Label", caption, 60, color=INK)])


def second_button(name, caption, id, y, active=True):
    return node(name, [at((0.5, 0), (0, y), (460, 130), (0.5, 0.5)),
                       image(KEY, "RoundedRect", 40, True, 5, KEY_EDGE), comp("Button", id=id), comp("PlayAudioClick")],
                [label("Label", caption, 44, color=SOFT)], active=active)


def board(height, title, message, children, icon):
    return node("Board", [at((0.5, 0.5), (0, 0), (BOARD_W, height), (0.5, 0.5)),
                          image(BOARD, "RoundedRect", 36, True, 6, BOARD_EDGE), open_animation()], [
        node("TitleBar", [top_strip(0, 150), image(YELLOW, "RoundedRect", 36, gradient=YELLOW_TOP)],
             [label("Title", title, 64, color=INK)]),
        icon,
        label("Message", message, 44, top_strip(370, 210, 60), color=WHITE, bold=False, wrap=True, lineSpacing=1.2),
        *children,
    ])


def stars():
    row = [label("Star%d" % (i + 1), "\u2605", 120, at((0.5, 0.5), ((i - 2) * 130, 0), (130, 130), (0.5, 0.5)),
                 color=YELLOW_TOP, outlineWidth=4, outlineColor="#C88A12") for i in range(5)]
    return node("Stars", [top_strip(190, 160)], row)


def badge(glyph):
    """A round badge under the title with a glyph (the update prompts' arrow)."""
    return node("Badge", [top_strip(180, 180)], [
        node("Disc", [at((0.5, 0.5), (0, 0), (170, 170), (0.5, 0.5)), image(INK, "Ellipse", outline=6,
                                                                               outline_color=YELLOW_TOP)],
             [label("Glyph", glyph, 100, color=YELLOW_TOP)]),
    ])


def panel(name, fields, content):
    root = node(name, [fill(), comp(name, **fields)], [
        node("Backdrop", [fill(), image("#000000B3", raycast=True)]),
        content,
    ], active=False)
    return {"format": 1, "root": root}


def rate_panel():
    content = board(1000, "ENJOYING IT?", "Tap RATE and tell other players what you think of Slowshot.", [
        main_button("Rate", "RATE", "rateButton", 290),
        second_button("MaybeLater", "MAYBE LATER", "maybeLaterButton", 100, active=False),
    ], stars())
    return panel("RatePanel", {"buttonRate": ref("rateButton"), "buttonMaybeLate": ref("maybeLaterButton")}, content)


def force_update_panel():
    content = board(1000, "UPDATE NEEDED", "This version of Slowshot is no longer supported. Update to keep playing.", [
        main_button("Update", "UPDATE", "updateButton", 290),
        second_button("Quit", "QUIT GAME", "quitButton", 100),
    ], badge("\u2191"))
    return panel("ForceUpdatePanel", {"update": ref("updateButton"), "quit": ref("quitButton")}, content)


def legacy_update_panel():
    content = board(1000, "NEW VERSION", "A new version of Slowshot is out, with fixes and improvements.", [
        main_button("Update", "UPDATE", "updateButton", 290),
        second_button("NoThanks", "NO THANKS", "noThanksButton", 100),
    ], badge("\u2191"))
    return panel("LegacyUpdatePanel", {"update": ref("updateButton"), "noThank": ref("noThanksButton")}, content)


def write(name, doc):
    with open(os.path.join(OUT, name), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    write("RatePanel.json", rate_panel())
    write("ForceUpdatePanel.json", force_update_panel())
    write("LegacyUpdatePanel.json", legacy_update_panel())


if __name__ == "__main__":
    main()
