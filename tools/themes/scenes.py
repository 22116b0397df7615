"""The theme pictures: the full-screen background, the reel picture and the outfit preview, and
the authoring sheet that shows each set on a doll.

Backgrounds are interface pictures of 1080 x 1920 reference pixels, the whole screen; the
ground line sits where the battle stands the dolls' feet, about a fifth of the screen from the
bottom. Reel pictures are 400 x 400 cards
for the draw's 420-pixel cells. The preview is drawn in the doll's units with its pivot at the
doll's (0, 6), where the doll shows it over its hair and top.
"""
import math
import os
import re

import backdrops
from garments import ANCHORS
from paper import Drawing

PREVIEW_PIVOT = (0.0, 6.0)


def _item_body(item):
    d = Drawing()
    item.draw(d)
    x, y = (0.0, 0.0)
    if item.slot.startswith("PROP_"):
        x, y = {"PROP_LEFT": (-4.0, -10.0), "PROP_RIGHT": (4.0, -10.0), "PROP_CENTER": (0.0, -10.0)}[item.slot]
    return d, x, y


def _compose(items):
    """One doll-space group of items, each keeping its own white edge; and their bounds."""
    parts, xs, ys = [], [], []
    for item in items:
        d, x, y = _item_body(item)
        x0, y0, x1, y1 = d.bounds()
        xs += [x0 + x, x1 + x]
        ys += [y0 + y, y1 + y]
        inner = "\n".join(d.body())
        parts.append('<g transform="translate(%.3f %.3f)">%s</g>' % (x, y, inner) if (x or y) else "<g>%s</g>" % inner)
    return parts, (min(xs), min(ys), max(xs), max(ys))


def preview(theme):
    items = [theme.item(n) for n in theme.preview]
    parts, (x0, y0, x1, y1) = _compose(items)
    half = max(abs(x0), abs(x1))
    x0, x1 = math.floor(-half * 20) / 20, math.ceil(half * 20) / 20
    y0, y1 = math.floor(y0 * 20) / 20, math.ceil(y1 * 20) / 20
    w, h = round((x1 - x0) * 100), round((y1 - y0) * 100)
    px = (PREVIEW_PIVOT[0] - x0) / (x1 - x0)
    py = (PREVIEW_PIVOT[1] - y0) / (y1 - y0)
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d" '
            'data-pivot="%.4f %.4f">\n<g transform="matrix(100 0 0 -100 %.1f %.1f)">\n%s\n</g>\n</svg>\n'
            % (w, h, w, h, px, py, -x0 * 100, y1 * 100, "\n".join(parts)))


def background(key):
    return backdrops.BACKGROUNDS[key]()


def picture(key):
    return backdrops.PICTURES[key]()


# ---------------------------------------------------------------------------------- sheet

def _svg_inner(path):
    with open(path, encoding="utf-8") as f:
        t = f.read()
    vb = re.search(r'viewBox="([\d.\s-]+)"', t).group(1).split()
    w, h = float(vb[2]), float(vb[3])
    pv = re.search(r'data-pivot="([-\d.]+) ([-\d.]+)"', t)
    px, py = float(pv.group(1)), float(pv.group(2))
    return t[t.index(">", t.index("<svg")) + 1: t.rindex("</svg>")], w, h, px, py


def _placed(path, ax, ay, cx, cy):
    body, w, h, px, py = _svg_inner(path)
    return '<g transform="translate(%.1f %.1f)">%s</g>' % (cx + 100 * ax - px * w, cy - 100 * ay - (1 - py) * h, body)


ORDER = ["PROP_CENTER", "SOCK", "SHOE", "UPPER", "LOWER", "JACKET", "HAIR", "HEAD", "HAND", "PROP_LEFT", "PROP_RIGHT"]


def sheet(theme, content):
    """Every set of the theme on a doll (a half set with its partner), then the preview: for
    looking at a theme while drawing it, not for the game."""
    pages = {p.name: p for p in theme.pages}
    outfits = []
    for page in theme.pages:
        items = list(page.items)
        if page.partner:
            items += pages[page.partner].items
        outfits.append(items)
    cell_w, cell_h = 1000, 2400
    out = []
    for i, items in enumerate(outfits):
        doll = "Doll%d" % (i % 4 + 1)
        cx, cy = cell_w * i + cell_w / 2, 1300
        base = os.path.join(content, "art", "dolls", doll)
        worn = {}
        for it in items:  # one item per slot: the first of each
            worn.setdefault(it.slot, it)
        layer = [_placed(os.path.join(base, "Body.svg"), 0, 0, cx, cy)]
        for slot in ORDER:
            it = worn.get(slot)
            if not it:
                if slot == "HAIR":
                    layer.append(_placed(os.path.join(base, "Head.svg"), 0, 8.2, cx, cy))
                    layer.append(_placed(os.path.join(base, "Eyes.svg"), 0, 8.0, cx, cy))
                    layer.append(_placed(os.path.join(base, "Lips.svg"), 0, 6.6, cx, cy))
                    layer.append(_placed(os.path.join(base, "Hair.svg"), 0, 8.5, cx, cy))
                continue
            if slot == "HAIR":
                layer.append(_placed(os.path.join(base, "Head.svg"), 0, 8.2, cx, cy))
                layer.append(_placed(os.path.join(base, "Eyes.svg"), 0, 8.0, cx, cy))
                layer.append(_placed(os.path.join(base, "Lips.svg"), 0, 6.6, cx, cy))
            path = os.path.join(content, "art", "battle", "wardrobe", theme.key, it.name + ".svg")
            ax, ay = ANCHORS[slot]
            if slot.startswith("PROP_"):
                ax, ay = {"PROP_LEFT": (-4.0, -10.0), "PROP_RIGHT": (4.0, -10.0), "PROP_CENTER": (0.0, -10.0)}[slot]
            layer.append(_placed(path, ax, ay, cx, cy))
        out.append("".join(layer))
    n = len(outfits)
    cx, cy = cell_w * n + cell_w / 2, 1300
    base = os.path.join(content, "art", "dolls", "Doll1")
    prev = os.path.join(content, "art", "battle", "themes", theme.key, "Preview.svg")
    out.append(_placed(os.path.join(base, "Body.svg"), 0, 0, cx, cy) +
               _placed(os.path.join(base, "Head.svg"), 0, 8.2, cx, cy) +
               _placed(os.path.join(base, "Eyes.svg"), 0, 8.0, cx, cy) +
               _placed(os.path.join(base, "Lips.svg"), 0, 6.6, cx, cy) + _placed(prev, 0, 6.0, cx, cy))
    W = cell_w * (n + 1)
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d">'
            '<rect width="%d" height="%d" fill="#FFF6E9"/>%s</svg>' % (W, cell_h, W, cell_h, W, cell_h, "".join(out)))
