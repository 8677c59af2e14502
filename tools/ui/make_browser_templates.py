#!/usr/bin/env python3
"""Writes the templates of the guns and outfits browser under resources/UI/Browser/:

  GunsAndOutfitsPanel.json        the panel: tabs, the two stat boards with their previews, the
                                  two paged grids and their pagers, the page dots
  ButtonGunChild.json             a gun tile of the grid (pooled)
  ButtonOutfitChild.json          an outfit tile of the grid (pooled)
  ButtonRandomCoinOutfit.json     the first tile of the coin-outfit page
  ButtonAdsUnlockBaseOutfit.json  the first tile of the base-outfit page

Canvas units of the 1080 x 1920 reference, y up. Run from anywhere:
    python3 tools/ui/make_browser_templates.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "resources", "UI", "Browser")

# The palette of the other menus (docs/ui.md, the art direction).
BACKDROP, BACKDROP_TOP = "#1B2033", "#34406A"
BOARD, BOARD_EDGE = "#2B3252", "#4A5378"
PAGE, PAGE_EDGE = "#232A45", "#3A4266"
KEY, KEY_EDGE = "#343C5E", "#4A5378"
YELLOW, YELLOW_TOP, YELLOW_EDGE = "#F5A623", "#FFD23F", "#C88A12"
INK = "#1B2033"
SOFT = "#A9B1D6"
WHITE = "#FFFFFF"
GREEN = "#3DBE6B"
COIN_VIOLET = ("#4A3478", "#7B5BB0")
BASE_BLUE = ("#24497F", "#4A7FC8")
PREMIUM_ORANGE = ("#9A4F1C", "#E8913F")

TILE = 216
TILE_RADIUS = 28
SKELETON = "CharacterAnimation/Anim 0/bike_00_SkeletonData"


# --- building blocks --------------------------------------------------------------------

def rect(amin, amax, pivot, pos, size):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
                                                "pivot": list(pivot), "anchoredPosition": list(pos),
                                                "sizeDelta": list(size)}}


def at(anchor, pos, size, pivot=None):
    """A rectangle of a fixed size at one anchor point of its parent."""
    return rect(anchor, anchor, pivot or anchor, pos, size)


def fill(inset=0):
    """Stretched over the parent, `inset` units in from every edge."""
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-2 * inset, -2 * inset))


def top_strip(y, height, side=0):
    """A strip across the parent's width, its top `y` units below the parent's top."""
    return rect((0, 1), (1, 1), (0.5, 1), (0, -y), (-2 * side, height))


def image(color, shape="Rect", radius=0, raycast=False, outline=0, outline_color="#000000", gradient=None, id=None,
          **more):
    f = {"color": color, "shape": shape, "raycastTarget": raycast}
    if radius:
        f["radius"] = radius
    if outline:
        f["outlineWidth"] = outline
        f["outlineColor"] = outline_color
    if gradient:
        f["gradient"] = True
        f["gradientColor"] = gradient
    f.update(more)
    c = {"type": "Image", "fields": f}
    if id:
        c["id"] = id
    return c


def text(t, size, color=WHITE, bold=True, align="MiddleCenter", wrap=False, **more):
    f = {"text": t, "fontSize": size, "color": color, "bold": bold, "alignment": align, "wrap": wrap}
    f.update(more)
    return {"type": "Text", "fields": f}


def comp(kind, id=None, enabled=True, **fields):
    c = {"type": kind, "fields": fields}
    if id:
        c["id"] = id
    if not enabled:
        c["enabled"] = False
    return c


def ref(id):
    return {"ref": id}


def node(name, components, children=(), id=None, active=True):
    n = {"name": name, "components": components, "children": list(children)}
    if id:
        n["id"] = id
    if not active:
        n["active"] = False
    return n


def label(name, t, size, r=None, color=WHITE, id=None, **more):
    return node(name, [r or fill(), text(t, size, color, **more)], id=id)


def key_button(name, r, glyph, id, size=56):
    """A secondary round-cornered key with a glyph (close, arrows)."""
    return node(name, [r, image(KEY, "RoundedRect", 40, True, 5, KEY_EDGE), comp("Button", id=id + "Button"),
                       comp("PlayAudioClick")],
                [label("Label", glyph, size)], id=id)


def lock(name, r, color, id=None, active=True):
    """A padlock on a dark round badge: a ring for the shackle (a disc with the badge's colour
    inside it) over a rounded body with a keyhole."""
    size = r["fields"]["sizeDelta"][0]
    def part(part_name, y, w, h, c, shape="Ellipse", radius=0):
        return node(part_name, [at((0.5, 0.5), (0, y * size), (w * size, h * size), (0.5, 0.5)), image(c, shape, radius * size)])
    return node(name, [r, image(INK, "Ellipse", outline=3, outline_color="#4A5378")], [
        part("Shackle", 0.1, 0.42, 0.5, color),
        part("ShackleHole", 0.1, 0.24, 0.32, INK),
        part("Body", -0.12, 0.52, 0.36, color, "RoundedRect", 0.06),
        part("Hole", -0.12, 0.1, 0.1, INK),
    ], id=id, active=active)


def r_size(r):
    return r["fields"]["sizeDelta"]


def tick(name, r, id, active=False):
    """The equipped mark: a green disc with a tick."""
    return node(name, [r, image(GREEN, "Ellipse", outline=4, outline_color=WHITE)],
                [label("Tick", "\u2713", 36)], id=id, active=active)


def coin(name, r, mark_size):
    return node(name, [r, image(YELLOW_TOP, "Ellipse", outline=0.09 * r_size(r)[0], outline_color=YELLOW_EDGE)],
                [label("Mark", "$", mark_size, color="#9A6A0E")])


def figure(name, preview_id, hand_l, hand_r, player_current, gun_current, r):
    """A character preview: shadow, skeleton drawn in the rectangle, the two hand anchors."""
    return node(name, [r], [
        node("Shadow", [at((0.4, 0), (0, 52), (240, 44), (0.5, 0.5)), image("#00000055", "Ellipse")]),
        node("Character", [fill(),
                           comp("SkeletonAnimation", id=preview_id + "Skeleton", skeletonData=SKELETON,
                                initialSkin="pk_0", animationName="idle", loop=True, createBoneObjects=False),
                           comp("SkeletonGraphic", unitsTall=2.5, origin=[0.4, 0.08]),
                           comp("PlayerUI", skeletonAnimation=ref(preview_id + "Skeleton"),
                                isPlayerCurrent=player_current, isGunCurrent=gun_current,
                                parentGunL=ref(hand_l), parentGunR=ref(hand_r))],
             [node("HandL", [at((0, 0), (0, 0), (10, 10))], id=hand_l),
              node("HandR", [at((0, 0), (0, 0), (10, 10))], id=hand_r)], id=preview_id),
    ])


# --- tiles --------------------------------------------------------------------------------

def tile_frame(kind, fields, children, extra=()):
    """A tile: a transparent hit area over a yellow ring (shown while selected) under the
    tile's own frame, so the ring shows only around it."""
    return {"format": 1, "root": node(kind, [
        at((0.5, 0.5), (0, 0), (TILE, TILE), (0.5, 0.5)),
        image("#00000000", raycast=True),
        comp("Button", id="button", targetGraphic=ref("frame")), comp("PlayAudioClick"), *extra,
        comp(kind, **fields)], [
        node("Select", [fill(-10), image(YELLOW_TOP, "RoundedRect", TILE_RADIUS + 10)], id="select", active=False),
        node("Frame", [fill(), image(KEY, "RoundedRect", TILE_RADIUS, outline=4, outline_color=KEY_EDGE, id="frame")]),
        *children])}


def gun_tile():
    return tile_frame("ButtonGunChild", {
        "imageGun": ref("icon"), "imageBGPremium": ref("bgPremium"), "imageLockNormal": ref("lockNormal"),
        "imageLockPremium": ref("lockPremium"), "imageDarkBox": ref("dark"), "imageSelect": ref("select"),
        "imageEquip": ref("equip"), "button": ref("button")}, [
        node("BGPremium", [fill(), image("#5E4314", "RoundedRect", TILE_RADIUS, gradient="#B9862A")], id="bgPremium",
             active=False),
        node("Icon", [at((0.5, 0.5), (0, 6), (188, 120), (0.5, 0.5)),
                      image(WHITE, "Sprite", atlas="Gun", sprite="1", preserveAspect=True)], id="icon"),
        node("DarkBox", [fill(), image("#0A0D1899", "RoundedRect", TILE_RADIUS)], id="dark", active=False),
        lock("LockNormal", at((0, 1), (34, -34), (60, 60), (0.5, 0.5)), "#C9CFE8", "lockNormal", False),
        lock("LockPremium", at((0, 1), (34, -34), (60, 60), (0.5, 0.5)), YELLOW_TOP, "lockPremium", False),
        tick("Equip", at((1, 1), (-30, -30), (56, 56), (0.5, 0.5)), "equip"),
    ])


def outfit_tile():
    def bg(name, colors, id):
        return node(name, [fill(), image(colors[0], "RoundedRect", TILE_RADIUS, gradient=colors[1])], id=id, active=False)
    return tile_frame("ButtonOutfitChild", {
        "skeletonAnimation": ref("figure"), "imageBgViolet": ref("violet"), "imageBgBlue": ref("blue"),
        "imageBgOrange": ref("orange"), "lockOutfit": ref("lock"), "imageEquip": ref("equip"),
        "imageSelected": ref("select"), "button": ref("button")}, [
        bg("BgViolet", COIN_VIOLET, "violet"), bg("BgBlue", BASE_BLUE, "blue"), bg("BgOrange", PREMIUM_ORANGE, "orange"),
        node("Figure", [fill(8),
                        comp("SkeletonAnimation", id="figure", skeletonData=SKELETON, initialSkin="pk_0",
                             animationName="idle", loop=True, createBoneObjects=False),
                        comp("SkeletonGraphic", unitsTall=2.1, origin=[0.5, 0.06])]),
        node("Lock", [fill()], [
            node("Dim", [fill(), image("#0A0D1855", "RoundedRect", TILE_RADIUS)]),
            lock("Padlock", at((0, 1), (34, -34), (60, 60), (0.5, 0.5)), "#C9CFE8"),
        ], id="lock", active=False),
        tick("Equip", at((1, 1), (-30, -30), (56, 56), (0.5, 0.5)), "equip"),
    ])


def special_tile(kind, colors, fields, price_row):
    return {"format": 1, "root": node(kind, [
        at((0.5, 0.5), (0, 0), (TILE, TILE), (0.5, 0.5)),
        image(colors[0], "RoundedRect", TILE_RADIUS, True, 4, "#FFFFFF66", gradient=colors[1]),
        comp("Button", id="button"), comp("PlayAudioClick"), comp(kind, **fields)], [
        label("Caption", "RANDOM", 30, top_strip(14, 40)),
        label("Mark", "?", 96, at((0.5, 0.5), (0, 4), (150, 110), (0.5, 0.5)), outlineWidth=3, outlineColor=INK),
        price_row,
    ])}


def random_coin_tile():
    price = node("Price", [at((0.5, 0), (0, 16), (184, 52), (0.5, 0)), image("#00000066", "RoundedRect", 26)], [
        coin("Coin", at((0, 0.5), (24, 0), (40, 40), (0.5, 0.5)), 24),
        label("Amount", "2000", 36, rect((0, 0), (1, 1), (0.5, 0.5), (20, 0), (-44, 0)), color=YELLOW_TOP, id="price"),
    ])
    return special_tile("ButtonRandomCoinOutfit", COIN_VIOLET, {"textNumberCoin": ref("price"), "button": ref("button")},
                        price)


def random_base_tile():
    price = node("Price", [at((0.5, 0), (0, 16), (184, 52), (0.5, 0)), image("#00000066", "RoundedRect", 26)], [
        label("Free", "FREE", 34, color=YELLOW_TOP),
    ])
    return special_tile("ButtonAdsUnlockBaseOutfit", BASE_BLUE, {"button": ref("button")}, price)


# --- the panel ------------------------------------------------------------------------------

BOARD_W, BOARD_H = 984, 720
PAGE_H = 760
GRID_TOP = 196


def stat_row(name, caption, value_id, y):
    return node(name, [top_strip(y, 76)], [
        label("Caption", caption, 32, rect((0, 0), (0.5, 1), (0, 0.5), (0, 0), (0, 0)), color=SOFT, align="MiddleLeft"),
        label("Value", "0", 48, rect((0.5, 0), (1, 1), (1, 0.5), (0, 0), (0, 0)), align="MiddleRight", id=value_id),
        node("Rule", [rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 3)), image("#3A4266")]),
    ])


def gun_board():
    stats = node("Stats", [at((1, 1), (-36, -44), (480, 632), (1, 1))], [
        label("Name", "Service Pistol", 46, top_strip(0, 84), align="MiddleLeft", id="gunName"),
        stat_row("Damage", "DAMAGE", "damage", 110),
        stat_row("Magazine", "MAGAZINE", "magazine", 196),
        stat_row("Mode", "MODE", "mode", 282),
        node("Skins", [top_strip(400, 130)], [
            key_button("Left", at((0, 0.5), (0, 0), (130, 130), (0, 0.5)), "\u25c0", "skinLeft", 48),
            label("Skin", "Skin 1", 44, rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-280, 0)), id="skinText"),
            key_button("Right", at((1, 0.5), (0, 0), (130, 130), (1, 0.5)), "\u25b6", "skinRight", 48),
        ]),
        node("Locked", [top_strip(552, 80)], [
            lock("Padlock", at((0, 0.5), (150, 0), (60, 60), (0, 0.5)), "#C9CFE8"),
            label("Text", "LOCKED", 36, rect((0, 0), (1, 1), (0, 0.5), (226, 0), (-226, 0)), color=SOFT,
                  align="MiddleLeft"),
        ], id="gunLock", active=False),
    ])
    return node("StatGuns", [fill(), image("#00000000", raycast=True)], [
        # Shown for a premium gun: a gold edge around the board's frame.
        node("PremiumBorder", [fill(-8), image(YELLOW_TOP, "RoundedRect", 44)], id="premiumBorder", active=False),
        node("Frame", [fill(), image(BOARD, "RoundedRect", 36, outline=4, outline_color=BOARD_EDGE)]),
        figure("Figure", "gunPreview", "gunHandL", "gunHandR", True, False, at((0, 0), (24, 24), (400, 660), (0, 0))),
        stats,
    ], id="statGuns")


def outfit_board():
    watch = node("WatchAds", [at((0, 1), (0, -360), (420, 130), (0, 1)), image(YELLOW, "RoundedRect", 65, True, gradient=YELLOW_TOP),
                              comp("Button"), comp("PlayAudioClick")], [
        node("Play", [at((0, 0.5), (44, 0), (64, 64), (0, 0.5)), image(INK, "Ellipse")],
             [label("Glyph", "\u25b6", 30, rect((0, 0), (1, 1), (0.5, 0.5), (3, 0), (0, 0)))]),
        label("Label", "UNLOCK", 48, rect((0, 0), (1, 1), (0.5, 0.5), (40, 0), (-80, 0)), color=INK),
    ], id="watchAds", active=False)
    stats = node("Stats", [at((1, 1), (-36, -44), (480, 632), (1, 1))], [
        label("Name", "Street Runner", 46, top_strip(0, 150), align="MiddleLeft", wrap=True, id="outfitName"),
        label("State", "BASE SKIN", 36, top_strip(170, 120), color=SOFT, align="UpperLeft", wrap=True,
              lineSpacing=1.3, id="outfitState"),
        watch,
    ])
    return node("StatOutfits", [fill(), image("#00000000", raycast=True)], [
        node("Frame", [fill(), image(BOARD, "RoundedRect", 36, outline=4, outline_color=BOARD_EDGE)]),
        figure("Figure", "outfitPreview", "outfitHandL", "outfitHandR", True, True,
               at((0, 0), (24, 24), (400, 660), (0, 0))),
        stats,
    ], id="statOutfits", active=False)


def grid_page(name, prefix, title, active, backgrounds=()):
    """One tab's page: title between its arrows, the grid in its scroll view, the pager."""
    grid = node("Grid", [rect((0, 1), (1, 1), (0.5, 1), (0, 0), (0, 0)),
                         comp("GridLayout", cellSize=[TILE, TILE], cellSpacing=[16, 20], columns=4, fitContent=True,
                              childAlignment="UpperLeft", padding=[12, 12, 12, 12])], id=prefix + "Grid")
    scroll = node("Scroll", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -GRID_TOP), (936, PAGE_H - GRID_TOP - 24)),
                             image("#00000000", raycast=True), comp("RectMask"),
                             comp("ScrollView", id=prefix + "ScrollView", content=ref(prefix + "Grid"), horizontal=False,
                                  vertical=True, movementType="Elastic")], [grid], id=prefix + "Scroll")
    return node(name, [fill(), image("#00000000", raycast=True),
                       comp("MouseDrag", id=prefix + "Drag", buttonLeft=ref(prefix + "LeftButton"),
                            buttonRight=ref(prefix + "RightButton"))], [
        *backgrounds,
        label("Title", title, 60, top_strip(20, 110, 160), id=prefix + "Title"),
        key_button("Left", at((0, 1), (24, -10), (130, 130), (0, 1)), "\u25c0", prefix + "Left"),
        key_button("Right", at((1, 1), (-24, -10), (130, 130), (1, 1)), "\u25b6", prefix + "Right"),
        scroll,
    ], id=prefix + "Page", active=active)


def outfit_page():
    tints = [("CoinBackground", "#7B5BB022", "coinBg"), ("BaseBackground", "#4A7FC822", "baseBg"),
             ("PremiumBackground", "#E8913F22", "premiumBg")]
    pills = [("CoinTitle", COIN_VIOLET[1], "coinTitle"), ("BaseTitle", BASE_BLUE[1], "baseTitle"),
             ("PremiumTitle", PREMIUM_ORANGE[1], "premiumTitle")]
    backs = [node(n, [fill(4), image(c, "RoundedRect", 34)], id=i, active=i == "coinBg") for n, c, i in tints]
    backs += [node(n, [top_strip(24, 102, 200), image(c, "RoundedRect", 51)], id=i, active=i == "coinTitle")
              for n, c, i in pills]
    return grid_page("OutfitsPage", "outfits", "Coin Skin", False, backs)


def dots():
    def dot(i, active=True):
        return node("Dot%d" % (i + 1), [at((0.5, 0.5), (0, 0), (30, 30), (0.5, 0.5)), image(YELLOW_TOP, "Ellipse")],
                    [node("Dim", [fill(), image("#4A5378", "Ellipse")], id="dim%d" % i, active=i != 0)],
                    id="dot%d" % i, active=active)
    return node("Dots", [top_strip(150, 34, 300),
                         comp("HorizontalLayout", spacing=26, childAlignment="MiddleCenter")],
                [dot(0), dot(1), dot(2), dot(3)])


def tab_button(name, caption, text_id, button_id, anchor):
    return node(name, [at(anchor, (0, 0), (480, 130), anchor), image(KEY, "RoundedRect", 36, True, 4, KEY_EDGE),
                       comp("Button", id=button_id), comp("PlayAudioClick")],
                [label("Label", caption, 52, id=text_id)])


def coin_counter():
    return node("ButtonMoney", [at((1, 1), (-48, -48), (330, 120)),
                                image("#00000066", "RoundedRect", 60, True, 4, "#FFFFFF30"), comp("Button"),
                                comp("ButtonMoney"), comp("ButtonMoneyView", label=ref("money"))], [
        coin("Coin", at((0, 0.5), (58, 0), (84, 84), (0.5, 0.5)), 48),
        label("Amount", "0", 52, at((0, 0.5), (112, 0), (196, 90), (0, 0.5)), align="MiddleRight", id="money"),
    ])


def panel():
    tabs_row = node("Tabs", [at((0.5, 1), (0, -200), (BOARD_W, 130), (0.5, 1))], [
        tab_button("TabGuns", "GUNS", "textTabGun", "tabGunsButton", (0, 0.5)),
        tab_button("TabOutfits", "OUTFITS", "textTabOutfit", "tabOutfitsButton", (1, 0.5)),
        # The bar's holder is mirrored to the tab shown (x scale -1: GUNS).
        node("Bar", [at((0.5, 0), (0, 14), (0, 0), (0.5, 0.5))], [
            node("Line", [at((0.5, 0.5), (252, 0), (280, 12), (0.5, 0.5)), image(YELLOW_TOP, "RoundedRect", 6)]),
        ], id="bar"),
    ])
    stat = node("StatAndPlayer", [at((0.5, 1), (0, -360 - BOARD_H / 2), (BOARD_W, BOARD_H), (0.5, 0.5))],
                [gun_board(), outfit_board()], id="statAndPlayer")
    board_bot = node("BoardBot", [at((0.5, 0), (0, 48), (BOARD_W, PAGE_H), (0.5, 0)),
                                  image(PAGE, "RoundedRect", 36, True, 4, PAGE_EDGE)], [
        grid_page("GunsPage", "guns", "Pistol", True),
        outfit_page(),
        dots(),
    ], id="boardBot")
    tabs = node("TabControllers", [fill(),
        comp("TabGuns", id="tabGuns", parrentListGuns=ref("gunsGrid"), childUIGun="UI/Browser/ButtonGunChild",
             textTypeOfGuns=ref("gunsTitle"), textNameGun=ref("gunName"), textStatDamage=ref("damage"),
             textStatMagazine=ref("magazine"), textStatMode=ref("mode"), imageBorderPremium=ref("premiumBorder"),
             colorPremium=YELLOW_TOP, colorBasic=WHITE, imageLock=ref("gunLock"), dot4=ref("dot3"),
             listDotOn=[ref("dim0"), ref("dim1"), ref("dim2"), ref("dim3")], buttonSelectSkinLeft=ref("skinLeftButton"),
             buttonSelectSkinRight=ref("skinRightButton"), textIDSkinCurrent=ref("skinText"), mouseDrag=ref("gunsDrag"),
             page=ref("gunsPage"), scroll=ref("gunsScrollView")),
        comp("TabOutfits", id="tabOutfits", enabled=False, parrentListOutfits=ref("outfitsGrid"),
             childUIOutfit="UI/Browser/ButtonOutfitChild", buttonRandomCoinOutfit="UI/Browser/ButtonRandomCoinOutfit",
             buttonWatchAdsUnlockBaseOutfit="UI/Browser/ButtonAdsUnlockBaseOutfit", textTypeOfOutfit=ref("outfitsTitle"),
             listDotOn=[ref("dim0"), ref("dim1"), ref("dim2")],
             listbgTabOutfit=[ref("coinBg"), ref("baseBg"), ref("premiumBg")],
             listBGtitle=[ref("coinTitle"), ref("baseTitle"), ref("premiumTitle")], mouseDrag=ref("outfitsDrag"),
             page=ref("outfitsPage"), scroll=ref("outfitsScrollView"),
             textNameOutfit=ref("outfitName"), textStateOutfit=ref("outfitState"), buttonWatchAds=ref("watchAds")),
    ])
    root = node("GunsAndOutfitsPanel", [
        fill(), image(BACKDROP, raycast=True, gradient=BACKDROP_TOP),
        comp("GunsAndOutfitsPanel", id="panel", playerUIGun=ref("gunPreview"), playerUIOutfits=ref("outfitPreview"),
             tabGuns=ref("tabGuns"), tabOutfits=ref("tabOutfits"), buttonX=ref("closeButton"),
             barButtonSelectTab=ref("bar"), buttonTabGuns=ref("tabGunsButton"), buttonTabOutfits=ref("tabOutfitsButton"),
             statGuns=ref("statGuns"), statOutfits=ref("statOutfits"), textTabGun=ref("textTabGun"),
             textTabOutfit=ref("textTabOutfit"), boardBot=ref("boardBot"), statAndPlayer=ref("statAndPlayer")),
    ], [
        key_button("Close", at((0, 1), (48, -48), (130, 130)), "\u2715", "close", 64),
        coin_counter(),
        tabs_row,
        stat,
        board_bot,
        tabs,  # last: its tabs build their pages once everything above is active
    ], active=False)
    return {"format": 1, "root": root}


def write(name, doc):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    write("GunsAndOutfitsPanel.json", panel())
    write("ButtonGunChild.json", gun_tile())
    write("ButtonOutfitChild.json", outfit_tile())
    write("ButtonRandomCoinOutfit.json", random_coin_tile())
    write("ButtonAdsUnlockBaseOutfit.json", random_base_tile())


if __name__ == "__main__":
    main()
