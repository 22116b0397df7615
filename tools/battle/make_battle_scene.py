#!/usr/bin/env python3
"""Writes content/scenes/Battle.json and the battle's materials: the battle scene's objects with
every field of BattleController, the draw, the split halves, the battle and result panels bound.

Rerun after changing the layout or the themes: python3 tools/battle/make_battle_scene.py [CONTENT_DIR]
The draw's reel pictures are read from the theme records: theme N (ThemeData/N.json) has its reel
picture "Reel" beside its background.
"""
import json
import os
import sys

# The content folder: the repository's, or the one given as the only argument.
ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")


def theme_pictures():
    pictures = []
    while True:
        record = os.path.join(ROOT, "ThemeData", f"{len(pictures)}.json")
        if not os.path.exists(record):
            return pictures
        with open(record) as f:
            bg = json.load(f).get("_bg", "")
        reel = os.path.dirname(bg) + "/Reel"
        if not os.path.exists(os.path.join(ROOT, reel + ".svg")):
            raise SystemExit(f"theme {len(pictures)} has no reel picture {reel}.svg")
        pictures.append(reel)


THEMES = theme_pictures()
INK = "#4A3B52"
FONT = "Comfortaa"


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def ui(name, transform, components=(), children=(), oid=None, active=True):
    o = {"name": name, "layer": 5, "transform": transform, "components": list(components)}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def image(sprite=None, color=None, raycast=False, material=None):
    c = {"type": "Image", "_raycastTarget": raycast}
    if sprite:
        c["_sprite"] = sprite
    if color:
        c["_color"] = color
    if material:
        c["_material"] = material
    return c


def text(value, size=56, color=INK, oid=None):
    return {"type": "Text", "_text": value, "_font": FONT, "_fontSize": size, "_bold": True, "_color": color,
            "_alignment": "MiddleCenter", "_bestFit": True, "_minSize": 20, "_raycastTarget": False}


def on_layer(tree, layer):
    """The whole tree on one render layer (camera canvases draw on the main camera's layers)."""
    tree["layer"] = layer
    for child in tree.get("children", []):
        on_layer(child, layer)
    return tree


def canvas(order, mode="ScreenSpaceOverlay", camera=None):
    c = [{"type": "Canvas", "_renderMode": mode, "_sortingOrder": order},
         {"type": "CanvasScaler", "_uiScaleMode": "ScaleWithScreenSize", "_referenceResolution": [1080, 1920],
          "_screenMatchMode": "MatchWidthOrHeight", "_matchWidthOrHeight": 0.5}]
    if camera:
        c[0]["_worldCamera"] = {"ref": camera}
        c[0]["_planeDistance"] = 65
    return c


def button(name, oid, pos, size, sprite, anchor=(0.5, 0.5), label=None, active=True):
    # The label keeps clear of the pill's rounded ends and its edge.
    inset = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 4],
             "sizeDelta": [-size[1], -size[1] * 0.35]}
    kids = [ui("Label", inset, [text(label, 48)])] if label else []
    return ui(name, rect(anchor, pos, size), [image(sprite, raycast=True),
                                               {"type": "Button", "_transition": "Scale", "_pressedScale": 0.92}],
              kids, oid=oid, active=active)


def material(path, shader, floats):
    data = {"type": "Material", "_shader": shader,
            "_floats": [{"name": k, "value": v} for k, v in floats.items()]}
    with open(os.path.join(ROOT, path + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def half(k):
    side = "Left" if k == 0 else "Right"
    return ui(f"Half{side}", rect(stretch=True),
              [image(color="#FBEAD6", material=f"prefabs/battle/Split{side}"),
               {"type": "BgSplit", "_range": [0, 1] if k == 0 else [1, 0], "_btnSelect": {"ref": f"btnSelect{k}"}}],
              # Under the doll's feet, inside the half where the slanted line leaves it room.
              [button("BtnSelect", f"btnSelect{k}", (-250 if k == 0 else 250, -700), (210, 110),
                      "art/ui/home/PillRose", label="Choose", active=False)],
              oid=f"half{k}")


def reel(k):
    side = "Left" if k == 0 else "Right"
    blur = f"prefabs/battle/ReelBlur{side}"
    cells = [ui(f"Prop{i}", rect(size=(400, 400)), [image(material=blur)], oid=f"prop{k}{i}") for i in range(4)]
    cells.append(ui("Main", rect(size=(400, 400)), [image(material=blur)], oid=f"main{k}"))
    cells.append(ui("Loop", rect(size=(400, 400)), [image(material=blur)], oid=f"loop{k}"))
    strip = ui("Strip", rect(size=(420, 420)),
               [{"type": "AudioSource", "_clip": "sounds/sfx/Spin", "_loop": True},
                {"type": "ItemRoller", "_listPropImg": [{"ref": f"prop{k}{i}"} for i in range(4)],
                 "_mainImg": {"ref": f"main{k}"}, "_loopProp": {"ref": f"loop{k}"}, "_direction": 1,
                 "_coverGroup": {"ref": f"cover{k}"}, "_totalRoll": 2, "_flash": {"ref": f"flash{k}"},
                 "_blurMat": blur}],
               cells, oid=f"roller{k}")
    box = ui(f"Box{side}", rect(pos=(-250 if k == 0 else 250, 100), size=(440, 440)),
             [image("art/ui/home/CoinPill", color="#FFF6E9"), {"type": "CanvasGroup"}, {"type": "RectMask2D"}],
             [strip,
              ui("Flash", rect(size=(400, 400)), [image()], oid=f"flash{k}", active=False),
              ui("Cover", rect(size=(440, 440)), [image(color="#C9B6E4"), {"type": "CanvasGroup"}],
                 [ui("Mark", rect(size=(300, 200)), [text("?", 160, "#FFFFFF")])], oid=f"cover{k}")],
             oid=f"box{k}")
    return box


def scaled(tree, scale):
    """A picture shown at its native size, drawn at `scale` of it."""
    tree["transform"]["scale"] = [scale, scale, 1]
    return tree


def small(tree, scale=0.22):
    """A preview shown at its native size, drawn small as a card in the half's corner."""
    return scaled(tree, scale)


def board(name, oid, pos):
    return ui(name, rect(pos=pos, size=(220, 220)), [image(color="#FFE08A")],
              [ui("Text", rect(stretch=True), [text("0", 110)], oid=oid + "Text")], oid=oid, active=False)


def particles(sprite, color, count, speed, size, lifetime, gravity, shape, radius, order, angle=30):
    return {"type": "ParticleSystem", "_duration": 0.2, "_looping": False, "_playOnAwake": False,
            "_startLifetime": {"min": lifetime[0], "max": lifetime[1]},
            "_startSpeed": {"min": speed[0], "max": speed[1]},
            "_startSize": {"min": size[0], "max": size[1]}, "_startRotation": {"min": 0, "max": 360},
            "_angularVelocity": {"min": -300, "max": 300}, "_startColor": color, "_gravityModifier": gravity,
            "_simulationSpace": "World", "_maxParticles": count * 2, "_bursts": [{"_time": 0, "_count": count}],
            "_shape": shape, "_shapeAngle": angle, "_shapeRadius": radius,
            "_colorOverLifetime": {"_keys": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 0.8, "color": "#FFFFFFFF"},
                                             {"time": 1, "color": "#FFFFFF00"}]},
            "_sprite": sprite, "_sortingOrder": order}


def tag(k):
    side = "Player" if k == 0 else "Bot"
    # Sparkles where the points land, in world units (a camera canvas is scaled down to them).
    sparkle = {"name": "Effect", "id": f"tagEffect{k}", "layer": 0,
               "components": [particles("art/effects/fx-sparkle", "#FFE08A", 12, (3, 6), (0.5, 0.9), (0.45, 0.7),
                                        0, "Sphere", 0.4, 260)]}
    return ui(f"Tag{side}", rect((0.25 if k == 0 else 0.75, 1), (0, -260), (420, 200)),
              [image(color="#FFF6E9")],
              [ui("Name", rect(pos=(0, 40), size=(400, 90)), [text("You" if k == 0 else "", 52)], oid=f"tagName{k}"),
               ui("Points", rect(pos=(0, -50), size=(400, 90)), [text("0", 64, "#E4572E"), {"type": "AnimateText"}],
                  oid=f"tagPoints{k}"),
               sparkle],
              oid=f"tag{k}")


def confetti():
    """Paper confetti bursting from the top of the screen over the winner, in world units."""
    kinds = [("art/effects/PaperStrip", "#FFFFFF"), ("art/effects/fx-paper", "#A8E6CF"),
             ("art/effects/PaperStar", "#FFE08A")]
    bursts = [{"name": f"Confetti{i}", "layer": 0,
               "components": [particles(sprite, color, 24, (6, 14), (0.7, 1.2), (2.5, 3.5), 0.35, "Circle", 2, 250)]}
              for i, (sprite, color) in enumerate(kinds)]
    return {"name": "Confetti", "id": "confetti", "transform": {"position": [0, 31, 0]},
            "components": [particles("art/effects/fx-paper", "#F7A8C4", 24, (6, 14), (0.7, 1.2), (2.5, 3.5), 0.35,
                                     "Circle", 2, 250)],
            "children": bursts}


def scene():
    # Behind the dolls: the backgrounds, the halves, the highlights and the pick's captions.
    battle_canvas = ui("BattleCanvas", rect(), canvas(-200, "ScreenSpaceCamera", "mainCamera"), [
        ui("SelectedBg", rect(stretch=True), [image(color="#FBEAD6")], oid="selectedBg", active=False),
        ui("Bg", rect(stretch=True), [image(color="#FBEAD6")], oid="bg", active=False),
        half(0), half(1),
        ui("FrameBattle", rect(stretch=True), [image("art/diary/FrameBattle", color="#FFFFFF80")], oid="frameBattle"),
        ui("NewFrameBattle", rect(stretch=True), [image(color="#FFFFFF00")], oid="newFrameBattle", active=False),
    ])
    overlay = ui("PickCanvas", rect(), canvas(-150, "ScreenSpaceCamera", "mainCamera"), [
        ui("Light0", rect((0.25, 0.5), (0, 0), (540, 1920)), [image(color="#FFFFFF40"), {"type": "CanvasGroup", "_alpha": 0}], oid="light0"),
        ui("Light1", rect((0.75, 0.5), (0, 0), (540, 1920)), [image(color="#FFFFFF40"), {"type": "CanvasGroup", "_alpha": 0}], oid="light1"),
        ui("Spotlight", rect(stretch=True), [image(color="#2E2A3A30"), {"type": "CanvasGroup", "_alpha": 0}], oid="light2"),
        ui("Preview", rect(stretch=True), [{"type": "CanvasGroup", "_alpha": 0}],
           [small(ui("Preview0", rect((0.25, 0), (-150, 260), (200, 200)), [image()], oid="preview0"), 0.16),
            small(ui("Preview1", rect((0.75, 0), (150, 260), (200, 200)), [image()], oid="preview1"), 0.16)],
           oid="previewGroup"),
        ui("TextSelectColor", rect((0.5, 1), (0, -300), (900, 120)), [text("Pick a theme!", 64)], oid="textSelect", active=False),
        ui("TextFindOpponent", rect((0.5, 1), (0, -300), (900, 120)), [text("Finding an opponent...", 60)], oid="textFind", active=False),
        ui("BotNameUI", rect((0.5, 0.5), (0, 520), (1000, 160)), [image(color="#FFF6E9")],
           [ui("Name0", rect((0.25, 0.5), (0, 0), (420, 120)), [text("", 56)], oid="playerName0"),
            ui("Name1", rect((0.75, 0.5), (0, 0), (420, 120)), [text("", 56)], oid="playerName1")], oid="botNameUI", active=False),
    ])
    draw = ui("ThemeRandomize", rect(), canvas(3) + [
        {"type": "ThemeRandomize", "_listTheme": THEMES, "_itemRoller": [{"ref": "roller0"}, {"ref": "roller1"}],
         "_textReveal": {"ref": "textReveal"}, "_slash": {"ref": "slash"}, "_slashGlow": {"ref": "slashGlow"},
         "_boxGroup": [{"ref": "box0"}, {"ref": "box1"}, {"ref": "drawPaper"}], "_textVs": {"ref": "textVs"},
         "_btnReveal": {"ref": "btnReveal"}}],
        # The paper behind the boxes fades with them to let the halves show.
        [ui("Paper", rect(stretch=True), [image(color="#FFF6E9"), {"type": "CanvasGroup"}], oid="drawPaper"),
         reel(0), reel(1),
         ui("TextVs", rect(pos=(0, 100), size=(160, 160)), [text("VS", 90, "#E4572E")], oid="textVs", active=False),
         ui("TextReveal", rect(pos=(0, -300), size=(900, 120)), [text("Tap to draw the themes!", 60)], oid="textReveal"),
         ui("BtnReveal", rect(stretch=True), [image(color="#FFFFFF00", raycast=True), {"type": "Button"}], oid="btnReveal"),
         ui("Slash", rect(pos=(-237, 1927), size=(2600, 60)), [image(color="#FFFFFF")],
            [ui("Glow", rect(size=(2600, 60)), [image(color="#FFE08A")], oid="slashGlow", active=False)],
            oid="slash", active=False)],
        oid="themeRandomize")
    # In front of the dolls, on the main camera so the score trails fly to the tags' world places.
    battle_ui = ui("BattleUI", rect(), canvas(200, "ScreenSpaceCamera", "mainCamera") + [
        {"type": "BattleUI",
         "_group": [{"Object": {"ref": f"tag{k}"}, "Rect": {"ref": f"tag{k}"}, "TextName": {"ref": f"tagName{k}"},
                     "TextPoint": {"ref": f"tagPoints{k}"}, "Effect": {"ref": f"tagEffect{k}"}} for k in range(2)],
         "_battleGroup": {"ref": "battleGroup"}, "_versusIcon": {"ref": "versus"}}],
        [ui("Group", rect(stretch=True), [{"type": "CanvasGroup"}],
            [tag(0), tag(1),
             ui("Versus", rect((0.5, 1), (0, -260), (160, 160)), [image(color="#E4572E")],
                [ui("Label", rect(stretch=True), [text("VS", 70, "#FFFFFF")])], oid="versus", active=False),
             board("Board0", "board0", (-300, -200)), board("Board1", "board1", (0, -200)), board("Board2", "board2", (300, -200)),
             board("NewBoard0", "nboard0", (-380, -600)), board("NewBoard1", "nboard1", (-150, -600)),
             board("NewBoard2", "nboard2", (150, -600)), board("NewBoard3", "nboard3", (380, -600))],
            oid="battleGroup", active=False)],
        oid="battleUI", active=False)
    result = ui("BattleResultUI", rect(), canvas(6) + [
        {"type": "BattleResultUI", "_resultBanner": {"ref": "banner"}, "_resultBannerMrec": {"ref": "bannerMrec"},
         "_buttons": {"ref": "resultButtons"}, "_confeti": {"ref": "confetti"}, "_btnPlayStory": {"ref": "btnPlayStory"},
         "_btnReplay": {"ref": "btnReplay"}}],
        [ui("Banner", rect(pos=(0, 300), size=(900, 400)), [image(), {"type": "UILanguageBanner"}], oid="banner", active=False),
         # Under the medium rectangle, which hangs from the top of the screen and ends at most 610
         # reference pixels down (the play area is never wider than 9:16), and over the lowered
         # doll's head. The banner takes its picture's native size (800 x 300); the scale fits it.
         scaled(ui("BannerMrec", rect((0.5, 1), (0, -630), (800, 300), pivot=(0.5, 1)),
                   [image(), {"type": "UILanguageBanner"}], oid="bannerMrec", active=False), 0.7),
         ui("Buttons", rect((0.5, 0), (0, 260), (1000, 200)), [{"type": "CanvasGroup", "_alpha": 0}],
            [button("BtnPlayStory", "btnPlayStory", (-250, 0), (420, 160), "art/ui/home/PillButter", label="Stories"),
             button("BtnReplay", "btnReplay", (250, 0), (420, 160), "art/ui/home/PillRose", label="Again")],
            oid="resultButtons")],
        oid="resultUI", active=False)

    controller = {"name": "BattleController", "components": [{
        "type": "BattleController",
        "_selectedBg": {"ref": "selectedBg"}, "_bgSplit": [{"ref": "half0"}, {"ref": "half1"}],
        "_themeRandomize": {"ref": "themeRandomize"}, "_fashionBook": {"ref": "book"},
        "_makeupKit": {"ref": "makeupKit"}, "_botOutfit": {"ref": "bot"}, "_battleUI": {"ref": "battleUI"},
        "_battleResultUI": {"ref": "resultUI"},
        "_scoreBoard": [{"Board": {"ref": f"board{i}"}, "Text": {"ref": f"board{i}Text"}} for i in range(3)],
        "_scoreBoard_NewBattle": [{"Board": {"ref": f"nboard{i}"}, "Text": {"ref": f"nboard{i}Text"}} for i in range(4)],
        "_listModel": [f"prefabs/dolls/Doll{n}" for n in range(1, 5)],
        "_botNameUI": {"ref": "botNameUI"}, "_playerName": [{"ref": "playerName0"}, {"ref": "playerName1"}],
        "_textSelectColor": {"ref": "textSelect"}, "_textFindOpponent": {"ref": "textFind"},
        "_previewTheme": {"Sprite": [{"ref": "preview0"}, {"ref": "preview1"}], "Group": {"ref": "previewGroup"}},
        "_light": [{"ref": "light0"}, {"ref": "light1"}, {"ref": "light2"}], "_tutHand": {"ref": "tutHand"},
        "_materialLeft": "prefabs/battle/SplitLeft", "_materialRight": "prefabs/battle/SplitRight",
        "_frameBattle": {"ref": "frameBattle"}, "_newFrameBattle": {"ref": "newFrameBattle"}, "_bg": {"ref": "bg"},
        "_listMoveForMrec": [], "_btnMakeupNext": {"ref": "makeupKit/btnNext"},
        "_btnMakeupBack": {"ref": "btnMakeupBack"}}],
        "children": [
            {"name": "Bot", "id": "bot", "components": [{"type": "BotOutfitController"}]},
            {"name": "BattleTutHand", "id": "tutHand", "active": False, "transform": {"scale": [2, 2, 1]},
             "components": [{"type": "SpriteRenderer", "_sprite": "art/hand/HandOpen",
                             "_material": "prefabs/hand/TutHandMaterial", "_sortingOrder": 210},
                            {"type": "TutorialHand", "_handMaterial": ["prefabs/hand/TutHandMaterial"]}]}]}
    makeup = {"prefab": "prefabs/makeup/MakeupKit", "id": "makeupKit", "active": False,
              "overrides": {".": {"components": {"MakeupKit": {"_hand": {"ref": "hand"}}}}},
              "children": [ui("BackCanvas", {"type": "RectTransform"}, canvas(12),
                              [button("BtnBack", "btnMakeupBack", (40, 160), (150, 150), "art/ui/home/BtnBack",
                                      anchor=(0, 0.5))])]}
    makeup["children"][0]["children"][0]["transform"]["pivot"] = [0, 0.5]
    return {"objects": [
        {"prefab": "prefabs/main/Localization"},
        {"prefab": "prefabs/main/MainCamera", "id": "mainCamera",
         "overrides": {".": {"components": {"CameraController": {"_uiCam": {"ref": "uiCamera"}, "Cam_DollHouse": None}}}},
         "children": [{"prefab": "prefabs/hand/Hand", "id": "hand"}]},
        {"name": "TouchSurface", "layer": 8, "transform": {"position": [0, 0, 1]},
         "components": [{"type": "BoxCollider", "_size": [80, 140, 0.1]}]},
        {"prefab": "prefabs/main/UICamera", "id": "uiCamera"},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        {"name": "UserData", "components": [{"type": "UserData"}]},
        {"prefab": "prefabs/main/SFXManager"},
        on_layer(battle_canvas, 0), on_layer(overlay, 0), draw, on_layer(battle_ui, 0), result, confetti(),
        controller, makeup,
        {"prefab": "prefabs/book/Book", "id": "book", "active": False,
         "overrides": {".": {"components": {"BookController": {"_hand": {"ref": "hand"}}}}}},
        {"prefab": "prefabs/main/HomeScreen", "id": "homeScreen"},
        {"prefab": "prefabs/effects/ObjectsManager"},
    ]}


# The scene's texts that a label row of content/localization/LanguageData.txt re-labels in the
# player's language. The player's name tag is written by the battle itself.
LABEL_ROWS = {
    "Pick a theme!": 75,
    "Finding an opponent...": 76,
    "Tap to draw the themes!": 77,
    "Stories": 78,
    "Again": 79,
    "VS": 80,
    "Choose": 81,
}


def localized(tree):
    """Puts a label row's re-labelling beside every text of LABEL_ROWS in the tree."""
    if isinstance(tree, dict):
        comps = tree.get("components")
        if isinstance(comps, list):
            for c in list(comps):
                if isinstance(c, dict) and c.get("type") == "Text" and c.get("_text") in LABEL_ROWS:
                    comps.append({"type": "UITextLanguage", "_textId": LABEL_ROWS[c["_text"]]})
        for v in tree.values():
            localized(v)
    elif isinstance(tree, list):
        for v in tree:
            localized(v)
    return tree


def main():
    os.makedirs(os.path.join(ROOT, "prefabs", "battle"), exist_ok=True)
    material("prefabs/battle/SplitLeft", "Battle/DiagonalSplit", {"_Percent": 0.5, "_Thickness": 0.005, "_Side": 0})
    material("prefabs/battle/SplitRight", "Battle/DiagonalSplit", {"_Percent": 0.5, "_Thickness": 0.005, "_Side": 1})
    material("prefabs/battle/ReelBlurLeft", "Battle/ReelBlur", {"_BlurAmount": 0})
    material("prefabs/battle/ReelBlurRight", "Battle/ReelBlur", {"_BlurAmount": 0})
    with open(os.path.join(ROOT, "scenes", "Battle.json"), "w") as f:
        json.dump(localized(scene()), f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
