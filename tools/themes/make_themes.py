#!/usr/bin/env python3
"""Makes the battle themes: every item's SVG, the set pages, the theme records, the backgrounds,
reel pictures and outfit previews, and the battle lines' records. Standard library only.

    python3 tools/themes/make_themes.py            # writes into content/
    python3 tools/themes/make_themes.py --check    # exits 1 when a checked-in file differs
    python3 tools/themes/make_themes.py --sheet DIR  # also writes one doll sheet per theme to look at

The game never runs it: the files it writes are checked in and read like any other content.
After changing a line's text, record its voices again (content/sounds/battle/README.md).
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalog  # noqa: E402
import lines  # noqa: E402
import scenes  # noqa: E402
from garments import ANCHORS  # noqa: E402
from paper import Drawing  # noqa: E402

CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))

ART_ITEMS = "art/battle/wardrobe"
ART_THEMES = "art/battle/themes"
SETS = "prefabs/battle/sets"
THEME_RECORDS = "ThemeData"
DIALOG_RECORDS = "BattleDialog"

# The book's page: the set camera's orthographic size 18.68 over a 1252 x 1868 texture.
PAGE_HALF_H = 18.68
PAGE_HALF_W = 18.68 * 1252 / 1868
COLUMNS = (-8.347, 0.0, 8.347)
PAGE_TOP, PAGE_BOTTOM = 16.6, -16.6
PAGE_LAYER = 8

SYMMETRIC_SLOTS = {"HEAD", "HAIR", "UPPER", "JACKET", "LOWER", "SOCK", "SHOE"}
# The least canvas of a slot: the existing wardrobe's silhouette, so every file of a slot keeps
# its anchor inside the picture and small pieces (a clip, a bow) still share the slot's frame.
SLOT_BOX = {
    "HEAD": (-3.3, 9.0, 3.3, 13.0), "HAIR": (-3.6, 3.0, 3.6, 11.85), "UPPER": (-3.9, -0.1, 3.9, 5.0),
    "JACKET": (-3.95, -0.2, 3.95, 5.1), "LOWER": (-2.2, -3.3, 2.2, 1.8), "SOCK": (-1.8, -10.35, 1.8, -4.0),
    "SHOE": (-1.95, -10.45, 1.95, -8.55), "HAND": (1.6, -3.6, 5.0, 2.2),
}
PROP_SLOTS = {"PROP_LEFT", "PROP_RIGHT", "PROP_CENTER"}


class Output:
    def __init__(self, root, check):
        self.root = root
        self.check = check
        self.written = set()
        self.differs = []

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        self.written.add(os.path.normpath(path))
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            return
        if self.check:
            self.differs.append(rel)
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, path)

    def stale(self, folders):
        """Files in the generator's own folders that it no longer makes."""
        out = []
        for folder in folders:
            top = os.path.join(self.root, folder)
            for base, _, files in os.walk(top):
                for name in files:
                    path = os.path.normpath(os.path.join(base, name))
                    if path not in self.written and (name.endswith(".svg") or name.endswith(".json")):
                        out.append(os.path.relpath(path, self.root))
        return sorted(out)


def dump(doc):
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def draw_item(item):
    d = Drawing()
    item.draw(d)
    slot = item.slot
    anchor = ANCHORS[slot]
    sym = anchor[0] if slot in SYMMETRIC_SLOTS or slot in PROP_SLOTS else None
    return d.svg(anchor, box=SLOT_BOX.get(slot), symmetric_x=sym)


def layout(sizes):
    """Page positions of the items' boxes, in rows of three like the story sets: the rows spread
    evenly down the page and each item's box is centred on its row. A page whose rows do not fit
    is laid out in columns instead."""
    rows = [list(range(i, min(i + len(COLUMNS), len(sizes)))) for i in range(0, len(sizes), len(COLUMNS))]
    heights = [max(sizes[i][1] for i in row) for row in rows]
    gap = (PAGE_TOP - PAGE_BOTTOM - sum(heights)) / (len(rows) + 1)
    if gap >= 0.4:
        centres = [None] * len(sizes)
        y = PAGE_TOP
        for row, h in zip(rows, heights):
            y -= gap
            for k, i in enumerate(row):
                centres[i] = (COLUMNS[k], y - h / 2)
            y -= h
        return centres
    return layout_columns(sizes)


def layout_columns(sizes):
    """Each item goes to the column that is least full; each column spreads its items evenly."""
    columns = [[] for _ in COLUMNS]
    heights = [0.0] * len(COLUMNS)
    for i, (w, h) in enumerate(sizes):
        c = min(range(len(COLUMNS)), key=lambda k: (heights[k], k))
        columns[c].append(i)
        heights[c] += h
    centres = [None] * len(sizes)
    for c, members in enumerate(columns):
        if not members:
            continue
        total = sum(sizes[i][1] for i in members)
        gap = (PAGE_TOP - PAGE_BOTTOM - total) / (len(members) + 1)
        if gap < 0.4:
            raise SystemExit("make_themes: column %d of a page is too full (%.2f units)" % (c, total))
        y = PAGE_TOP
        for i in members:
            y -= gap
            centres[i] = (COLUMNS[c], y - sizes[i][1] / 2)
            y -= sizes[i][1]
    return centres


def set_prefab(theme, page, drawn):
    sizes = [drawn[item.name][1] for item in page.items]
    centres = layout(sizes)
    children = []
    for item, (bx, by) in zip(page.items, centres):
        _, size, centre = drawn[item.name]
        px, py = round(bx - centre[0], 3), round(by - centre[1], 3)
        children.append({
            "name": item.name,
            "layer": PAGE_LAYER,
            "transform": {"position": [px, py, 0]},
            "components": [
                {"type": "SpriteRenderer", "_sprite": "%s/%s/%s" % (ART_ITEMS, theme.key, item.name)},
                {"type": "BoxCollider", "_center": [round(centre[0], 3), round(centre[1], 3), 0],
                 "_size": [round(size[0], 3), round(size[1], 3), 1]},
                {"type": "ItemWearable", "_itemSet": {"ref": "set"}, "_slotID": item.slot,
                 "_slotConflict": item.conflict, "_position": [0, 0, 0], "_costInCoin": item.coins,
                 "_isRequireAds": item.ads},
            ],
        })
    return {
        "name": page.name,
        "components": [{
            "type": "ItemSets", "id": "set", "_catalogName": page.title, "_catalogNameData": page_titles(page),
            "_content": {"ref": "content"}, "_camera": {"ref": "cam"},
            "_isHalfSet": page.partner is not None, "_otherSets": page.partner or "",
        }],
        "children": [
            {"name": "PageCamera", "transform": {"position": [0, 0, -20]},
             "components": [{"type": "Camera", "id": "cam", "enabled": False, "_orthographic": True,
                             "_orthographicSize": PAGE_HALF_H, "_clearFlags": "SolidColor",
                             "_backgroundColor": "#00000000", "_cullingMask": 256}]},
            {"name": "Content", "id": "content", "children": children},
        ],
    }


# The page titles on the book's tabs, in English, Vietnamese, Russian and Spanish.
TITLES = {
    "Royal Ball": ["Royal Ball", "Dạ hội hoàng gia", "Королевский бал", "Baile real"],
    "Royal Bodice": ["Royal Bodice", "Áo cung đình", "Королевский корсаж", "Corpiño real"],
    "Royal Skirt": ["Royal Skirt", "Váy cung đình", "Королевская юбка", "Falda real"],
    "Beach Day": ["Beach Day", "Ngày đi biển", "День на пляже", "Día de playa"],
    "Sunny Top": ["Sunny Top", "Áo nắng hè", "Летний топ", "Top soleado"],
    "Beach Shorts": ["Beach Shorts", "Quần short đi biển", "Пляжные шорты", "Shorts de playa"],
    "Fairy Garden": ["Fairy Garden", "Vườn tiên", "Сад фей", "Jardín de hadas"],
    "Petal Top": ["Petal Top", "Áo cánh hoa", "Топ-лепесток", "Top de pétalos"],
    "Petal Skirt": ["Petal Skirt", "Váy cánh hoa", "Юбка-лепесток", "Falda de pétalos"],
    "Office Chic": ["Office Chic", "Công sở thanh lịch", "Офисный шик", "Elegancia de oficina"],
    "Desk Top": ["Desk Top", "Áo công sở", "Офисная блузка", "Blusa de oficina"],
    "Smart Trousers": ["Smart Trousers", "Quần tây", "Строгие брюки", "Pantalón de vestir"],
    "Rock Star": ["Rock Star", "Ngôi sao nhạc rock", "Рок-звезда", "Estrella de rock"],
    "Stage Top": ["Stage Top", "Áo sân khấu", "Сценический топ", "Top de escenario"],
    "Stage Pants": ["Stage Pants", "Quần sân khấu", "Сценические брюки", "Pantalón de escenario"],
    "Space Party": ["Space Party", "Tiệc vũ trụ", "Космическая вечеринка", "Fiesta espacial"],
    "Cosmic Top": ["Cosmic Top", "Áo vũ trụ", "Космический топ", "Top cósmico"],
    "Orbit Skirt": ["Orbit Skirt", "Váy quỹ đạo", "Юбка «Орбита»", "Falda orbital"],
    "Sport Day": ["Sport Day", "Ngày hội thể thao", "День спорта", "Día deportivo"],
    "Team Top": ["Team Top", "Áo đồng đội", "Командная футболка", "Camiseta de equipo"],
    "Team Pants": ["Team Pants", "Quần đồng đội", "Командные штаны", "Pantalón de equipo"],
    "Cozy Winter": ["Cozy Winter", "Mùa đông ấm áp", "Уютная зима", "Invierno acogedor"],
    "Knit Top": ["Knit Top", "Áo len", "Вязаный свитер", "Jersey de punto"],
    "Warm Layers": ["Warm Layers", "Áo ấm nhiều lớp", "Тёплые слои", "Capas cálidas"],
}


def page_titles(page):
    if page.title not in TITLES:
        raise ValueError("the page %s has no title in every language" % page.title)
    return TITLES[page.title]


def theme_record(theme):
    return {
        "type": "ThemeDataSO",
        "_bg": "%s/%s/Background" % (ART_THEMES, theme.key),
        "_itemSets": ["%s/%s/%s" % (SETS, theme.key, page.file) for page in theme.pages],
        "_preview": "%s/%s/Preview" % (ART_THEMES, theme.key),
    }


def dialog_record(speaker, n, texts):
    return {
        "type": "BattleDialogSO",
        "_textData": texts,
        "_audioClipData": ["sounds/battle/%s%d_%s" % (speaker, n, lang) for lang in lines.LANGUAGES],
        "_isPlayer": speaker == "Player",
    }


def check_names(themes):
    """Item names are unlock keys: unique across the whole wardrobe."""
    seen = {}
    for folder in ("prefabs/sets", "Collections/Sets"):
        top = os.path.join(CONTENT, folder)
        for base, _, files in os.walk(top):
            for name in files:
                if name.endswith(".json"):
                    with open(os.path.join(base, name), encoding="utf-8") as f:
                        doc = json.load(f)
                    for child in doc.get("children", [])[1:2]:
                        for it in child.get("children", []):
                            seen[it["name"]] = os.path.join(folder, name)
    pages = set()
    for theme in themes:
        for page in theme.pages:
            if page.name in pages:
                raise SystemExit("make_themes: two sets are named %r" % page.name)
            pages.add(page.name)
            for item in page.items:
                where = "%s/%s" % (theme.key, page.name)
                if item.name in seen:
                    raise SystemExit("make_themes: item %r of %s is also in %s" % (item.name, where, seen[item.name]))
                seen[item.name] = where
    for theme in themes:
        names = {p.name for p in theme.pages}
        for page in theme.pages:
            if page.partner is not None and page.partner not in names:
                raise SystemExit("make_themes: %s names a partner %r that is not in its theme" % (page.name,
                                                                                                  page.partner))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 if a file is not up to date")
    ap.add_argument("--sheet", metavar="DIR", help="also write a doll sheet per theme into DIR")
    ap.add_argument("--content", default=CONTENT)
    args = ap.parse_args()

    themes = catalog.THEMES
    check_names(themes)
    out = Output(args.content, args.check)

    for theme in themes:
        drawn = {}
        for page in theme.pages:
            for item in page.items:
                drawn[item.name] = draw_item(item)
                out.write("%s/%s/%s.svg" % (ART_ITEMS, theme.key, item.name), drawn[item.name][0])
        for page in theme.pages:
            out.write("%s/%s/%s.json" % (SETS, theme.key, page.file), dump(set_prefab(theme, page, drawn)))
        out.write("%s/%s/Background.svg" % (ART_THEMES, theme.key), scenes.background(theme.key))
        out.write("%s/%s/Reel.svg" % (ART_THEMES, theme.key), scenes.picture(theme.key))
        out.write("%s/%s/Preview.svg" % (ART_THEMES, theme.key), scenes.preview(theme))
        out.write("%s/%d.json" % (THEME_RECORDS, theme.index), dump(theme_record(theme)))
        if args.sheet:
            os.makedirs(args.sheet, exist_ok=True)
            with open(os.path.join(args.sheet, "%d-%s.svg" % (theme.index, theme.key)), "w") as f:
                f.write(scenes.sheet(theme, CONTENT))

    for speaker, sets in (("Player", lines.PLAYER), ("Bot", lines.BOT)):
        for n, texts in enumerate(sets, start=1):
            out.write("%s/%s%d.json" % (DIALOG_RECORDS, speaker, n), dump(dialog_record(speaker, n, texts)))

    stale = out.stale([ART_ITEMS, ART_THEMES, SETS, THEME_RECORDS, DIALOG_RECORDS])
    if args.check:
        for rel in out.differs:
            print("out of date: %s" % rel)
        for rel in stale:
            print("no longer made: %s" % rel)
        return 1 if out.differs or stale else 0
    for rel in stale:
        print("make_themes: %s is no longer made; remove it" % rel)
    return 0


if __name__ == "__main__":
    sys.exit(main())
