#!/usr/bin/env python3
"""Writes the prize wheel panel, resources/UI/SpinPanel.json.

The wheel is a disc (WheelOfFuture, it turns) holding one slot visual per slot of
resources/Config/DataSpin.json (RewardSpinChild, child k of "Slots"); each slot visual covers
the whole disc and the wheel turns it to -k * 360 / n degrees when it starts, so its wedge and
its prize, drawn at twelve o'clock here, end up round the disc. The pointer is fixed at twelve
o'clock above the disc.

Canvas units of the 1080 x 1920 reference, y up. Run from anywhere:
    python3 tools/ui/make_spin_panel.py
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_browser_templates import (BACKDROP, BACKDROP_TOP, GREEN, INK, KEY, KEY_EDGE, SKELETON, WHITE,  # noqa: E402
                                    YELLOW, YELLOW_EDGE, YELLOW_TOP, at, coin, coin_counter, comp, fill,
                                    image, key_button, label, node, ref, text)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
DATA = os.path.join(ROOT, "resources", "Config", "DataSpin.json")
OUT = os.path.join(ROOT, "resources", "UI", "SpinPanel.json")

WHEEL = 860            # the disc's diameter
RIM = 940              # the rim round it
WEDGES = [("#E8913F", "#F5B35A"), ("#4A7FC8", "#6C9CDB"), ("#7B5BB0", "#9A7CCB"), ("#3BB273", "#5BCB8E")]
BULBS = 16


def rotated(n, degrees):
    n["rotation"] = [0, 0, degrees]
    return n


def wedge(k, slots):
    """The slot's slice of the disc: a radial fill of one slot's share, swept clockwise from twelve
    o'clock and turned back half a slot so that it is centred on twelve o'clock."""
    colors = WEDGES[k % len(WEDGES)]
    return rotated(node("Wedge", [fill(), image(colors[0], "Ellipse", gradient=colors[1], fillMethod="Radial",
                                                fillAmount=1.0 / slots)]), 180.0 / slots)


def coins(name, count, id):
    """A small, medium or big pile: one, two or three coins."""
    spots = {1: [(0, 0, 96)], 2: [(-26, -8, 84), (26, 8, 84)], 3: [(-34, -14, 80), (34, -14, 80), (0, 22, 84)]}[count]
    return node(name, [at((0.5, 1), (0, -215), (170, 130), (0.5, 0.5))],
                [coin("Coin%d" % i, at((0.5, 0.5), (x, y), (s, s), (0.5, 0.5)), int(s * 0.55))
                 for i, (x, y, s) in enumerate(spots)], id=id, active=False)


def slot(k, slots):
    p = "slot%d" % k
    prize_text = {"type": "Text", "id": p + "Text",
                  "fields": {"text": "+0", "fontSize": 38, "color": WHITE, "bold": True, "alignment": "MiddleCenter",
                             "wrap": False}}
    return node("Slot%d" % k, [fill(), comp("RewardSpinChild", skeleton=ref(p + "Figure"), iconRewardCoin=ref(p + "Coin"),
                                             iconRewardCoin1=ref(p + "Coin1"), iconRewardCoin2=ref(p + "Coin2"),
                                             iconGun=ref(p + "Gun"), text=ref(p + "Text"))], [
        wedge(k, slots),
        coins("CoinSmall", 1, p + "Coin"),
        coins("CoinMedium", 2, p + "Coin1"),
        coins("CoinBig", 3, p + "Coin2"),
        node("Gun", [at((0.5, 1), (0, -212), (190, 120), (0.5, 0.5)),
                     image(WHITE, "Sprite", atlas="Gun", sprite="1", preserveAspect=True, id=p + "Gun")], active=False),
        node("Figure", [at((0.5, 1), (0, -222), (150, 190), (0.5, 0.5)),
                        comp("SkeletonAnimation", id=p + "Figure", skeletonData=SKELETON, initialSkin="pk_0",
                             animationName="idle", loop=True, createBoneObjects=False),
                        comp("SkeletonGraphic", unitsTall=2.2, origin=[0.5, 0.04])], active=False),
        node("Text", [at((0.5, 1), (0, -100), (260, 56), (0.5, 0.5)), prize_text]),
    ])


def bulbs():
    r = RIM / 2 - 22
    out = []
    for i in range(BULBS):
        a = 2 * math.pi * i / BULBS
        color = YELLOW_TOP if i % 2 == 0 else WHITE
        out.append(node("Bulb%d" % i, [at((0.5, 0.5), (round(r * math.sin(a), 1), round(r * math.cos(a), 1)), (26, 26),
                                          (0.5, 0.5)), image(color, "Ellipse")]))
    return node("Bulbs", [fill()], out)


def wheel(slots):
    return node("Wheel", [at((0.5, 0.5), (0, 110), (RIM, RIM), (0.5, 0.5))], [
        node("Shadow", [at((0.5, 0.5), (0, -18), (RIM + 10, RIM + 10), (0.5, 0.5)), image("#00000066", "Ellipse")]),
        node("Rim", [fill(), image("#5A3A12", "Ellipse", outline=10, outline_color=YELLOW_EDGE, gradient="#8A5A1E")]),
        bulbs(),
        node("Disc", [at((0.5, 0.5), (0, 0), (WHEEL, WHEEL), (0.5, 0.5)),
                      comp("WheelOfFuture", id="wheel", numberGift=slots, timeRotate=4.0, numberRotateCircle=5,
                           curve="OutQuart", parrentDataReward=ref("slots"))], [
            # Under the slices: the hairlines where two slices meet show this, not the rim.
            node("Base", [fill(), image("#FFF3D6", "Ellipse")]),
            node("Slots", [fill()], [slot(k, slots) for k in range(slots)], id="slots"),
        ]),
        node("Hub", [at((0.5, 0.5), (0, 0), (150, 150), (0.5, 0.5)),
                     image(YELLOW, "Ellipse", outline=8, outline_color=YELLOW_EDGE, gradient=YELLOW_TOP)],
             [label("Star", "\u2605", 70, color="#9A6A0E")]),
        # The pointer at twelve o'clock, over the rim.
        node("Pointer", [at((0.5, 1), (0, 34), (130, 140), (0.5, 1))], [
            label("Shade", "\u25BC", 120, at((0.5, 0.5), (0, -6), (130, 140), (0.5, 0.5)), color="#00000088"),
            label("Arrow", "\u25BC", 120, color=YELLOW_TOP),
        ]),
    ])


def primary(name, r, color, top, id, children, pulse=False):
    more = []
    if pulse:
        more.append(comp("UiAnimator", id="idle", playOnEnable="Pulse", clips=[
            {"name": "Pulse", "ease": "InOutSine", "loop": True, "scale": [[0, 1.0], [0.6, 1.06], [1.2, 1.0]]}]))
    return node(name, [r, image(color, "RoundedRect", 44, True, 6, "#00000040", gradient=top),
                       comp("Button", id=id), comp("PlayAudioClick"), *more], children)


def buttons():
    row_y = 290
    free_label = {"type": "Text", "id": "freeText",
                  "fields": {"text": "FREE SPIN", "fontSize": 64, "color": INK, "bold": True, "alignment": "MiddleCenter",
                             "wrap": False}}
    free = primary("Free", at((0.5, 0), (0, row_y), (620, 170), (0.5, 0.5)), YELLOW, YELLOW_TOP, "freeButton",
                   [node("Label", [fill(), free_label])], pulse=True)
    coin_price = {"type": "Text", "id": "coinPrice",
                  "fields": {"text": "500", "fontSize": 56, "color": INK, "bold": True, "alignment": "MiddleLeft",
                             "wrap": False}}
    coin_button = primary("Coin", at((0.5, 0), (-215, row_y), (400, 170), (0.5, 0.5)), YELLOW, YELLOW_TOP, "coinButton", [
        label("Caption", "SPIN", 52, at((0.5, 0.5), (-88, 0), (170, 80), (0.5, 0.5)), color=INK),
        coin("Coin", at((0.5, 0.5), (26, 0), (64, 64), (0.5, 0.5)), 36),
        node("Price", [at((0.5, 0.5), (128, 0), (130, 80), (0.5, 0.5)), coin_price]),
    ])
    video = primary("Video", at((0.5, 0), (215, row_y), (400, 170), (0.5, 0.5)), GREEN, "#6FD98F", "videoButton", [
        node("Play", [at((0.5, 0.5), (-110, 0), (84, 84), (0.5, 0.5)), image(INK, "Ellipse")],
             [label("Triangle", "\u25B6", 40, at((0.5, 0.5), (4, 0), (60, 60), (0.5, 0.5)))]),
        label("Caption", "SPIN", 56, at((0.5, 0.5), (40, 0), (200, 80), (0.5, 0.5))),
    ])
    time_text = {"type": "Text", "id": "timeText",
                 "fields": {"text": "Free", "fontSize": 48, "color": WHITE, "bold": True, "alignment": "MiddleCenter",
                            "wrap": False}}
    # The caption goes with the time: both hide while a free spin waits.
    timer = node("Time", [at((0.5, 0), (0, 440), (700, 60), (0.5, 0.5)), time_text], [
        label("Caption", "Next free spin in", 34, at((0.5, 1), (0, 46), (700, 44), (0.5, 1)), color="#A9B1D6", bold=False),
    ])
    return [timer, free, coin_button, video]


def panel(slots):
    root = node("SpinPanel", [
        fill(), image(BACKDROP, raycast=True, gradient=BACKDROP_TOP),
        comp("SpinPanel", backBtton=ref("closeButton"), spinFreeBtton=ref("freeButton"), spinVideoBtton=ref("videoButton"),
             spinCoinBtton=ref("coinButton"), textCoin=ref("coinPrice"), textButtonFree=ref("freeText"),
             textTime=ref("timeText"), panel=ref("blocker"), audioSpin="Audio/Spin", animator=ref("idle"),
             wheelOfFuture=ref("wheel"), dataSpin="Config/DataSpin", parrentDataChild=ref("slots")),
    ], [
        key_button("Close", at((0, 1), (48, -48), (130, 130)), "\u2715", "close", 64),
        coin_counter(),
        label("Title", "LUCKY WHEEL", 88, at((0.5, 1), (0, -230), (900, 120), (0.5, 0.5)), color=YELLOW_TOP),
        label("Hint", "Spin for coins, outfits and guns", 36, at((0.5, 1), (0, -310), (900, 60), (0.5, 0.5)),
              color="#A9B1D6", bold=False),
        wheel(slots),
        *buttons(),
        # Over everything while the wheel turns: no button can be pressed.
        node("Blocker", [fill(), image("#00000000", raycast=True)], id="blocker", active=False),
    ], active=False)
    return {"format": 1, "root": root}


def main():
    with open(DATA) as f:
        slots = len(json.load(f)["listRewardDaily"]["listRewardData"])
    with open(OUT, "w") as f:
        json.dump(panel(slots), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
