"""The Halloween wardrobe: three sets (Witch, Pumpkin, Moonlight), one look each, drawn on the
doll's own axes with the slot anchors and silhouettes of content/art/README.md ("Doll space").

A garment kind is drawn once (a function of its colours and trims); a set picks kinds and looks.
Every item is written on its slot's canvas, and the set prefab places it on the page like the
other sets do.
"""

import importlib.util
import json
import os

import paper  # noqa: F401  (puts tools/storygen on the path)
import stage

# The set prefab is the story generator's (tools/storygen/wardrobe.py, same module name as this one).
_spec = importlib.util.spec_from_file_location(
    "storygen_wardrobe", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "storygen", "wardrobe.py"))
storygen_wardrobe = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(storygen_wardrobe)
from paper import (PLUM, WHITE, cheeks, eyes, flat, group, mix, n, piece, shade, shape, smile, star, stroke, svg)

# kind: (canvas x0, y0, x1, y1), anchor, slot, slot conflicts, page position of the anchor
KINDS = {
    "UPPER": ((-3.9, -0.1, 3.9, 5.0), (0, 2.0), "UPPER", [], (-8.347, 12.004)),
    "DRESS": ((-3.9, -4.7, 3.9, 5.0), (0, 2.0), "UPPER", ["LOWER"], (-8.347, 14.303)),
    "SKIRT": ((-3.0, -4.4, 3.0, 1.8), (0, -3.0), "LOWER", [], (0.0, 10.753)),
    "JACKET": ((-3.95, -0.2, 3.95, 5.1), (0, 2.0), "JACKET", [], (8.347, 12.003)),
    "SOCK": ((-1.8, -10.35, 1.8, -4.0), (0, -8.0), "SOCK", [], (-8.347, -0.825)),
    "TIGHTS": ((-1.8, -10.35, 1.8, -0.6), (0, -8.0), "SOCK", [], (-8.347, -2.525)),
    "SHOE": ((-1.95, -10.45, 1.95, -8.55), (0, -9.5), "SHOE", [], (0.0, 0.0)),
    "HEAD": ((-3.3, 9.0, 3.3, 13.0), (0, 10.5), "HEAD", [], (8.347, -0.5)),
    "TALLHAT": ((-3.3, 9.0, 3.3, 15.4), (0, 10.5), "HEAD", [], (8.347, -1.5)),
    "HAIR": ((-3.6, 3.0, 3.6, 11.85), (0, 8.5), "HAIR", [], (-8.347, -11.378)),
    "HAND": ((1.6, -3.6, 5.0, 2.2), (3.3, 0.05), "HAND", [], (0.0, -11.703)),
    "PROP": ((-1.8, 0.0, 1.8, 3.6), (0, 0.0), "PROP_RIGHT", [], (8.347, -14.253)),
}


def mirror(points):
    return [(-x, y) for (x, y) in reversed(points)]


def poly(points):
    return shape("path", d="M" + " L".join("%s %s" % (n(x), n(y)) for x, y in points) + " Z")


def sym(right):
    """A symmetric outline from its right half, listed top to bottom."""
    return poly(list(right) + mirror(right))


# ---- garment kinds ---------------------------------------------------------------------------

def top(fill, trim, motif=None, long_hem=False):
    hem = -0.05 if long_hem else 0.3
    sleeves = [poly([(1.45, 4.45), (2.0, 4.2), (2.55, 2.95), (1.9, 2.55), (1.45, 3.2)])]
    sleeves.append(poly(mirror([(1.45, 4.45), (2.0, 4.2), (2.55, 2.95), (1.9, 2.55), (1.45, 3.2)])))
    body = sym([(0.55, 4.72), (1.5, 4.45), (1.45, 3.0), (1.3, 1.6), (1.55, hem)])
    b = piece(sleeves + [body], fill)
    b.append(flat(shape("path", d="M-0.55 4.72 Q0 4.1 0.55 4.72 Z"), trim))
    b.append(stroke(shape("path", d="M-1.5 %s L1.5 %s" % (n(hem + 0.18), n(hem + 0.18))), trim, 0.14))
    b.append(flat(shape("path", d="M0.9 1.6 L1.3 1.6 L1.5 %s L1.0 %s Z" % (n(hem), n(hem))), shade(fill)))
    if motif:
        b += motif(0, 2.4)
    return b


def dress(fill, trim, hem_points=True):
    sleeves = [poly([(1.45, 4.45), (2.05, 4.2), (2.6, 2.95), (1.95, 2.55), (1.45, 3.2)])]
    sleeves.append(poly(mirror([(1.45, 4.45), (2.05, 4.2), (2.6, 2.95), (1.95, 2.55), (1.45, 3.2)])))
    if hem_points:
        hem = [(2.8, -3.8), (1.9, -3.3), (1.4, -3.9), (0.7, -3.35), (0.0, -3.95)]
        right = [(0.55, 4.72), (1.5, 4.45), (1.45, 3.0), (1.25, 1.6), (2.2, -1.5)] + hem
        body = poly(right[:-1] + [right[-1]] + mirror(right[:-1]))
    else:
        body = sym([(0.55, 4.72), (1.5, 4.45), (1.45, 3.0), (1.25, 1.6), (2.7, -3.8)])
    b = piece(sleeves + [body], fill)
    b.append(flat(shape("path", d="M-0.55 4.72 Q0 4.0 0.55 4.72 Z"), trim))
    b.append(flat(shape("rect", x=-1.32, y=1.35, width=2.64, height=0.4, rx=0.15), trim))
    b.append(flat(shape("path", d="M1.0 1.3 L1.3 1.3 L2.4 -2.4 L1.6 -2.2 Z"), shade(fill)))
    for (x, y) in [(-1.0, -1.4), (0.9, -0.6), (-0.2, -2.5), (1.5, -2.6), (-1.7, -2.8), (0.2, 0.3)]:
        b.append(flat(star(x, y, 0.2), stage.BUTTER))
    return b


def skirt(fill, trim, ruffle=False, points=False):
    if points:
        right = [(1.35, 1.35), (1.5, 0.6), (2.55, -2.5), (1.85, -2.1), (1.3, -2.8), (0.65, -2.2), (0.0, -2.9)]
        body = poly(right + mirror(right[:-1]))
    else:
        body = sym([(1.35, 1.35), (1.5, 0.6), (2.5, -2.3), (2.2, -2.75), (0.0, -2.85)])
    b = piece([body], fill)
    b.append(flat(shape("rect", x=-1.4, y=0.95, width=2.8, height=0.4, rx=0.15), trim))
    b.append(flat(shape("path", d="M0.6 0.9 L1.2 0.9 L1.9 -2.3 L1.0 -2.5 Z"), shade(fill)))
    if ruffle:
        for i in range(7):
            x = -2.1 + i * 0.7
            b.append(flat(shape("circle", cx=x, cy=-2.6, r=0.36), trim))
    return b


def jacket(fill, trim, bat_wing=False):
    sleeve = [(1.55, 4.5), (2.0, 4.25), (3.0, 2.0), (3.6, 0.55), (2.85, 0.3), (2.1, 1.95), (1.42, 3.3)]
    if bat_wing:
        sleeve = [(1.55, 4.5), (2.1, 4.3), (3.7, 2.6), (3.45, 1.9), (3.6, 0.55), (2.85, 0.3), (2.6, 1.4),
                  (2.1, 1.95), (1.42, 3.3)]
    front = [(0.45, 4.7), (1.65, 4.5), (1.75, 3.6), (1.5, 3.2), (1.45, 1.6), (1.8, 0.1), (0.55, 0.05), (0.5, 2.6),
             (0.3, 4.1)]
    b = piece([poly(sleeve), poly(mirror(sleeve)), poly(front), poly(mirror(front))], fill)
    b.append(stroke(shape("path", d="M0.5 0.1 L0.5 2.6 L0.32 4.1"), trim, 0.14))
    b.append(stroke(shape("path", d="M-0.5 0.1 L-0.5 2.6 L-0.32 4.1"), trim, 0.14))
    for y in (0.6, 1.6, 2.6):
        b.append(flat(shape("circle", cx=0.85, cy=y, r=0.12), trim))
    b.append(stroke(shape("path", d="M3.0 0.6 L3.5 0.75 M-3.0 0.6 L-3.5 0.75"), trim, 0.16))
    return b


def tights(fill, stripe):
    leg = [(1.45, -0.9), (1.5, -4.5), (1.25, -8.6), (1.5, -9.6), (1.45, -10.05), (0.4, -10.05), (0.42, -8.6),
           (0.45, -4.5), (0.3, -0.9)]
    b = piece([poly(leg), poly(mirror(leg))], fill)
    for i in range(9):
        y = -1.6 - i * 0.95
        b.append(stroke(shape("path", d="M0.45 %s L1.45 %s M-0.45 %s L-1.45 %s" % (n(y), n(y - 0.1), n(y), n(y - 0.1))),
                        stripe, 0.34))
    return b


def socks(fill, trim, knee=True):
    top_y = -4.9 if knee else -8.4
    leg = [(1.45, top_y), (1.25, -8.6), (1.5, -9.6), (1.45, -10.05), (0.4, -10.05), (0.42, -8.6), (0.45, top_y)]
    b = piece([poly(leg), poly(mirror(leg))], fill)
    b.append(stroke(shape("path", d="M0.45 %s L1.45 %s M-0.45 %s L-1.45 %s" % ((n(top_y + 0.02),) * 4)), trim, 0.3))
    for x in (0.95, -0.95):
        b.append(flat(shape("circle", cx=x, cy=top_y - 1.2, r=0.16), trim))
    return b


def shoes(fill, trim, pointed=False, buckle=None):
    right = [(1.25, -9.05), (1.62, -9.55), (1.62, -10.1), (0.3, -10.1), (0.33, -9.05)]
    if pointed:
        right = [(1.25, -9.05), (1.6, -9.5), (1.95, -9.7), (1.75, -10.12), (0.3, -10.1), (0.33, -9.05)]
    b = piece([poly(right), poly(mirror(right))], fill)
    b.append(stroke(shape("path", d="M0.35 -9.4 L1.3 -9.4 M-0.35 -9.4 L-1.3 -9.4"), trim, 0.14))
    if buckle:
        for x in (0.95, -0.95):
            b += buckle(x, -9.65)
    return b


def witch_hat(fill, band):
    b = piece([shape("ellipse", cx=0, cy=10.35, rx=3.1, ry=0.45),
               poly([(-1.7, 10.4), (-0.2, 14.6), (0.5, 15.1), (1.3, 14.7), (0.5, 14.4), (1.7, 10.4)])], fill)
    b.append(flat(poly([(-1.62, 10.6), (1.62, 10.6), (1.5, 11.1), (-1.5, 11.1)]), band))
    b.append(flat(star(0.2, 12.2, 0.35), stage.BUTTER))
    b.append(flat(poly([(0.6, 10.5), (1.7, 10.4), (1.1, 13.0)]), shade(fill)))
    return b


def ear_band(fill, inner):
    b = piece([shape("path", d="M-2.5 10.3 Q0 11.9 2.5 10.3 L2.3 10.0 Q0 11.5 -2.3 10.0 Z"),
               poly([(1.0, 11.1), (2.4, 12.7), (2.2, 10.6)]), poly([(-1.0, 11.1), (-2.4, 12.7), (-2.2, 10.6)])], fill)
    b.append(flat(poly([(1.35, 11.0), (2.15, 12.0), (2.05, 10.85)]), inner))
    b.append(flat(poly([(-1.35, 11.0), (-2.15, 12.0), (-2.05, 10.85)]), inner))
    return b


def beret(fill, leaf):
    b = piece([shape("ellipse", cx=0.2, cy=10.9, rx=2.8, ry=1.0)], fill)
    b.append(flat(shape("ellipse", cx=0.2, cy=10.6, rx=2.6, ry=0.5), shade(fill)))
    for x in (-1.3, -0.4, 0.5, 1.4):
        b.append(stroke(shape("path", d="M%s 10.3 Q%s 10.9 %s 11.7" % (n(x), n(x + 0.2), n(x))), shade(fill, 0.25),
                        0.06))
    b += piece([shape("rect", x=0.0, y=11.7, width=0.35, height=0.7, rx=0.12)], "#8CBF7A", edge=0.12)
    b += piece([shape("path", d="M0.35 12.2 C1.0 12.8 1.7 12.5 1.9 12.1 C1.4 11.8 0.8 11.9 0.35 12.2 Z")], leaf,
               edge=0.12)
    return b


def hair(fill, style):
    """Cap over the head with a fringe and locks at the sides, leaving the face open."""
    cap = shape("path", d="M-2.95 8.2 C-3.1 10.4 -1.8 11.5 0 11.5 C1.8 11.5 3.1 10.4 2.95 8.2 "
                          "C2.6 9.0 2.4 9.4 1.9 9.5 C1.2 9.9 0.6 9.3 0.1 9.8 C-0.5 9.3 -1.2 9.9 -1.9 9.5 "
                          "C-2.4 9.4 -2.6 9.0 -2.95 8.2 Z")
    parts = [cap]
    if style == "long":
        parts += [shape("path", d="M2.6 9.0 C3.3 8.0 3.4 5.8 3.2 4.2 C2.8 4.6 2.3 4.4 2.0 4.0 C2.4 5.5 2.6 7.0 2.3 8.2 Z"),
                  shape("path", d="M-2.6 9.0 C-3.3 8.0 -3.4 5.8 -3.2 4.2 C-2.8 4.6 -2.3 4.4 -2.0 4.0 C-2.4 5.5 "
                                  "-2.6 7.0 -2.3 8.2 Z")]
    elif style == "buns":
        parts += [shape("circle", cx=2.6, cy=10.9, r=0.95), shape("circle", cx=-2.6, cy=10.9, r=0.95),
                  shape("path", d="M2.6 8.8 C3.1 8.0 3.0 7.0 2.7 6.4 C2.4 7.0 2.3 7.8 2.3 8.4 Z"),
                  shape("path", d="M-2.6 8.8 C-3.1 8.0 -3.0 7.0 -2.7 6.4 C-2.4 7.0 -2.3 7.8 -2.3 8.4 Z")]
    else:  # bob
        parts += [shape("path", d="M2.7 9.2 C3.2 8.3 3.2 6.6 2.9 5.8 C2.5 5.9 2.2 5.8 2.0 5.6 C2.3 6.6 2.4 7.6 2.3 8.4 Z"),
                  shape("path", d="M-2.7 9.2 C-3.2 8.3 -3.2 6.6 -2.9 5.8 C-2.5 5.9 -2.2 5.8 -2.0 5.6 C-2.3 6.6 "
                                  "-2.4 7.6 -2.3 8.4 Z")]
    b = piece(parts, fill)
    b.append(stroke(shape("path", d="M-1.6 10.9 Q0 11.3 1.4 10.8"), mix(fill, WHITE, 0.35), 0.12))
    b.append(stroke(shape("path", d="M2.4 8.6 C2.6 7.6 2.6 6.4 2.4 5.2"), shade(fill, 0.25), 0.08)
             if style == "long" else stroke(shape("path", d="M2.1 9.3 Q2.5 9.0 2.6 8.4"), shade(fill, 0.25), 0.08))
    return b


def broom():
    b = piece([shape("rect", x=3.15, y=-3.3, width=0.3, height=5.2, rx=0.12, transform="rotate(-8 3.3 0)")],
              "#C98B6B")
    b += piece([poly([(2.6, -3.5), (4.2, -3.5), (3.8, -2.2), (3.0, -2.2)])], stage.BUTTER)
    b.append(stroke(shape("path", d="M3.0 -3.4 L3.15 -2.4 M3.4 -3.45 L3.4 -2.3 M3.8 -3.4 L3.65 -2.4"),
                    shade(stage.BUTTER, 0.3), 0.06))
    b.append(flat(shape("rect", x=2.95, y=-2.4, width=0.9, height=0.25, rx=0.08), "#A58BD0"))
    return b


def lantern_bucket():
    b = piece([shape("path", d="M3.3 0.1 Q2.4 -0.2 2.1 -0.7"), shape("path", d="M3.3 0.1 Q4.2 -0.2 4.5 -0.7")],
              "#7A6A82", edge=0.08, line=0.06)
    b += group(stage.pumpkin_body(0.85, face=True), "translate(3.3 -2.9)")
    b.append(stroke(shape("path", d="M2.2 -0.9 Q3.3 -0.1 4.4 -0.9"), "#7A6A82", 0.08))
    return b


def bat_wand():
    b = piece([shape("rect", x=3.18, y=-3.3, width=0.24, height=4.1, rx=0.1)], "#C9B6E4")
    body, _box, _p = stage.bat()
    b += group(body, "translate(3.3 1.2) scale(0.55)")
    return b


def prop_from_stage(draw, scale, dy=0.0):
    body, _box, _pivot = draw()
    return group(body, "translate(0 %s) scale(%s)" % (n(dy), n(scale)))


def bat_buckle(x, y):
    return [flat(shape("path", d="M%s %s l0.22 0.12 l0.22 -0.12 l-0.1 -0.16 l-0.12 0.06 l-0.12 -0.06 Z" % (
        n(x - 0.22), n(y))), stage.LAVENDER)]


def pumpkin_motif(x, y):
    return group(stage.pumpkin_body(0.42, face=True), "translate(%s %s)" % (n(x), n(y - 0.7)))


def bat_motif(x, y):
    body, _b, _p = stage.bat()
    return group(body, "translate(%s %s) scale(0.42)" % (n(x), n(y)))


PURPLE = "#8E6FC1"
NIGHT = "#5E4F86"
ORANGE = stage.PUMPKIN
LEAF = "#8CBF7A"

# The page titles on the book's tabs, in English, Vietnamese, Russian and Spanish.
TITLES = {
    "Witch": ["Witch", "Phù thủy", "Ведьма", "Bruja"],
    "Pumpkin": ["Pumpkin", "Bí ngô", "Тыква", "Calabaza"],
    "Moonlight": ["Moonlight", "Ánh trăng", "Лунный свет", "Luz de luna"],
}

# set name -> catalog name, [(item name, kind, drawing, coins, needs an advertisement)]
SETS = {
    "Witch": ("Witch", [
        ("WitchHat", "TALLHAT", lambda: witch_hat(NIGHT, ORANGE), 0, False),
        ("WitchDress", "DRESS", lambda: dress(PURPLE, stage.LAVENDER), 120, False),
        ("StarCardigan", "JACKET", lambda: jacket(NIGHT, stage.BUTTER), 0, False),
        ("StripeTights", "TIGHTS", lambda: tights(PURPLE, stage.MINT), 0, False),
        ("PointyBoots", "SHOE", lambda: shoes(NIGHT, ORANGE, pointed=True), 60, False),
        ("LongPlumHair", "HAIR", lambda: hair("#6A4C7E", "long"), 0, False),
        ("Broom", "HAND", broom, 0, False),
        ("BlackKitty", "PROP", lambda: prop_from_stage(stage.cat, 0.95, 0.2), 0, True),
        ("NightSkirt", "SKIRT", lambda: skirt(NIGHT, PURPLE, points=True), 0, False),
    ]),
    "Pumpkin": ("Pumpkin", [
        ("PumpkinTop", "UPPER", lambda: top(ORANGE, LEAF, motif=pumpkin_motif), 0, False),
        ("PuffSkirt", "SKIRT", lambda: skirt(ORANGE, stage.BUTTER, ruffle=True), 0, False),
        ("LeafJacket", "JACKET", lambda: jacket(LEAF, ORANGE), 0, False),
        ("PumpkinSocks", "SOCK", lambda: socks(stage.BUTTER, ORANGE), 0, False),
        ("OrangeFlats", "SHOE", lambda: shoes(ORANGE, LEAF), 0, False),
        ("PumpkinBeret", "HEAD", lambda: beret(ORANGE, LEAF), 0, True),
        ("GingerBuns", "HAIR", lambda: hair("#D9824E", "buns"), 0, False),
        ("LanternBucket", "HAND", lantern_bucket, 40, False),
        ("LittlePumpkin", "PROP", lambda: prop_from_stage(stage.pumpkin, 0.95, 0.25), 0, False),
    ]),
    "Moonlight": ("Moonlight", [
        ("BatTee", "UPPER", lambda: top(stage.LAVENDER, NIGHT, motif=bat_motif), 0, False),
        ("BatSkirt", "SKIRT", lambda: skirt(NIGHT, stage.LAVENDER, points=True), 0, False),
        ("BatWingCardigan", "JACKET", lambda: jacket(PURPLE, stage.LAVENDER, bat_wing=True), 0, True),
        ("MoonTights", "TIGHTS", lambda: tights(NIGHT, PURPLE), 0, False),
        ("BuckleShoes", "SHOE", lambda: shoes(PURPLE, stage.LAVENDER, buckle=bat_buckle), 0, False),
        ("BatEars", "HEAD", lambda: ear_band(NIGHT, stage.ROSE), 0, False),
        ("NightBob", "HAIR", lambda: hair("#3E3550", "bob"), 0, False),
        ("BatWand", "HAND", bat_wand, 80, False),
        ("FriendlyGhost", "PROP", lambda: prop_from_stage(stage.ghost, 0.95, 0.45), 0, False),
    ]),
}
SET_NAMES = list(SETS)


def item_object(set_name, name, kind, coins, ads):
    (x0, y0, x1, y1), (ax, ay), slot, conflicts, (px, py) = KINDS[kind]
    return {"name": name, "layer": 8, "transform": {"position": [px, py, 0]},
            "components": [{"type": "SpriteRenderer", "_sprite": "art/wardrobe/%s/%s" % (set_name, name)},
                           {"type": "BoxCollider", "_center": [round((x0 + x1) / 2 - ax, 3), round((y0 + y1) / 2 - ay, 3), 0],
                            "_size": [round(x1 - x0, 3), round(y1 - y0, 3), 1]},
                           {"type": "ItemWearable", "_itemSet": {"ref": "set"}, "_slotID": slot,
                            "_slotConflict": conflicts, "_position": [0, 0, 0], "_costInCoin": coins,
                            "_isRequireAds": ads}]}


def write_all(content):
    for set_name, (catalog, items) in SETS.items():
        folder = os.path.join(content, "art/wardrobe", set_name)
        os.makedirs(folder, exist_ok=True)
        for name, kind, draw, _coins, _ads in items:
            (x0, y0, x1, y1), anchor, _slot, _conf, _page = KINDS[kind]
            with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as f:
                f.write(svg(draw(), x0, y0, x1, y1, anchor))
        entries = [item_object(set_name, name, kind, coins, ads) for name, kind, _d, coins, ads in items]
        doc = storygen_wardrobe.set_prefab({"name": catalog, "titles": TITLES[catalog]}, entries)
        with open(os.path.join(content, "prefabs/sets", set_name + ".json"), "w", encoding="utf-8") as f:
            f.write(json.dumps(doc, ensure_ascii=False, indent=1) + "\n")
