#!/usr/bin/env python3
"""Writes the Halloween event story ("StoryHalloween/Story01"): its stage and page art, the story
asset (stage, script, wardrobe, goal, diary pages), its title and its bubble lines.

    python3 tools/storyhalloween/make.py [content-dir]

The stage camera, the photo frame, the flash and the page furniture are taken from a regular story
(Stories/Story4.json) so the event story is built exactly like the others. Voices are recorded
afterwards with record-voice (tools/voices/voices.txt lists the jobs). Rerun after editing a text
or a drawing; the output is checked in.
"""

import copy
import json
import os
import sys

import paper
import stage
import wardrobe

import stories  # tools/storygen: the size and the place of a stage bubble

CONTENT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content")
FOLDER = "StoryHalloween/Story01"
ART = "art/stories/" + FOLDER
VOICES = "sounds/narration/" + FOLDER
LINES = "BoxChatLocalizeData/" + FOLDER
LANGS = ["en", "vi", "ru", "es"]

TITLE = ["The Halloween Party", "Bữa tiệc Halloween", "Праздник Хэллоуин", "La fiesta de Halloween"]
GOAL = ["Dress up for the Halloween party!", "Hóa trang đi dự tiệc Halloween nào!",
        "Наряди куклу на праздник Хэллоуин!", "¡Disfrázate para la fiesta de Halloween!"]
# Bubble lines: (speaker, texts).
BUBBLES = [
    ("Luna", ["Happy Halloween! Trick or treat!", "Chúc mừng Halloween! Cho kẹo hay bị ghẹo!",
             "С Хэллоуином! Сладость или гадость!", "¡Feliz Halloween! ¿Truco o trato?"]),
    ("girl", ["I love your witch hat, Luna!", "Mình thích mũ phù thủy của cậu, Luna!",
              "Луна, мне нравится твоя шляпа!", "¡Me encanta tu sombrero de bruja, Luna!"]),
    ("Luna", ["Look, a friendly ghost wants candy!", "Nhìn kìa, chú ma hiền lành muốn ăn kẹo!",
             "Смотри, добрый призрак хочет конфет!", "¡Mira, un fantasma amable quiere dulces!"]),
]
NARRATION = [
    ["On Halloween night Luna", "and I went to a party", "in the pumpkin patch.", "A black cat, a little bat",
     "and a shy ghost came too,", "and we shared our candy!"],
    ["Đêm Halloween, Luna và", "mình đi dự một bữa tiệc", "ở vườn bí ngô. Một chú", "mèo đen, một chú dơi nhỏ",
     "và một con ma nhút nhát", "cũng đến, và bọn mình", "cùng chia kẹo với nhau!"],
    ["В ночь на Хэллоуин мы", "с Луной пошли на праздник", "на тыквенное поле.", "Пришли чёрный кот,",
     "летучая мышка и робкий", "призрак, и мы угостили", "всех конфетами!"],
    ["La noche de Halloween,", "Luna y yo fuimos a una", "fiesta en el huerto de", "calabazas. Vinieron un",
     "gato negro, un murciélago", "y un fantasma tímido,", "¡y compartimos dulces!"],
]

# Where each performer stands when the story is made (local units of the stage) and how it comes
# and goes.
PROP_SETUP = {
    "Moon": ((10.5, 5.0), "FADE", "STOP", None, 1.0),
    "Bat": ((-15.0, 6.0), "ACTIVE", "FADE", "Stories/Sounds/Squeak", 1.0),
    "Luna": ((5.2, -8.0), "FADE", "STOP", None, 1.0),
    "Pumpkin": ((-9.5, -8.0), "ACTIVE", "STOP", None, 0.0),
    "Cat": ((15.0, -8.0), "ACTIVE", "STOP", "Stories/Sounds/Meow", 1.0),
    "Ghost": ((12.6, -2.2), "FADE", "STOP", "Stories/Sounds/Breeze", 1.0),
    "CandyBowl": ((1.8, -8.1), "ACTIVE", "STOP", None, 0.0),
}
# Where the script leaves them (the story's picture): position, rotation, shown.
PROP_END = {
    "Moon": ((10.5, 5.0), 0, True),
    "Bat": ((-6.5, 4.8), -15, False),
    "Luna": ((5.2, -8.0), 0, True),
    "Pumpkin": ((-9.5, -8.0), 0, True),
    "Cat": ((9.6, -8.0), 0, True),
    "Ghost": ((12.2, 0.4), 0, True),
    "CandyBowl": ((1.8, -8.1), 0, True),
}
# Bubble rest positions: Luna's on her right with the tail flipped towards her, the girl's above her
# photograph (as in the regular stories).
BUBBLE_POS = {"Luna": ((9.0, 3.4, -0.5), True), "girl": ((-6.303, 6.553, -0.5), False)}
BUBBLE_SCALE = stories.BUBBLE_SCALE
TAIL_TIP = stories.BUBBLE_TAIL_TIP


def event(target, kind, move=(0, 0, 0), duration=0.0, instant=False, jiggle=False):
    return {"Target": {"ref": target} if target else None, "ScriptType": kind, "MovePos": list(move),
            "IsJiggling": jiggle, "Duration": duration, "IsInstant": instant}


SCRIPT = [
    event("Moon", "START", duration=1.0),
    event("Bat", "START", instant=True),
    event("Bat", "MOVE", (-6.5, 4.8, 0), 2.0, jiggle=True),
    event("Luna", "START", duration=0.8),
    event("Bubble1", "START"),
    event("Pumpkin", "START", instant=True),
    event("Pumpkin", "SCALE", (1, 1, 1), 0.5),
    event(None, "DELAY", duration=0.3),
    event("Cat", "START", instant=True),
    event("Cat", "JUMP", (9.6, -8.0, 0), 0.8),
    event("Bubble2", "START"),
    event("Ghost", "START", duration=1.0),
    event("Ghost", "MOVE", (12.2, 0.4, 0), 1.5, jiggle=True),
    event("Bat", "ROTATE", (0, 0, -15), 0.4),
    event("CandyBowl", "START", instant=True),
    event("CandyBowl", "SCALE", (1, 1, 1), 0.5),
    event("Bubble3", "START"),
    event("Bat", "END", duration=0.8),
    event("Moon", "END"),
    event(None, "DELAY", duration=0.5),
]
# Props that pop up are made at scale 0.
POPS = {"Pumpkin", "CandyBowl"}


def write(rel, text):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def write_json(rel, doc):
    write(rel, json.dumps(doc, ensure_ascii=False, indent=1) + "\n")


def art():
    for name, (draw, _order) in stage.PROPS.items():
        body, box, pivot = draw()
        write("%s/%s.svg" % (ART, name), paper.svg(body, *box, pivot))
    body, box, pivot = stage.background()
    write(ART + "/Background.svg", paper.svg(body, *box, pivot))
    body, box, pivot = stage.icon_goal()
    write(ART + "/IconGoal.svg", paper.svg(body, *box, pivot))
    write(ART + "/Preview.svg", paper.svg(picture(), -4, -2.25, 4, 2.25, (0, 0)))
    write(ART + "/PageLeft.svg", paper.svg(page_left(), -7, -10.45, 7, 10.45, (0, 0)))


def picture():
    """The stage at a quarter of its size, as the script leaves it, with the doll's place open."""
    inner = stage.background()[0]
    for name, ((x, y), rot, shown) in sorted(PROP_END.items(), key=lambda kv: stage.PROPS[kv[0]][1]):
        if not shown:
            continue
        body = stage.PROPS[name][0]()[0]
        inner += paper.group(body, "translate(%s %s) rotate(%s)" % (paper.n(x), paper.n(y), paper.n(rot)))
    heart = "M0 -0.5 C-1.17 0.22 -0.81 1.255 0 0.805 C0.81 1.255 1.17 0.22 0 -0.5 Z"
    place = [paper.el(paper.shape("rect", x=-2.4, y=-4.9, width=4.8, height=9.6, rx=0.8), fill="none",
                      stroke=paper.WHITE, stroke_width=0.2, stroke_dasharray="0.5 0.35", stroke_linecap="round",
                      opacity="0.9")]
    place += paper.group(paper.piece([paper.shape("path", d=heart)], stage.ROSE, edge=0.17, line=0.1),
                         "translate(0 0)", opacity="0.85")
    inner += paper.group(place, "translate(-3 -1.25)")
    return paper.group(inner, "scale(0.25)")


def page_left():
    b = [paper.flat(paper.shape("rect", x=-7, y=-10.45, width=14, height=20.9, rx=0.25), "#FFF6E9",
                    stroke="#E6D2BD", stroke_width=0.08),
         paper.flat(paper.shape("rect", x=6.3, y=-10.4, width=0.7, height=20.8), "#FBEAD6"),
         paper.flat(paper.shape("rect", x=6.75, y=-10.4, width=0.25, height=20.8), "#F3DCC4"),
         paper.flat(paper.shape("rect", x=-4.36, y=2.09, width=9, height=5.5, rx=0.12), paper.PLUM, opacity="0.12"),
         paper.flat(paper.shape("rect", x=-4.5, y=2.25, width=9, height=5.5, rx=0.12), "#FFFFFF", stroke="#D9C6B3",
                    stroke_width=0.06),
         paper.flat(paper.shape("rect", x=-4, y=2.75, width=8, height=4.5, rx=0.04), "#FBEAD6")]
    for (x, y, rot, colour) in [(-4, 7.65, -28, stage.PUMPKIN), (4, 7.65, 24, stage.LAVENDER),
                                (3.9, 2.35, -30, stage.MINT)]:
        b += paper.group([paper.flat(paper.shape("rect", x=x - 1.2, y=y - 0.325, width=2.4, height=0.65, rx=0.05),
                                     colour, opacity="0.85")], "rotate(%s %s %s)" % (rot, paper.n(x), paper.n(y)))
    # Stickers of the story below the title.
    for name, (x, y, rot, s) in {"Pumpkin": (-3.8, -8.6, -8, 0.8), "Bat": (3.6, -3.4, 12, 0.8),
                                 "Ghost": (-3.6, -4.6, -10, 0.8), "CandyBowl": (3.8, -8.5, 6, 0.9)}.items():
        body = stage.PROPS[name][0]()[0]
        b += paper.group(body, "translate(%s %s) rotate(%s) scale(%s)" % (paper.n(x), paper.n(y), rot, s))
    return b


def prop_object(name):
    (x, y), start, end, sound, _ = PROP_SETUP[name]
    order = stage.PROPS[name][1]
    t = {"position": [x, y, 0]}
    if name in POPS:
        t["scale"] = [0, 0, 1]
    return {"name": name, "id": name, "layer": 8, "transform": t,
            "components": [{"type": "SpriteRenderer", "_sprite": "%s/%s" % (ART, name), "_sortingOrder": order},
                           {"type": "ScriptedItem", "_startType": start, "_endType": end, "_audioClip": sound}]}


def bubble_object(index, speaker):
    (x, y, z), flipped = BUBBLE_POS[speaker]
    x, y = stories.bubble_place(x, y)
    sign = -1 if flipped else 1
    start = [round(x + BUBBLE_SCALE * TAIL_TIP[0] * sign, 3), round(y + BUBBLE_SCALE * TAIL_TIP[1], 3), z]
    name = "Bubble%d" % index
    o = {"prefab": "prefabs/effects/ChatBoxWide", "name": name, "id": name, "layer": 8,
         "transform": {"position": [x, y, z]},
         "overrides": {".": {"components": {"ChatBox": {"_localizeType": "STORY", "_localizeId": index,
                                                        "_startPos": start, "_endPos": [x, y, z],
                                                        "_scale": [BUBBLE_SCALE, BUBBLE_SCALE, 1]}}}}}
    if flipped:
        o["overrides"]["Tail"] = {"transform": {"position": [-stories.BUBBLE_TAIL[0], stories.BUBBLE_TAIL[1], 0]},
                                  "components": {"SpriteRenderer": {"_flipX": True}}}
    return o


def narration_holders(template_right):
    """The right page's per-language holders, styled like the template's first line."""
    canvas = next(c for c in template_right["children"] if c["name"] == "Canvas")
    first_line = canvas["children"][0]["children"][0]
    holders = []
    for lang, lines in zip(LANGS, NARRATION):
        children = []
        for i, text in enumerate(lines):
            line = copy.deepcopy(first_line)
            line["name"] = "Line%d" % (i + 1)
            line["transform"]["anchoredPosition"] = [-112, 140 - 38 * i]
            line["components"][0]["_text"] = text
            children.append(line)
        holders.append({"name": lang.upper(), "id": lang, "layer": 10,
                        "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                      "sizeDelta": [0, 0]},
                        "children": children})
    canvas["children"] = holders


def story():
    with open(os.path.join(CONTENT, "Stories/Story4.json"), encoding="utf-8") as f:
        doc = json.load(f)
    doc["name"] = "StoryHalloween"
    data = doc["components"][0]
    data["_scriptedEvent"] = SCRIPT
    data["_wearableSets"] = ["prefabs/sets/" + name for name in wardrobe.SET_NAMES]
    data["_iconGoal"] = ART + "/IconGoal"
    data["_textGoal"] = GOAL[0]
    data["_textGoalData"] = GOAL
    by_name = {c["name"]: c for c in doc["children"]}
    stage_root = by_name["Stage"]
    for child in stage_root["children"]:
        if child["name"] == "Background":
            child["components"][0]["_sprite"] = ART + "/Background"
        if child["name"] == "Misc":
            child["children"] = [prop_object(name) for name in PROP_SETUP] + \
                                [bubble_object(i + 1, speaker) for i, (speaker, _) in enumerate(BUBBLES)]
    left = by_name["PageLeft"]
    left["overrides"]["Paper"]["components"]["SpriteRenderer"]["_sprite"] = ART + "/PageLeft"
    for child in left["children"]:
        if child["name"] == "Preview":
            child["components"][0]["_sprite"] = ART + "/Preview"
        if child["name"] == "Canvas":
            title = child["children"][0]
            title["components"][0]["_text"] = TITLE[0]
            title["components"][1]["_textData"] = "StoryHalloween/Titles/Story01"
    right = by_name["PageRight"]
    right["components"][0]["_audioData"] = ["%s/Diary_%s" % (VOICES, lang) for lang in LANGS]
    narration_holders(right)
    write_json("StoryHalloween/Story01.json", doc)
    write_json("StoryHalloween/Titles/Story01.json", {"type": "StaticTextSO", "TextData": TITLE})
    for i, (_speaker, texts) in enumerate(BUBBLES):
        info = [{"TextData": t, "AudioData": "%s/Line%02d_%s" % (VOICES, i + 1, lang)} for t, lang in zip(texts, LANGS)]
        write_json("%s/Story%02d.json" % (LINES, i + 1), {"type": "LocalizeSO", "_listLocalizeInfo": info})


if __name__ == "__main__":
    art()
    wardrobe.write_all(CONTENT)
    story()
