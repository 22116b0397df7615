"""Base shapes of the wardrobe, one per garment kind, drawn on the doll's own axes.

Every kind keeps the slot's anchor and silhouette (content/art/README.md, "Doll space"), so any
top goes with any skirt. A set's item is a kind plus its look: colours, a print, trims and small
shape changes (a longer hem, a wider brim, another sleeve).
"""

import math

from svgkit import (C, Drawing, E, P, R, WHITE, PLUM, heart_path, light, mirror, outline, poly, shade,
                    smooth, star_points)

# Slot canvases (world units of the doll): every item of a slot is written on the same box.
CANVAS = {
    "UPPER": (-3.9, -0.1, 3.9, 5.0),
    "DRESS": (-3.9, -4.7, 3.9, 5.0),
    "JACKET": (-3.95, -0.2, 3.95, 5.1),
    "SKIRT": (-3.0, -4.4, 3.0, 1.8),
    "TROUSERS": (-2.2, -9.4, 2.2, 1.8),
    "SOCK": (-1.8, -10.35, 1.8, -4.0),
    "TIGHTS": (-1.8, -10.35, 1.8, -0.6),
    "SHOE": (-1.95, -10.45, 1.95, -8.55),
    "HEAD": (-3.3, 9.0, 3.3, 13.0),
    "HAIR": (-3.6, 3.0, 3.6, 11.85),
    "HAND": (1.6, -3.6, 5.0, 2.2),
    "PROP": (-1.8, 0.0, 1.8, 3.6),
}
ANCHOR = {"UPPER": (0, 2.0), "DRESS": (0, 2.0), "JACKET": (0, 2.0), "SKIRT": (0, -3.0), "TROUSERS": (0, -3.0),
          "SOCK": (0, -8.0), "TIGHTS": (0, -8.0), "SHOE": (0, -9.5), "HEAD": (0, 10.5), "HAIR": (0, 8.5),
          "HAND": (3.3, 0.05), "PROP": (0, 0.0)}


def sym(right):
    """A symmetric outline from its right half (listed top to bottom)."""
    return list(right) + mirror(right)


def inside(pt, polygon):
    x, y = pt
    n = len(polygon)
    hit = False
    for i in range(n):
        x1, y1 = polygon[i]
        x2, y2 = polygon[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            hit = not hit
    return hit


def motif(d, kind, x, y, s, color):
    """A small print motif."""
    if kind == "dot":
        d.fill(C(x, y, 0.11 * s), color)
    elif kind == "star":
        d.fill(P(poly(star_points(x, y, 0.2 * s))), color)
    elif kind == "heart":
        d.fill(P(heart_path(x, y, 0.16 * s)), color)
    elif kind == "flower":
        for i in range(5):
            a = math.radians(90 + i * 72)
            d.fill(C(x + 0.13 * s * math.cos(a), y + 0.13 * s * math.sin(a), 0.09 * s), color)
        d.fill(C(x, y, 0.07 * s), "#FFE08A")
    elif kind == "snow":
        for i in range(3):
            a = math.radians(90 + i * 60)
            dx, dy = 0.2 * s * math.cos(a), 0.2 * s * math.sin(a)
            d.line_("M%.3f %.3f L%.3f %.3f" % (x - dx, y - dy, x + dx, y + dy), color, 0.05 * s)
    elif kind == "fish":
        d.fill(E(x, y, 0.18 * s, 0.1 * s), color)
        d.fill(P(poly([(x + 0.14 * s, y), (x + 0.3 * s, y + 0.1 * s), (x + 0.3 * s, y - 0.1 * s)])), color)
    elif kind == "moon":
        d.fill(C(x, y, 0.16 * s), color)
    elif kind == "leaf":
        d.fill(E(x, y, 0.08 * s, 0.18 * s, 30), color)
    elif kind == "scale":
        d.line_("M%.3f %.3f Q%.3f %.3f %.3f %.3f" % (x - 0.2 * s, y, x, y - 0.22 * s, x + 0.2 * s, y), color, 0.05)


def scatter(d, polygon, kind, color, step=0.55, s=1.0, seed=0):
    """A print spread over a piece, motifs kept inside its outline."""
    xs = [p[0] for p in polygon]
    ys = [p[1] for p in polygon]
    row = 0
    y = min(ys) + step * 0.6
    while y < max(ys):
        x = min(xs) + step * (0.5 if row % 2 else 0.0) + ((seed * 0.37) % step)
        while x < max(xs):
            margin = 0.16 * s
            if all(inside((x + dx, y + dy), polygon) for dx, dy in ((margin, 0), (-margin, 0), (0, margin), (0, -margin))):
                motif(d, kind, x, y, s, color)
            x += step
        y += step * 0.85
        row += 1


def stripes(d, polygon, color, gap=0.45, width=0.14, vertical=False):
    """Stripes across a piece, cut to its outline row by row."""
    xs = [p[0] for p in polygon]
    ys = [p[1] for p in polygon]
    if vertical:
        x = min(xs) + gap / 2
        while x < max(xs):
            seg = _span([(py, px) for px, py in polygon], x)
            for a, b in seg:
                d.line_("M%.3f %.3f L%.3f %.3f" % (x, a + 0.08, x, b - 0.08), color, width)
            x += gap
        return
    y = min(ys) + gap / 2
    while y < max(ys):
        for a, b in _span(polygon, y):
            d.line_("M%.3f %.3f L%.3f %.3f" % (a + 0.1, y, b - 0.1, y), color, width)
        y += gap


def _span(polygon, y):
    """Where the horizontal line at y is inside the polygon."""
    xs = []
    n = len(polygon)
    for i in range(n):
        x1, y1 = polygon[i]
        x2, y2 = polygon[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            xs.append(x1 + (y - y1) * (x2 - x1) / (y2 - y1))
    xs.sort()
    return [(xs[i], xs[i + 1]) for i in range(0, len(xs) - 1, 2)]


def decorate(d, polygon, look, seed=0):
    """The look's print on a piece."""
    p = look.get("print")
    if not p:
        return
    pc = look.get("printColor", WHITE)
    if p == "stripes":
        stripes(d, polygon, pc, look.get("gap", 0.5), look.get("stripeWidth", 0.14))
    elif p == "vstripes":
        stripes(d, polygon, pc, look.get("gap", 0.45), look.get("stripeWidth", 0.08), vertical=True)
    elif p == "check":
        stripes(d, polygon, pc, 0.55, 0.11)
        stripes(d, polygon, pc, 0.55, 0.11, vertical=True)
    else:
        scatter(d, polygon, p, pc, look.get("step", 0.6), look.get("motifSize", 1.0), seed)


# ---- tops and dresses ---------------------------------------------------------------------------

TOP_RIGHT = [(0.55, 4.62), (1.55, 4.42), (1.62, 3.6), (1.42, 3.25), (1.32, 1.6), (1.62, 0.3), (0.5, 0.25)]
SLEEVES = {
    "short": [(1.5, 4.45), (1.95, 4.2), (2.5, 2.95), (1.9, 2.6), (1.45, 3.3)],
    "puff": [(1.45, 4.55), (2.15, 4.45), (2.5, 3.65), (2.2, 3.05), (1.55, 3.2)],
    "cap": [(1.5, 4.45), (1.95, 4.25), (2.15, 3.6), (1.6, 3.45)],
    "none": None,
}


def _sleeve(d, side, kind, color, look):
    pts = SLEEVES[kind]
    if not pts:
        return
    pts = [(side * x, y) for x, y in pts]
    d.piece(P(smooth(pts, tension=0.9)), color)
    cuff = look.get("cuff")
    if cuff:
        lo = min(pts, key=lambda p: p[1] + abs(p[0]) * 0.3)
        if kind == "puff":
            d.line_("M%.3f 3.2 Q%.3f 3.05 %.3f 3.15" % (side * 1.6, side * 1.95, side * 2.25), cuff, 0.14)
        elif kind == "short":
            d.line_("M%.3f 2.68 L%.3f 3.05" % (side * 1.95, side * 2.45), cuff, 0.16)


def top(look, dress=False):
    d = Drawing()
    body = look["color"]
    sleeve = look.get("sleeve", "short")
    sc = look.get("sleeveColor", body)
    hem = look.get("hem", "straight")
    right = list(TOP_RIGHT)
    if dress:
        right = [(0.55, 4.62), (1.55, 4.42), (1.62, 3.6), (1.42, 3.25), (1.3, 1.6), (1.4, 0.95), (0.4, 0.9)]
    elif hem == "peplum":
        right = right[:5] + [(1.95, 0.25), (0.6, 0.35)]
    elif hem == "crop":
        right = right[:4] + [(1.35, 1.7), (1.45, 1.2), (0.5, 1.15)]
    elif hem == "tunic":
        right = right[:5] + [(1.75, 0.05), (0.5, -0.0)]
    if look.get("strap"):
        right = [(0.75, 4.0), (1.25, 4.0), (1.42, 3.35)] + right[3:]
    outline_pts = sym(right)
    if sleeve != "none" and not look.get("strap"):
        for side in (-1, 1):
            _sleeve(d, side, sleeve, sc, look)
    if dress:
        skirt_r = [(1.35, 1.3), (look.get("flare", 2.6), look.get("length", -3.8)), (1.2, look.get("length", -3.8) - 0.1)]
        skirt = [(1.32, 1.25)] + [(look.get("flare", 2.6), look.get("length", -3.8) + 0.15),
                                  (look.get("flare", 2.6) - 0.1, look.get("length", -3.8))]
        sk = skirt + mirror(skirt)
        sk_pts = [(1.35, 1.3), (2.0, -1.2), (look.get("flare", 2.6), look.get("length", -3.8) + 0.1),
                  (1.3, look.get("length", -3.8) - 0.08), (0.0, look.get("length", -3.8) + 0.02)]
        sk_poly = sk_pts + mirror(sk_pts)[1:]
        skc = look.get("skirtColor", body)
        d.piece(P(smooth(sk_poly, tension=0.6)), skc)
        decorate(d, sk_poly, look.get("skirtLook", look), 1)
        if look.get("tiers"):
            for t in range(1, look["tiers"]):
                yy = 1.0 + (look.get("length", -3.8) - 1.0) * t / look["tiers"]
                w = 1.35 + (look.get("flare", 2.6) - 1.35) * t / look["tiers"]
                d.line_(_wave(-w, w, yy, 0.12), shade(skc, 0.2), 0.07)
        if look.get("hemTrim"):
            ln = look.get("length", -3.8)
            d.line_(_wave(-look.get("flare", 2.6) + 0.1, look.get("flare", 2.6) - 0.1, ln + 0.15, 0.08),
                    look["hemTrim"], 0.2)
        for i in (-2, -1, 1, 2):
            d.line_("M%.3f 0.7 L%.3f %.3f" % (i * 0.45, i * 0.9, look.get("length", -3.8) + 0.3), shade(skc, 0.12),
                    0.05)
    d.piece(P(smooth(outline_pts, tension=0.8)), body)
    decorate(d, outline_pts, look)
    # shade under the arm
    d.fill(P(smooth([(1.3, 1.6), (1.58, 0.45), (1.0, 0.35), (1.05, 1.3)], tension=0.8)), shade(body))
    neck = look.get("neck", "crew")
    trim = look.get("trim", shade(body, 0.25))
    if neck == "crew" and not look.get("strap"):
        d.line_("M-0.55 4.6 C-0.45 4.52 -0.18 4.15 0 4.15 C0.18 4.15 0.45 4.52 0.55 4.6", trim, 0.12)
    elif neck == "v":
        d.line_("M-0.55 4.6 L0 3.75 L0.55 4.6", trim, 0.12)
    elif neck == "collar":
        for s in (-1, 1):
            d.piece(P(smooth([(0.0, 4.2), (s * 0.35, 4.65), (s * 0.95, 4.6), (s * 0.85, 4.1)], tension=0.9)),
                    look.get("collarColor", WHITE), edge=False)
    elif neck == "sailor":
        c = look.get("collarColor", "#3F5E9C")
        for s in (-1, 1):
            d.piece(P(poly([(0, 3.4), (s * 0.5, 4.62), (s * 1.5, 4.45), (s * 1.35, 3.85), (s * 0.35, 3.75)])), c,
                    edge=False)
            d.line_("M%.3f 4.45 L%.3f 3.95" % (s * 1.35, s * 0.45), WHITE, 0.06)
        d.piece(P(smooth([(0, 3.55), (-0.3, 3.25), (-0.2, 3.05), (0, 3.25), (0.2, 3.05), (0.3, 3.25)])),
                look.get("bowColor", "#E4572E"), edge=False)
    elif neck == "turtle":
        d.piece(R(-0.62, 4.2, 1.24, 0.62, 0.2), shade(body, 0.08))
        for x in (-0.35, 0, 0.35):
            d.line_("M%.3f 4.3 L%.3f 4.75" % (x, x), shade(body, 0.25), 0.05)
    if look.get("cable"):
        for x in (-0.7, 0.7):
            d.line_(_zig(x, 3.9, 0.6, 0.35, 0.16), shade(body, 0.22), 0.07)
    if look.get("band"):
        by = look.get("bandY", 2.6)
        bc = look["band"]
        for a, b in _span(outline_pts, by):
            d.fill(R(a + 0.05, by - 0.28, b - a - 0.1, 0.56), bc)
            x = a + 0.3
            while x < b - 0.2:
                motif(d, look.get("bandMotif", "snow"), x, by, 0.9, look.get("bandMotifColor", WHITE))
                x += 0.55
    if look.get("pocket"):
        d.piece(R(0.45, 2.6, 0.65, 0.7, 0.08), look["pocket"], edge=False)
    if look.get("buttons"):
        for y in (3.6, 2.7, 1.8, 0.9):
            if not dress or y > 1.0:
                d.fill(C(0, y, 0.09), look["buttons"])
    if look.get("sash"):
        d.piece(R(-1.42, 0.72, 2.84, 0.42, 0.12), look["sash"], edge=False)
        d.piece(P(smooth([(0.1, 0.92), (0.75, 1.25), (0.8, 0.55)], tension=0.9)), look["sash"], edge=False)
    if look.get("badge"):
        motif(d, look["badge"], 0.0 if not look.get("pocket") else -0.7, 2.6, 2.2, look.get("badgeColor", WHITE))
    if look.get("sparkle"):
        for x, y in ((-0.8, 3.3), (0.7, 2.2), (-0.3, 1.2), (0.9, 3.8), (-1.0, 0.8)):
            d.fill(P(poly(star_points(x, y, 0.15, 0.35, 4))), look["sparkle"])
    return d


def _wave(x0, x1, y, amp, n=None):
    n = n or max(4, int((x1 - x0) / 0.45))
    step = (x1 - x0) / n
    s = "M%.3f %.3f" % (x0, y)
    for i in range(n):
        xa = x0 + step * (i + 0.5)
        xb = x0 + step * (i + 1)
        s += " Q%.3f %.3f %.3f %.3f" % (xa, y - amp, xb, y)
    return s


def _zig(x, ytop, w, step, amp):
    s = "M%.3f %.3f" % (x, ytop)
    y = ytop
    i = 0
    while y > 0.7:
        y -= step
        s += " L%.3f %.3f" % (x + (amp if i % 2 == 0 else -amp), y)
        i += 1
    return s


# ---- jackets -------------------------------------------------------------------------------------

def jacket(look):
    d = Drawing()
    c = look["color"]
    hem = look.get("hemY", 0.1)
    for s in (-1, 1):
        sleeve = [(s * 1.55, 4.5), (s * 2.0, 4.25), (s * 2.95, 2.0), (s * 3.6, 0.55), (s * 2.85, 0.3), (s * 2.1, 1.95),
                  (s * 1.42, 3.3)]
        if look.get("puffy"):
            sleeve = [(s * 1.55, 4.6), (s * 2.15, 4.35), (s * 3.1, 2.0), (s * 3.75, 0.55), (s * 2.8, 0.15),
                      (s * 2.0, 1.9), (s * 1.4, 3.3)]
        d.piece(P(smooth(sleeve, tension=0.7)), look.get("sleeveColor", c))
        if look.get("puffy"):
            for t in (0.3, 0.55, 0.8):
                ax, ay = s * (1.8 + 1.3 * t), 4.3 - 3.4 * t
                d.line_("M%.3f %.3f L%.3f %.3f" % (ax - s * 0.45, ay - 0.25, ax + s * 0.4, ay + 0.25), shade(c, 0.2),
                        0.06)
        cuff = look.get("cuff", shade(c, 0.2))
        d.line_("M%.3f 0.9 L%.3f 0.9" % (s * 2.7, s * 3.2), cuff, 0.14 if look.get("cuff") else 0.08)
        if look.get("fur"):
            d.piece(E(s * 3.2, 0.42, 0.55, 0.28, s * -30), look["fur"], edge=False)
        panel = [(s * 0.45, 4.7), (s * 1.65, 4.5), (s * 1.75, 3.6), (s * 1.5, 3.2), (s * 1.45, 1.6), (s * 1.8, hem),
                 (s * 0.55, hem - 0.05), (s * 0.5, 2.6), (s * 0.3, 4.1)]
        if look.get("puffy"):
            panel = [(s * 0.4, 4.75), (s * 1.75, 4.55), (s * 1.85, 3.6), (s * 1.7, 1.6), (s * 1.95, hem),
                     (s * 0.45, hem - 0.05), (s * 0.4, 2.6), (s * 0.25, 4.1)]
        if look.get("closed"):
            panel = [(p[0] * 0.55 if abs(p[0]) < 0.6 else p[0], p[1]) for p in panel]
        d.piece(P(smooth(panel, tension=0.6)), c)
        decorate(d, panel, look, 2 if s > 0 else 3)
        if look.get("puffy"):
            for y in (3.4, 2.3, 1.2):
                d.line_("M%.3f %.3f L%.3f %.3f" % (s * 0.45, y, s * 1.75, y + 0.05), shade(c, 0.2), 0.06)
        lapel = look.get("lapel", "small")
        lc = look.get("lapelColor", shade(c, 0.12))
        if lapel == "small":
            d.piece(P(poly([(s * 0.45, 4.7), (s * 0.85, 4.75), (s * 0.95, 3.9), (s * 0.5, 3.0)])), lc)
        elif lapel == "wide":
            d.piece(P(poly([(s * 0.4, 4.72), (s * 1.2, 4.7), (s * 1.05, 3.9), (s * 1.25, 3.7), (s * 0.5, 2.4)])), lc)
        elif lapel == "fur":
            d.piece(P(smooth([(s * 0.35, 4.8), (s * 1.45, 4.7), (s * 1.0, 3.6), (s * 0.55, 2.0), (s * 0.3, 3.8)],
                             tension=0.8)), look.get("fur", WHITE))
        elif lapel == "round":
            d.piece(P(smooth([(s * 0.3, 4.75), (s * 1.3, 4.7), (s * 1.15, 4.1), (s * 0.5, 4.15)], tension=0.9)), lc)
        if look.get("pockets"):
            d.piece(R(s * 1.0 - 0.32, 0.7, 0.64, 0.5, 0.08), look.get("pocketColor", shade(c, 0.1)), edge=False)
        if look.get("trimEdge"):
            d.line_("M%.3f 4.1 L%.3f 2.6 L%.3f %.3f" % (s * 0.3, s * 0.5, s * 0.55, hem), look["trimEdge"], 0.12)
        if look.get("hemTrim"):
            d.line_("M%.3f %.3f L%.3f %.3f" % (s * 0.6, hem + 0.1, s * 1.75, hem + 0.12), look["hemTrim"], 0.16)
        but = look.get("buttons")
        if but:
            ys = (3.0, 2.0, 1.0) if hem < 1 else (3.3, 2.7)
            for y in ys:
                if look.get("toggles"):
                    d.piece(R(s * 0.75 - 0.09, y - 0.22, 0.18, 0.44, 0.08), but, edge=False)
                else:
                    d.fill(C(s * 0.78, y, 0.1), but)
    if look.get("zip"):
        d.line_("M-0.3 4.1 L-0.45 %.3f M0.3 4.1 L0.45 %.3f" % (hem, hem), look["zip"], 0.07)
    if look.get("shine"):
        d.fill(P(smooth([(-1.4, 3.9), (-1.2, 4.2), (-0.95, 2.4), (-1.15, 2.2)], tension=0.9)), WHITE, 0.5)
    return d


# ---- skirts, shorts, trousers ------------------------------------------------------------------------

def lower(look):
    d = Drawing()
    c = look["color"]
    kind = look.get("kind", "skirt")
    if kind == "trousers":
        for s in (-1, 1):
            flare = look.get("flare", 0.0)
            leg = [(0.0 * s, 1.35), (s * 1.42, 1.35), (s * 1.68, 0.2), (s * 1.45, -4.5), (s * (1.35 + flare), -8.9),
                   (s * (0.4 - flare * 0.3), -8.95), (s * 0.15, -4.5), (0.0, -0.9)]
            d.piece(P(smooth(leg, tension=0.5)), c)
            decorate(d, leg, look, 4 if s > 0 else 5)
            d.line_("M%.3f -0.2 L%.3f -7.6" % (s * 0.95, s * 0.9), shade(c), 0.06)
            if look.get("cuffColor"):
                d.piece(R(s * (0.9 + flare * 0.3) - 0.6 - flare * 0.3, -8.95, 1.2 + flare * 0.6, 0.45, 0.1),
                        look["cuffColor"], edge=False)
        box = CANVAS["TROUSERS"]
    elif kind == "shorts":
        ln = look.get("length", -1.9)
        for s in (-1, 1):
            leg = [(0.0, 1.35), (s * 1.42, 1.35), (s * 1.6, 0.1), (s * 1.75, ln), (s * 0.1, ln - 0.05), (0.0, -0.5)]
            if look.get("wide"):
                leg = [(0.0, 1.35), (s * 1.42, 1.35), (s * 1.75, 0.1), (s * 2.2, ln), (s * 0.1, ln - 0.05), (0.0, -0.5)]
            d.piece(P(smooth(leg, tension=0.4)), c)
            decorate(d, leg, look, 6 if s > 0 else 7)
            if look.get("cuffColor"):
                x0 = 0.12 * s
                x1 = (2.15 if look.get("wide") else 1.72) * s
                d.piece(P(poly([(x0, ln + 0.35), (x1 - 0.05 * s, ln + 0.4), (x1, ln), (x0, ln - 0.02)])),
                        look["cuffColor"], edge=False)
            if look.get("pockets"):
                d.piece(R(s * 1.05 - 0.28, -0.9, 0.56, 0.6, 0.08), shade(c, 0.1), edge=False)
        box = CANVAS["SKIRT"]
    else:
        ln = look.get("length", -3.0)
        w = look.get("flare", 2.2)
        if kind == "tutu":
            for layer, (ww, ll) in enumerate(((w + 0.35, ln + 0.1), (w, ln + 0.45))):
                pts = [(1.35, 1.2)]
                n = 9
                for i in range(n + 1):
                    t = i / n
                    x = ww - 2 * ww * t
                    pts.append((x, ll + (0.18 if i % 2 else -0.05)))
                pts.append((-1.35, 1.2))
                d.piece(P(smooth(pts, tension=0.5)), c if layer else light(c, 0.25))
            d.line_(_wave(-w + 0.2, w - 0.2, ln + 1.4, 0.1), WHITE, 0.06)
            d.line_(_wave(-w + 0.3, w - 0.3, ln + 0.8, 0.1), WHITE, 0.06)
            pts = [(1.35, 1.35), (w, ln), (-w, ln), (-1.35, 1.35)]
        else:
            pts = [(1.35, 1.35), (1.45, 0.8), (w, ln + 0.3), (w - 0.1, ln), (0.0, ln + 0.06)]
            pts = pts + mirror(pts)[1:]
            if look.get("scallop"):
                d.piece(P(smooth(pts, tension=0.6)), c)
                x = -w + 0.2
                while x < w - 0.1:
                    d.piece(C(x, ln + 0.02, 0.24), look.get("scallopColor", light(c, 0.3)), edge=False)
                    x += 0.46
            else:
                d.piece(P(smooth(pts, tension=0.6)), c)
            decorate(d, pts, look, 8)
            if look.get("pleats"):
                for i in range(-3, 4):
                    d.line_("M%.3f 0.9 L%.3f %.3f" % (i * 0.38, i * 0.38 * w / 1.4, ln + 0.15), shade(c, 0.15), 0.06)
            if look.get("tiers"):
                for t in range(1, look["tiers"]):
                    yy = 0.95 + (ln - 0.95) * t / look["tiers"]
                    ww = 1.45 + (w - 1.45) * t / look["tiers"]
                    d.line_(_wave(-ww, ww, yy, 0.14), shade(c, 0.22), 0.08)
            if look.get("hemTrim"):
                d.line_("M%.3f %.3f L%.3f %.3f" % (-w + 0.15, ln + 0.2, w - 0.15, ln + 0.2), look["hemTrim"], 0.14)
            if look.get("wrap"):
                d.line_("M0.6 0.95 C0.8 -0.6 1.3 -1.6 %.3f %.3f" % (w * 0.55, ln + 0.1), shade(c, 0.25), 0.07)
        box = CANVAS["SKIRT"]
    wb = look.get("waistband", shade(c, 0.1))
    d.piece(P(poly([(-1.38, 1.4), (1.38, 1.4), (1.45, 0.95), (-1.45, 0.95)])), wb)
    if look.get("belt"):
        d.piece(R(-0.2, 1.0, 0.4, 0.35, 0.05), look["belt"], edge=False)
    if look.get("bow"):
        _bow(d, 0.95, 1.15, 0.35, look["bow"])
    return d, box


# ---- socks and shoes ---------------------------------------------------------------------------------

def sock(look):
    d = Drawing(edge=0.31, line=0.07)
    c = look["color"]
    top = {"ankle": -8.4, "knee": -4.9, "tights": -0.9}[look.get("kind", "knee")]
    for s in (-1, 1):
        leg = [(s * 1.36, top), (s * 1.24, (top - 8.9) / 2),
               (s * 1.18, -8.9), (s * 1.5, -9.55), (s * 1.45, -10.05), (s * 0.4, -10.05), (s * 0.4, -9.45),
               (s * 0.45, -8.9), (s * 0.2, (top - 8.9) / 2), (s * 0.22, top)]
        if look.get("kind") == "ankle":
            leg = [(s * 1.33, top), (s * 1.18, -8.9), (s * 1.5, -9.55), (s * 1.45, -10.05), (s * 0.4, -10.05),
                   (s * 0.4, -9.45), (s * 0.45, -8.9), (s * 0.28, top)]
        d.piece(P(smooth(leg, tension=0.45)), c)
        decorate(d, leg, look, 9 if s > 0 else 10)
        if look.get("kind") != "tights":
            cuff = look.get("cuff", shade(c, 0.12))
            d.piece(R(s * 0.79 - 0.56 if s > 0 else -1.35, top - 0.37, 1.12 if s > 0 else 1.12, 0.37, 0.05),
                    cuff, edge=False)
            if look.get("frill"):
                d.line_(_wave(-1.4 if s < 0 else 0.2, -0.2 if s < 0 else 1.4, top + 0.05, -0.14, 4), look["frill"], 0.12)
            if look.get("stripe"):
                d.line_("M%.3f %.3f L%.3f %.3f" % (s * 1.3, top - 0.65, s * 0.27, top - 0.65), look["stripe"], 0.12)
                d.line_("M%.3f %.3f L%.3f %.3f" % (s * 1.28, top - 0.95, s * 0.28, top - 0.95), look["stripe"], 0.12)
        if look.get("heel"):
            d.fill(P(smooth([(s * 0.42, -9.5), (s * 0.42, -10.0), (s * 0.9, -10.0), (s * 0.7, -9.5)])), look["heel"])
    return d, CANVAS["TIGHTS" if look.get("kind") == "tights" else "SOCK"]


def shoe(look):
    d = Drawing(edge=0.31, line=0.07)
    c = look["color"]
    kind = look.get("kind", "flat")
    for s in (-1, 1):
        top = -9.05
        if kind in ("boot", "rainboot"):
            top = -8.6
        foot = [(s * 1.25, top), (s * 1.55, -9.4), (s * 1.65, -9.65), (s * 1.62, -10.1), (s * 0.3, -10.1),
                (s * 0.28, -9.4), (s * 0.33, top)]
        if kind in ("boot", "rainboot"):
            foot = [(s * 1.25, top), (s * 1.3, -9.2), (s * 1.62, -9.55), (s * 1.66, -10.1), (s * 0.3, -10.1),
                    (s * 0.3, -9.3), (s * 0.33, top)]
        if kind == "sandal":
            # the straps over a bare foot
            d.piece(P(poly([(s * 0.3, -9.92), (s * 1.64, -9.92), (s * 1.64, -10.15), (s * 0.3, -10.15)])), shade(c, 0.1))
            for y in (-9.25, -9.6):
                d.piece(R(min(s * 0.33, s * 1.5), y - 0.08, 1.17, 0.16, 0.07), c, edge=False)
            d.fill(C(s * 1.2, -9.6, 0.1), look.get("accent", WHITE))
            continue
        d.piece(P(smooth(foot, tension=0.5)), c)
        sole = look.get("sole", shade(c, 0.3))
        d.piece(P(poly([(s * 0.3, -9.92), (s * 1.64, -9.92), (s * 1.66, -10.15), (s * 0.3, -10.15)])), sole)
        if kind == "sneaker":
            for i in range(3):
                x = s * (0.65 + i * 0.2)
                d.line_("M%.3f %.3f L%.3f %.3f" % (x - 0.1, -9.2 - i * 0.1, x + 0.1, -9.35 - i * 0.1),
                        look.get("accent", WHITE), 0.06)
            d.fill(C(s * 0.5, -9.65, 0.1), look.get("accent", WHITE))
        elif kind == "maryjane":
            d.line_("M%.3f -9.3 L%.3f -9.3" % (s * 1.3, s * 0.35), look.get("accent", shade(c, 0.3)), 0.11)
            d.fill(C(s * 0.45, -9.3, 0.07), "#FFE08A")
        elif kind == "boot":
            d.piece(R(-1.34 if s < 0 else 0.28, top - 0.05, 1.06, 0.3, 0.08), look.get("accent", shade(c, 0.2)), edge=False)
            if look.get("laces"):
                for y in (-8.9, -9.15):
                    d.line_("M%.3f %.3f L%.3f %.3f" % (s * 0.6, y, s * 0.95, y - 0.08), look["laces"], 0.06)
        elif kind == "rainboot":
            d.fill(P(smooth([(s * 0.55, -8.75), (s * 0.65, -8.7), (s * 0.62, -9.5), (s * 0.52, -9.5)])), WHITE, 0.6)
        elif kind == "ballet":
            d.line_("M%.3f -9.1 L%.3f -8.6" % (s * 0.6, s * 0.95), look.get("accent", c), 0.07)
            d.line_("M%.3f -9.1 L%.3f -8.6" % (s * 1.0, s * 0.65), look.get("accent", c), 0.07)
        elif kind == "clog":
            d.fill(C(s * 0.95, -9.45, 0.16), look.get("accent", WHITE))
        if look.get("bow"):
            _bow(d, s * 0.7, -9.2, 0.22, look["bow"])
        if look.get("furTop"):
            d.piece(P(smooth([(s * 0.25, top + 0.08), (s * 1.35, top + 0.08), (s * 1.3, top - 0.22),
                              (s * 0.3, top - 0.22)])), look["furTop"], edge=False)
    return d, CANVAS["SHOE"]


def _bow(d, x, y, s, color):
    d.piece(P(smooth([(x, y), (x - 1.0 * s, y + 0.55 * s), (x - 1.0 * s, y - 0.55 * s)], tension=0.8)), color,
            edge=False)
    d.piece(P(smooth([(x, y), (x + 1.0 * s, y + 0.55 * s), (x + 1.0 * s, y - 0.55 * s)], tension=0.8)), color,
            edge=False)
    d.piece(C(x, y, 0.25 * s), shade(color, 0.15), edge=False)


def crescent(cx, cy, r):
    """A moon's crescent opening to the right: the outer rim, then the inner rim back."""
    outer = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in range(50, 311, 15)]
    ix = cx + 0.45 * r
    inner = [(ix + 0.8 * r * math.cos(math.radians(a)), cy + 0.8 * r * math.sin(math.radians(a)))
             for a in range(290, 69, -15)]
    return outer + inner


# ---- headwear ------------------------------------------------------------------------------------

def head(look):
    d = Drawing()
    c = look["color"]
    kind = look["kind"]
    if kind == "beret":
        d.piece(E(0.35, 11.05, 2.55, 0.85, -8), c)
        d.fill(E(-0.5, 11.35, 1.1, 0.25, -8), light(c, 0.3), 0.7)
        d.piece(R(0.2, 11.8, 0.16, 0.4, 0.06), shade(c, 0.2), edge=False)
    elif kind == "beanie":
        d.piece(P(smooth([(-2.45, 10.6), (-2.2, 11.7), (0, 12.3), (2.2, 11.7), (2.45, 10.6)], tension=0.9)), c)
        decorate(d, [(-2.3, 11.0), (-2.0, 11.7), (0, 12.15), (2.0, 11.7), (2.3, 11.0)], look)
        d.piece(R(-2.6, 10.15, 5.2, 0.7, 0.3), look.get("cuff", shade(c, 0.12)))
        for x in range(-5, 6):
            d.line_("M%.3f 10.25 L%.3f 10.75" % (x * 0.42, x * 0.42), shade(c, 0.25), 0.05)
        if look.get("pompom", True):
            d.piece(C(0, 12.4, 0.45), look.get("pompomColor", WHITE))
    elif kind == "bucket":
        d.piece(P(smooth([(-3.1, 10.15), (-2.0, 10.85), (2.0, 10.85), (3.1, 10.15), (2.6, 9.95), (0, 10.3),
                          (-2.6, 9.95)], tension=0.7)), shade(c, 0.1))
        d.piece(P(smooth([(-1.9, 10.75), (-1.75, 11.95), (0, 12.35), (1.75, 11.95), (1.9, 10.75)], tension=0.9)), c)
        decorate(d, [(-1.8, 10.9), (-1.6, 11.85), (0, 12.25), (1.6, 11.85), (1.8, 10.9)], look)
        d.piece(R(-1.95, 10.7, 3.9, 0.38, 0.1), look.get("band", shade(c, 0.25)), edge=False)
    elif kind == "sunhat":
        d.piece(E(0, 10.35, 3.25, 0.75), shade(c, 0.05))
        d.piece(P(smooth([(-1.75, 10.4), (-1.6, 11.7), (0, 12.05), (1.6, 11.7), (1.75, 10.4)], tension=0.9)), c)
        d.piece(R(-1.8, 10.35, 3.6, 0.42, 0.12), look.get("band", "#E4572E"), edge=False)
        for x in (-1.2, -0.4, 0.4, 1.2):
            d.line_("M%.3f 11.0 L%.3f 11.7" % (x, x * 0.8), shade(c, 0.15), 0.05)
        if look.get("flower"):
            motif(d, "flower", 1.2, 10.6, 2.2, look["flower"])
    elif kind == "band":
        d.line_("M-2.6 9.6 C-2.3 11.4 2.3 11.4 2.6 9.6", outline(c), 0.42)
        d.line_("M-2.6 9.6 C-2.3 11.4 2.3 11.4 2.6 9.6", c, 0.28)
        deco = look.get("deco", "bow")
        if deco == "bow":
            _bow(d, 1.1, 10.95, 0.9, look.get("decoColor", c))
        elif deco == "ears":
            for s in (-1, 1):
                d.piece(P(poly([(s * 0.9, 10.85), (s * 1.6, 12.3), (s * 2.1, 10.45)])), c)
                d.fill(P(poly([(s * 1.15, 10.9), (s * 1.58, 11.9), (s * 1.85, 10.7)])), look.get("decoColor", "#F7A8C4"))
        elif deco == "flowers":
            for i, x in enumerate((-2.2, -1.3, -0.4, 0.5, 1.4, 2.2)):
                y = 9.6 + 1.35 * (1 - (x / 2.6) ** 2)
                col = look.get("decoColors", ["#F7A8C4", "#FFE08A", "#C9B6E4"])[i % 3]
                for k in range(5):
                    a = math.radians(90 + k * 72)
                    d.piece(C(x + 0.22 * math.cos(a), y + 0.22 * math.sin(a), 0.2), col, edge=False)
                d.fill(C(x, y, 0.13), "#FFE08A" if col != "#FFE08A" else "#FF9A8B")
            for x in (-1.75, 0.05, 1.8):
                d.fill(E(x, 9.6 + 1.35 * (1 - (x / 2.6) ** 2) - 0.1, 0.1, 0.25, 40), "#8CCB9A")
        elif deco == "star":
            d.piece(P(poly(star_points(0.9, 11.5, 0.75))), look.get("decoColor", "#FFE08A"))
            d.fill(C(0.9, 11.5, 0.18), WHITE)
        elif deco == "moon":
            d.piece(P(poly(crescent(1.0, 11.55, 0.72))), look.get("decoColor", "#FFE08A"))
        elif deco == "holly":
            for a in (-30, 30):
                d.piece(E(1.1 + a / 60, 11.05, 0.22, 0.45, a), "#5FA777", edge=False)
            for x in (0.95, 1.25):
                d.piece(C(x, 10.95, 0.17), "#E4572E", edge=False)
        elif deco == "shell":
            d.piece(P(smooth([(0, 10.7), (-0.8, 11.3), (-0.5, 12.1), (0, 12.3), (0.5, 12.1), (0.8, 11.3)],
                             tension=0.9)), look.get("decoColor", "#FFD1DC"))
            for a in (-0.45, -0.15, 0.15, 0.45):
                d.line_("M0 10.8 L%.3f 12.05" % a, shade(look.get("decoColor", "#FFD1DC"), 0.25), 0.05)
            for x in (-1.6, 1.6):
                d.piece(C(x, 10.55, 0.22), WHITE, edge=False)
    elif kind == "tophat":
        d.piece(E(0.2, 10.75, 1.8, 0.35, -6), shade(c, 0.15))
        d.piece(R(-0.9, 10.75, 1.9, 1.85, 0.1, -6, (0.2, 10.75)), c)
        d.piece(R(-0.9, 10.9, 1.9, 0.38, 0.04, -6, (0.2, 10.75)), look.get("band", "#E4572E"), edge=False)
        d.fill(P(poly(star_points(1.05, 12.1, 0.25))), "#FFE08A")
    elif kind == "cap":
        d.piece(P(smooth([(-2.35, 10.5), (-2.1, 11.5), (0, 12.0), (2.1, 11.5), (2.35, 10.5)], tension=0.9)), c)
        d.piece(P(smooth([(-2.4, 10.55), (2.4, 10.55), (3.2, 10.35), (2.5, 10.1), (-2.4, 10.2)], tension=0.6)),
                look.get("brim", shade(c, 0.2)))
        d.piece(C(0, 12.05, 0.18), look.get("brim", shade(c, 0.2)), edge=False)
        if look.get("badge"):
            motif(d, look["badge"], 0.0, 11.2, 2.6, look.get("badgeColor", WHITE))
    elif kind == "sailor":
        d.piece(P(smooth([(-2.2, 10.35), (-2.0, 11.2), (0, 11.55), (2.0, 11.2), (2.2, 10.35)], tension=0.9)), c)
        d.piece(R(-2.35, 10.0, 4.7, 0.6, 0.25), look.get("band", "#3F5E9C"))
        d.line_("M-2.2 10.3 L2.2 10.3", WHITE, 0.05)
    elif kind == "kerchief":
        d.piece(P(smooth([(-2.7, 9.9), (-2.2, 11.3), (0, 11.9), (2.2, 11.3), (2.7, 9.9), (0, 10.4)], tension=0.8)), c)
        decorate(d, [(-2.4, 10.2), (-2.0, 11.2), (0, 11.7), (2.0, 11.2), (2.4, 10.2), (0, 10.6)], look)
        d.piece(P(smooth([(2.5, 10.1), (3.2, 10.6), (3.2, 9.6)], tension=0.8)), c)
    elif kind == "crown":
        d.piece(P(poly([(-1.2, 10.6), (-1.4, 11.9), (-0.7, 11.3), (0, 12.3), (0.7, 11.3), (1.4, 11.9), (1.2, 10.6)])), c)
        for x, col in ((-0.6, "#F48FB1"), (0, "#A0D8F1"), (0.6, "#A8E6CF")):
            d.fill(C(x, 10.95, 0.14), col)
    elif kind == "pompomhat":
        d.piece(P(smooth([(-2.5, 10.2), (-2.3, 11.5), (0, 12.2), (2.3, 11.5), (2.5, 10.2)], tension=0.9)), c)
        for s in (-1, 1):
            d.piece(P(smooth([(s * 2.5, 10.4), (s * 2.8, 9.3), (s * 2.2, 9.2), (s * 1.9, 10.2)], tension=0.8)), c)
        decorate(d, [(-2.3, 10.5), (-2.1, 11.4), (0, 12.0), (2.1, 11.4), (2.3, 10.5)], look)
        d.piece(C(0, 12.3, 0.42), look.get("pompomColor", WHITE))
    return d, CANVAS["HEAD"]


# ---- hair ----------------------------------------------------------------------------------------

FRINGES = {
    "swept": [(2.8, 7.0), (2.55, 7.6), (2.35, 9.15), (1.3, 9.75), (0.2, 9.45), (-0.9, 9.85), (-2.35, 9.15),
              (-2.55, 7.6), (-2.8, 7.0)],
    "bangs": [(2.8, 7.0), (2.5, 7.7), (2.35, 9.2), (1.6, 9.35), (0.8, 9.25), (0.0, 9.35), (-0.8, 9.25),
              (-1.6, 9.35), (-2.35, 9.2), (-2.55, 7.7), (-2.8, 7.0)],
    "part": [(2.8, 7.0), (2.55, 7.8), (2.2, 9.2), (1.2, 9.9), (0.15, 10.45), (-0.15, 10.45), (-1.2, 9.9),
             (-2.2, 9.2), (-2.55, 7.8), (-2.8, 7.0)],
    "side": [(2.8, 7.0), (2.55, 7.8), (2.35, 9.3), (1.6, 10.1), (0.6, 10.4), (-0.6, 9.9), (-1.6, 9.4),
             (-2.35, 8.9), (-2.55, 7.6), (-2.8, 7.0)],
}


def _cap(fringe, top=11.5):
    dome = []
    for i in range(13):
        a = math.radians(180 - i * 15)
        dome.append((3.05 * math.cos(a), 8.45 + (top - 8.45) * math.sin(a)))
    return dome + FRINGES[fringe]  # over the top from the left, then the fringe back from the right


def hair(look):
    d = Drawing(line=0.09)
    c = look["color"]
    style = look["style"]
    line = shade(c, 0.22)
    # parts behind or beside the face first
    if style in ("long", "waves"):
        for s in (-1, 1):
            lock = [(s * 2.35, 9.1), (s * 3.1, 8.4), (s * 3.35, 6.0), (s * 3.3, 4.0), (s * 2.9, 3.3), (s * 2.3, 3.6),
                    (s * 2.45, 5.6), (s * 2.5, 7.6)]
            if style == "waves":
                lock = [(s * 2.35, 9.1), (s * 3.1, 8.4), (s * 3.45, 7.0), (s * 3.2, 6.0), (s * 3.5, 4.9), (s * 3.2, 3.5),
                        (s * 2.6, 3.3), (s * 2.75, 4.6), (s * 2.45, 5.8), (s * 2.6, 7.2)]
            d.piece(P(smooth(lock, tension=0.8)), c)
            d.line_("M%.3f 7.2 C%.3f 6.0 %.3f 5.0 %.3f 4.0" % (s * 2.8, s * 2.95, s * 2.9, s * 2.85), line, 0.08)
    elif style == "bob":
        for s in (-1, 1):
            lock = [(s * 2.35, 9.1), (s * 3.15, 8.4), (s * 3.3, 6.8), (s * 3.0, 5.85), (s * 2.3, 6.0), (s * 2.55, 7.6)]
            d.piece(P(smooth(lock, tension=0.8)), c)
    elif style == "ponytail":
        d.piece(P(smooth([(2.2, 10.3), (3.3, 10.0), (3.55, 8.2), (3.3, 5.8), (2.9, 5.2), (2.9, 7.0), (2.6, 9.0)],
                         tension=0.8)), c)
        d.piece(C(2.45, 10.15, 0.28), look.get("tie", "#F48FB1"), edge=False)
    elif style == "pigtails":
        for s in (-1, 1):
            d.piece(P(smooth([(s * 2.6, 7.9), (s * 3.4, 7.2), (s * 3.5, 5.3), (s * 3.0, 4.4), (s * 2.7, 5.4),
                              (s * 2.75, 7.0)], tension=0.8)), c)
            d.piece(C(s * 2.85, 7.75, 0.26), look.get("tie", "#F48FB1"), edge=False)
    elif style == "braids":
        for s in (-1, 1):
            y = 7.3
            while y > 3.9:
                d.piece(E(s * 2.85, y, 0.42, 0.36), c)
                d.line_("M%.3f %.3f L%.3f %.3f" % (s * 2.6, y + 0.1, s * 3.05, y - 0.15), line, 0.06)
                y -= 0.55
            d.piece(C(s * 2.85, 3.9, 0.22), look.get("tie", "#F48FB1"), edge=False)
            d.piece(P(smooth([(s * 2.9, 3.75), (s * 3.15, 3.2), (s * 2.55, 3.2)], tension=0.7)), c)
    elif style == "sidebraid":
        y = 7.6
        x = 2.7
        while y > 3.7:
            d.piece(E(x, y, 0.44, 0.36), c)
            d.line_("M%.3f %.3f L%.3f %.3f" % (x - 0.25, y + 0.1, x + 0.2, y - 0.15), line, 0.06)
            y -= 0.55
            x += 0.06
        d.piece(C(x, 3.75, 0.22), look.get("tie", "#F48FB1"), edge=False)
    elif style == "waves_short":
        for s in (-1, 1):
            d.piece(P(smooth([(s * 2.35, 9.1), (s * 3.2, 8.4), (s * 3.4, 7.2), (s * 3.1, 6.3), (s * 3.35, 5.5),
                              (s * 2.7, 5.2), (s * 2.45, 6.2), (s * 2.55, 7.6)], tension=0.8)), c)
    cap = _cap(look.get("fringe", "swept"), look.get("top", 11.5))
    d.piece(P(smooth(cap, tension=0.7)), c)
    # top knots over the cap
    if style == "bun":
        d.piece(C(0, 11.25, 0.55), c)
        d.line_("M-0.35 11.2 Q0 11.55 0.35 11.2", line, 0.07)
        if look.get("tie"):
            d.piece(R(-0.5, 10.62, 1.0, 0.22, 0.1), look["tie"], edge=False)
    elif style == "buns":
        for s in (-1, 1):
            d.piece(C(s * 2.0, 10.95, 0.72), c)
            d.line_("M%.3f 10.9 Q%.3f 11.35 %.3f 10.9" % (s * 1.6, s * 2.0, s * 2.4), line, 0.07)
            if look.get("tie"):
                d.piece(C(s * 1.55, 10.45, 0.16), look["tie"], edge=False)
    # shine and strands
    d.fill(P(smooth([(-2.6, 9.6), (-1.5, 10.9), (0.2, 11.35), (-1.2, 10.6), (-2.0, 9.7)], tension=0.8)), light(c, 0.3))
    d.line_("M1.0 11.1 C0.9 10.9 0.6 10.5 0.5 10.2", line, 0.08)
    d.line_("M-0.3 11.3 C-0.4 11.1 -0.8 10.6 -0.9 10.3", line, 0.08)
    acc = look.get("clip")
    if acc:
        kind, col = acc
        x, y = look.get("clipAt", (-1.9, 9.75))
        if kind == "star":
            d.piece(P(poly(star_points(x, y, 0.38))), col, edge=False)
        elif kind == "heart":
            d.piece(P(heart_path(x, y, 0.3)), col, edge=False)
        elif kind == "flower":
            for k in range(5):
                a = math.radians(90 + k * 72)
                d.piece(C(x + 0.22 * math.cos(a), y + 0.22 * math.sin(a), 0.19), col, edge=False)
            d.fill(C(x, y, 0.12), "#FFE08A")
        elif kind == "bow":
            _bow(d, x, y, 0.45, col)
        elif kind == "shell":
            d.piece(P(smooth([(x, y - 0.3), (x - 0.35, y), (x - 0.2, y + 0.3), (x + 0.2, y + 0.3), (x + 0.35, y)],
                             tension=0.9)), col, edge=False)
        elif kind == "stars":
            for dx, dy in ((0, 0), (0.75, 0.45), (1.5, 0.7)):
                d.piece(P(poly(star_points(x + dx, y + dy, 0.24))), col, edge=False)
    return d, CANVAS["HAIR"]


# ---- held in the hand (the fist at (3.3, 0.05)) -----------------------------------------------------

HX, HY = 3.3, 0.05


def hand(look):
    d = Drawing(edge=0.28)
    c = look["color"]
    kind = look["kind"]
    if kind == "umbrella":
        d.line_("M3.3 -0.6 L3.3 1.45", "#7A6A82", 0.12)
        d.line_("M3.3 -0.6 Q3.3 -1.0 3.0 -0.95", "#7A6A82", 0.12)
        canopy = [(1.75, 1.2), (2.2, 1.85), (3.3, 2.12), (4.4, 1.85), (4.85, 1.2), (4.3, 1.35), (3.85, 1.2),
                  (3.3, 1.35), (2.75, 1.2), (2.3, 1.35)]
        d.piece(P(smooth(canopy, tension=0.5)), c)
        decorate(d, canopy, look)
        d.line_("M3.3 2.1 L3.3 1.35 M2.75 1.2 Q2.9 1.8 3.3 2.1 M3.85 1.2 Q3.7 1.8 3.3 2.1", shade(c, 0.25), 0.05)
    elif kind == "mug":
        d.piece(R(2.75, -0.65, 1.1, 1.15, 0.15), c)
        d.piece(P("M3.85 0.25 C4.35 0.3 4.35 -0.45 3.85 -0.35"), shade(c, 0.15), edge=False)
        d.fill(E(3.3, 0.45, 0.5, 0.1), look.get("drink", "#A86A4E"))
        if look.get("cream"):
            d.piece(C(3.15, 0.6, 0.22), WHITE, edge=False)
            d.piece(C(3.45, 0.62, 0.2), WHITE, edge=False)
        for x in (3.0, 3.5):
            d.line_("M%.3f 0.85 C%.3f 1.15 %.3f 1.3 %.3f 1.6" % (x, x - 0.15, x + 0.15, x), "#C9B6E4", 0.07)
        decorate(d, [(2.8, -0.6), (3.8, -0.6), (3.8, 0.4), (2.8, 0.4)], look)
    elif kind == "teacup":
        d.piece(E(3.3, -0.45, 0.95, 0.18), shade(c, 0.1))
        d.piece(P(smooth([(2.6, 0.35), (4.0, 0.35), (3.75, -0.35), (2.85, -0.35)], tension=0.4)), c)
        d.piece(P("M3.95 0.2 C4.35 0.2 4.3 -0.25 3.85 -0.15"), c, edge=False)
        decorate(d, [(2.7, 0.3), (3.9, 0.3), (3.7, -0.3), (2.9, -0.3)], look)
        for x in (3.1, 3.5):
            d.line_("M%.3f 0.6 C%.3f 0.9 %.3f 1.05 %.3f 1.35" % (x, x - 0.12, x + 0.12, x), "#C9B6E4", 0.06)
    elif kind == "wand":
        d.line_("M3.3 -0.7 L3.3 1.2", look.get("stick", "#C98B6B"), 0.13)
        tip = look.get("tip", "star")
        tc = look.get("tipColor", c)
        if tip == "star":
            d.piece(P(poly(star_points(3.3, 1.55, 0.55))), tc)
        elif tip == "snow":
            for i in range(3):
                a = math.radians(90 + i * 60)
                dx, dy = 0.6 * math.cos(a), 0.6 * math.sin(a)
                d.line_("M%.3f %.3f L%.3f %.3f" % (3.3 - dx, 1.55 - dy, 3.3 + dx, 1.55 + dy), outline(tc), 0.2)
                d.line_("M%.3f %.3f L%.3f %.3f" % (3.3 - dx, 1.55 - dy, 3.3 + dx, 1.55 + dy), tc, 0.12)
            d.piece(C(3.3, 1.55, 0.15), tc, edge=False)
        elif tip == "bubble":
            d.piece(C(3.3, 1.55, 0.5), tc)
            d.fill(C(3.3, 1.55, 0.32), WHITE)
            for x, y, r in ((4.25, 1.7, 0.22), (4.55, 1.1, 0.14), (2.4, 1.95, 0.16)):
                d.piece(C(x, y, r), light("#A0D8F1", 0.5), line=0.05, edge=False)
        elif tip == "magic":
            d.line_("M3.3 -0.7 L3.3 1.8", "#2E2A3A", 0.2)
            d.line_("M3.3 1.5 L3.3 1.85", WHITE, 0.2)
            for x, y in ((3.9, 1.9), (2.7, 1.6), (3.8, 1.2)):
                d.fill(P(poly(star_points(x, y, 0.16, 0.35, 4))), "#FFE08A")
        elif tip == "marshmallow":
            d.line_("M3.3 -0.7 L3.6 1.6", "#A86A4E", 0.1)
            for i, y in enumerate((1.2, 1.7)):
                d.piece(R(3.33 + i * 0.07, y - 0.2, 0.45, 0.4, 0.12), WHITE if i else "#FBEAD6")
            d.fill(R(3.4, 1.55, 0.45, 0.12, 0.05), "#C98B6B")
    elif kind == "mic":
        d.piece(P(poly([(3.15, -0.9), (3.45, -0.9), (3.55, 0.9), (3.05, 0.9)])), "#4A3B52")
        d.piece(C(3.3, 1.3, 0.55), c)
        for y in (1.05, 1.3, 1.55):
            d.line_("M2.95 %.3f L3.65 %.3f" % (y, y), shade(c, 0.25), 0.05)
        d.piece(R(2.95, 0.8, 0.7, 0.22, 0.06), look.get("ring", "#FFE08A"), edge=False)
    elif kind == "flashlight":
        d.piece(R(3.05, -1.0, 0.5, 1.8, 0.12), c)
        d.piece(P(poly([(2.9, 0.8), (3.7, 0.8), (3.85, 1.3), (2.75, 1.3)])), shade(c, 0.15))
        d.fill(P(poly([(2.8, 1.35), (3.8, 1.35), (4.6, 2.15), (2.0, 2.15)])), "#FFE08A", 0.55)
        d.fill(C(3.3, 0.2, 0.12), "#FFE08A")
    elif kind == "lantern":
        d.line_("M3.3 -0.1 Q3.3 0.3 3.3 0.0", "#4A3B52", 0.08)
        d.line_("M3.3 0.0 L3.3 -0.7", "#4A3B52", 0.08)
        d.piece(R(2.75, -0.85, 1.1, 0.25, 0.08), c)
        d.piece(R(2.85, -2.35, 0.9, 1.5, 0.15), light("#FFE08A", 0.3))
        d.fill(E(3.3, -1.6, 0.18, 0.35), "#FF9A8B")
        d.piece(R(2.75, -2.55, 1.1, 0.25, 0.08), c)
        for x in (2.95, 3.65):
            d.line_("M%.3f -0.85 L%.3f -2.3" % (x, x), c, 0.07)
    elif kind == "basket":
        d.line_("M2.6 -1.0 C2.6 0.6 4.0 0.6 4.0 -1.0", look.get("handle", "#A86A4E"), 0.13)
        pts = [(2.2, -1.0), (4.4, -1.0), (4.1, -2.7), (2.5, -2.7)]
        for i, (x, col) in enumerate(look.get("fill", [])):
            d.piece(E(x, -0.9, 0.32, 0.4), col, edge=False)
        d.piece(P(poly(pts)), c)
        for y in (-1.45, -1.95, -2.4):
            d.line_("M2.3 %.3f L4.3 %.3f" % (y, y), shade(c, 0.2), 0.06)
        for x in (2.8, 3.3, 3.8):
            d.line_("M%.3f -1.05 L%.3f -2.65" % (x, x - 0.05 * (x - 3.3)), shade(c, 0.2), 0.05)
        if look.get("cloth"):
            d.piece(P(poly([(2.3, -1.0), (3.1, -1.0), (2.6, -1.7)])), look["cloth"], edge=False)
    elif kind == "bag":
        shape = look.get("shape", "tote")
        d.line_("M2.8 -0.6 C2.9 0.7 3.7 0.7 3.8 -0.6", look.get("strap", shade(c, 0.3)), 0.11)
        if shape == "tote":
            pts = [(2.3, -0.6), (4.3, -0.6), (4.5, -2.8), (2.1, -2.8)]
            d.piece(P(poly(pts)), c)
        elif shape == "round":
            pts = [(3.3 + 1.1 * math.cos(a / 10 * math.pi * 2), -1.7 + 1.1 * math.sin(a / 10 * math.pi * 2))
                   for a in range(10)]
            d.piece(C(3.3, -1.7, 1.1), c)
        elif shape == "shell":
            pts = [(2.3, -1.6), (3.3, -0.6), (4.3, -1.6), (3.8, -2.6), (2.8, -2.6)]
            d.piece(P(smooth([(3.3, -2.7), (2.2, -1.9), (2.5, -0.9), (3.3, -0.55), (4.1, -0.9), (4.4, -1.9)],
                             tension=0.9)), c)
            for a in (-0.7, -0.35, 0, 0.35, 0.7):
                d.line_("M3.3 -2.6 L%.3f -0.8" % (3.3 + a * 1.3), shade(c, 0.2), 0.05)
        elif shape == "cone":
            pts = [(2.5, -0.6), (4.1, -0.6), (3.3, -2.9)]
            for x, y in ((2.9, -0.45), (3.35, -0.3), (3.75, -0.45)):
                d.piece(C(x, y, 0.28), "#A86A4E", edge=False)
            d.piece(P(poly(pts)), c)
        elif shape == "box":
            pts = [(2.3, -0.6), (4.3, -0.6), (4.3, -2.4), (2.3, -2.4)]
            d.piece(P(poly(pts)), c)
            d.line_("M3.3 -0.6 L3.3 -2.4 M2.3 -1.5 L4.3 -1.5", look.get("ribbon", "#F48FB1"), 0.14)
            _bow(d, 3.3, -0.55, 0.35, look.get("ribbon", "#F48FB1"))
        if shape != "box":
            decorate(d, pts, look)
        if look.get("flap"):
            d.piece(P(poly([(2.3, -0.6), (4.3, -0.6), (3.3, -1.5)])), look["flap"], edge=False)
        if look.get("badge"):
            motif(d, look["badge"], 3.3, -1.8, 2.5, look.get("badgeColor", WHITE))
    elif kind == "can":
        d.piece(P(poly([(2.2, -1.4), (3.9, -1.4), (3.75, -3.0), (2.35, -3.0)])), c)
        d.piece(P(poly([(3.8, -1.9), (4.85, -0.9), (4.95, -1.05), (3.8, -2.4)])), c)
        d.piece(E(4.95, -0.95, 0.2, 0.12, 40), shade(c, 0.15), edge=False)
        d.line_("M2.5 -1.4 C2.6 0.3 3.6 0.3 3.6 -1.4", shade(c, 0.2), 0.14)
        motif(d, "flower", 3.05, -2.2, 2.4, WHITE)
    elif kind == "carrots":
        for i, (dx, rot) in enumerate(((-0.35, -14), (0.0, 0), (0.35, 14))):
            x = 3.3 + dx
            d.piece(P(poly([(x - 0.22, -0.2), (x + 0.22, -0.2), (x + dx * 0.3, -2.6)]), "rotate(%d %.2f -0.2)" % (rot, x)),
                    c)
            d.piece(E(x, 0.25, 0.12, 0.38, rot), "#6FBF73", edge=False)
    elif kind == "camera":
        d.line_("M3.3 0.0 L2.7 -0.6 M3.3 0.0 L3.9 -0.6", "#4A3B52", 0.08)
        d.piece(R(2.2, -2.2, 2.2, 1.6, 0.25), c)
        d.piece(C(3.3, -1.45, 0.5), "#4A3B52")
        d.fill(C(3.3, -1.45, 0.3), "#A0D8F1")
        d.fill(C(3.2, -1.35, 0.08), WHITE)
        d.fill(R(3.8, -0.9, 0.35, 0.18, 0.05), "#FFE08A")
    elif kind == "spyglass":
        d.piece(R(2.95, -0.9, 0.7, 1.9, 0.15, -20, (3.3, 0.05)), c)
        d.piece(R(2.85, 0.85, 0.9, 0.55, 0.1, -20, (3.3, 0.05)), shade(c, 0.15))
        d.fill(E(3.85, 1.4, 0.3, 0.12, -20), "#A0D8F1")
    elif kind == "rose":
        d.line_("M3.3 -1.2 Q3.4 0.4 3.3 1.1", "#6FBF73", 0.1)
        d.piece(E(3.55, 0.2, 0.32, 0.14, 30), "#6FBF73", edge=False)
        for r in (0.5, 0.34):
            d.piece(C(3.3, 1.45, r), c if r > 0.4 else shade(c, 0.1))
        d.line_("M3.15 1.45 Q3.3 1.65 3.45 1.45", shade(c, 0.3), 0.05)
    elif kind == "fan":
        d.piece(P("M3.3 0.0 L1.9 1.6 A1.9 1.9 0 0 0 4.7 1.6 Z"), c)
        for a in range(-3, 4):
            d.line_("M3.3 0.0 L%.3f %.3f" % (3.3 + 1.9 * math.sin(a * 0.24), 1.9 * math.cos(a * 0.24)), shade(c, 0.2), 0.05)
        decorate(d, [(2.3, 1.4), (4.3, 1.4), (3.3, 0.5)], look)
    return d, CANVAS["HAND"]


# ---- props at the feet (pivot at the bottom centre) --------------------------------------------------

def critter(look):
    """A small animal sitting on the ground line: one body, its own ears, tail and face."""
    d = Drawing(edge=0.28)
    c = look["color"]
    belly = look.get("belly", light(c, 0.55))
    kind = look["kind"]
    tail = look.get("tail")
    if tail == "fluffy":
        d.piece(P(smooth([(0.9, 0.5), (1.7, 1.2), (1.55, 2.1), (1.2, 1.3)], tension=0.9)), c)
        d.fill(C(1.5, 1.9, 0.2), WHITE)
    elif tail == "curl":
        d.line_("M0.9 0.6 C1.6 0.7 1.6 1.6 1.2 1.4", outline(c), 0.28)
        d.line_("M0.9 0.6 C1.6 0.7 1.6 1.6 1.2 1.4", c, 0.16)
    elif tail == "puff":
        d.piece(C(1.0, 0.55, 0.3), WHITE)
    elif tail == "shell":
        pass
    if kind == "turtle":
        d.piece(E(0, 0.75, 1.55, 0.7), c)
        d.piece(P("M-1.4 0.6 A1.4 1.3 0 0 0 1.4 0.6 Z"), look.get("shell", "#8CCB9A"))
        for x in (-0.6, 0.0, 0.6):
            d.line_("M%.3f 0.7 L%.3f 1.55" % (x, x * 1.3), shade(look.get("shell", "#8CCB9A"), 0.25), 0.06)
        d.piece(C(-1.35, 1.05, 0.5), c)
        _face(d, -1.45, 1.1, 0.5)
        return d, CANVAS["PROP"]
    if kind == "octopus":
        for i in range(5):
            x = -1.0 + i * 0.5
            d.piece(P(smooth([(x - 0.2, 1.0), (x - 0.28, 0.3), (x + 0.05, 0.05), (x + 0.25, 0.45)], tension=0.8)), c)
        d.piece(E(0, 1.8, 1.2, 1.1), c)
        _face(d, 0, 1.7, 0.9)
        return d, CANVAS["PROP"]
    if kind in ("chick", "duckling", "owl", "penguin"):
        d.piece(E(0, 1.2, 1.15, 1.15), c)
        d.fill(E(0, 0.95, 0.75, 0.8), belly)
        d.piece(C(0, 2.35, 0.85), c)
        if kind == "penguin":
            d.fill(E(0, 2.25, 0.6, 0.55), WHITE)
        if kind == "owl":
            for s in (-1, 1):
                d.piece(P(poly([(s * 0.35, 2.95), (s * 0.75, 3.5), (s * 0.8, 2.7)])), c)
                d.fill(C(s * 0.33, 2.4, 0.3), WHITE)
        _face(d, 0, 2.3, 0.85, beak=look.get("beak", "#FF9A8B"))
        for s in (-1, 1):
            d.piece(E(s * 1.05, 1.3, 0.3, 0.6, s * 20), shade(c, 0.12), edge=False)
            d.fill(E(s * 0.4, 0.08, 0.3, 0.12), look.get("feet", "#FFB066"))
        if look.get("hat"):
            d.piece(P(poly([(-0.55, 3.05), (0.55, 3.05), (0.05, 3.55)])), look["hat"], edge=False)
        return d, CANVAS["PROP"]
    # four-legged friends sitting
    d.piece(E(0, 0.95, 1.05, 0.9), c)
    d.fill(E(0, 0.8, 0.6, 0.6), belly)
    for s in (-1, 1):
        d.piece(E(s * 0.5, 0.18, 0.32, 0.2), c, edge=False)
    ears = look.get("ears", "cat")
    hx, hy, hr = 0, 2.25, 0.95
    if ears == "cat":
        for s in (-1, 1):
            d.piece(P(poly([(s * 0.3, 2.95), (s * 0.85, 3.5), (s * 0.9, 2.55)])), c)
            d.fill(P(poly([(s * 0.45, 2.95), (s * 0.8, 3.3), (s * 0.82, 2.75)])), "#F7A8C4")
    elif ears == "bunny":
        for s in (-1, 1):
            d.piece(E(s * 0.4, 3.05, 0.25, 0.62, s * -10), c)
            d.fill(E(s * 0.4, 3.05, 0.12, 0.45, s * -10), "#F7A8C4")
        hy = 2.05
    elif ears == "dog":
        for s in (-1, 1):
            d.piece(E(s * 0.95, 2.25, 0.3, 0.6, s * 25), look.get("earColor", shade(c, 0.2)))
    elif ears == "bear":
        for s in (-1, 1):
            d.piece(C(s * 0.72, 2.95, 0.3), c)
            d.fill(C(s * 0.72, 2.95, 0.15), light(c, 0.4))
    elif ears == "pig":
        for s in (-1, 1):
            d.piece(P(poly([(s * 0.35, 2.9), (s * 0.95, 3.25), (s * 0.9, 2.6)])), c)
    elif ears == "fox":
        for s in (-1, 1):
            d.piece(P(poly([(s * 0.25, 2.9), (s * 0.85, 3.55), (s * 0.95, 2.5)])), c)
            d.fill(P(poly([(s * 0.45, 2.9), (s * 0.8, 3.3), (s * 0.85, 2.7)])), "#4A3B52")
    elif ears == "lamb":
        for s in (-1, 1):
            d.piece(E(s * 0.95, 2.3, 0.35, 0.18, s * -20), look.get("earColor", "#C98B6B"))
    elif ears == "hedgehog":
        spikes = [(-1.1, 0.4)]
        for i in range(9):
            a = math.radians(170 - i * 20)
            spikes.append((1.25 * math.cos(a), 1.0 + 1.15 * math.sin(a)))
            a2 = math.radians(160 - i * 20)
            spikes.append((0.95 * math.cos(a2), 1.0 + 0.9 * math.sin(a2)))
        d.piece(P(poly(spikes)), look.get("spikes", "#A86A4E"))
        d.piece(C(-0.95, 1.0, 0.55), c)
        _face(d, -1.05, 1.0, 0.5)
        return d, CANVAS["PROP"]
    if ears == "lamb":
        for i in range(8):
            a = math.radians(i * 45)
            d.piece(C(hx + 0.75 * math.cos(a), hy + 0.1 + 0.7 * math.sin(a), 0.38), WHITE)
        d.piece(C(hx, hy - 0.1, 0.62), look.get("face", "#FBEAD6"))
        _face(d, hx, hy - 0.1, 0.6)
    else:
        d.piece(C(hx, hy, hr), c)
        if look.get("patch"):
            d.fill(C(hx - 0.35, hy + 0.15, 0.32), look["patch"])
        if ears == "fox":
            d.fill(P(smooth([(-0.7, 1.9), (0, 1.5), (0.7, 1.9), (0, 2.2)], tension=0.9)), WHITE)
        if ears == "pig":
            d.piece(E(hx, hy - 0.25, 0.35, 0.22), light(c, 0.2), edge=False)
            d.fill(C(hx - 0.1, hy - 0.25, 0.05), shade(c, 0.4))
            d.fill(C(hx + 0.1, hy - 0.25, 0.05), shade(c, 0.4))
            _face(d, hx, hy + 0.1, 0.8, nose=False)
        else:
            _face(d, hx, hy, hr)
    if look.get("collar"):
        d.piece(R(-0.6, 1.3, 1.2, 0.2, 0.1), look["collar"], edge=False)
        d.fill(C(0, 1.22, 0.1), "#FFE08A")
    if look.get("bow"):
        _bow(d, 0.6, hy + 0.75, 0.35, look["bow"])
    return d, CANVAS["PROP"]


def _face(d, x, y, r, beak=None, nose=True):
    for s in (-1, 1):
        d.fill(C(x + s * 0.32 * r, y + 0.08 * r, 0.11 * r + 0.03), PLUM)
        d.fill(C(x + s * 0.32 * r + 0.03, y + 0.12 * r, 0.035), WHITE)
        d.fill(E(x + s * 0.55 * r, y - 0.18 * r, 0.14 * r, 0.08 * r), "#F7A8C4", 0.9)
    if beak:
        d.fill(P(poly([(x - 0.15, y - 0.1), (x + 0.15, y - 0.1), (x, y - 0.35)])), beak)
    elif nose:
        d.fill(E(x, y - 0.1 * r, 0.08, 0.06), PLUM)
        d.line_("M%.3f %.3f Q%.3f %.3f %.3f %.3f" % (x - 0.12, y - 0.25 * r, x, y - 0.33 * r, x + 0.12, y - 0.25 * r),
                PLUM, 0.05)


def thing(look):
    """Objects that stand at the doll's feet."""
    d = Drawing(edge=0.28)
    c = look["color"]
    kind = look["kind"]
    if kind == "snowman":
        d.piece(C(0, 0.95, 0.95), WHITE, stroke="#8FA6B8")
        d.piece(C(0, 2.35, 0.65), WHITE, stroke="#8FA6B8")
        d.piece(R(-0.75, 2.05, 1.5, 0.25, 0.1), c, edge=False)
        d.piece(R(0.25, 1.45, 0.3, 0.7, 0.1), c, edge=False)
        _face(d, 0, 2.4, 0.6, beak="#FF9A8B")
        d.piece(R(-0.45, 2.85, 0.9, 0.15, 0.05), "#2E2A3A", edge=False)
        d.piece(R(-0.3, 2.95, 0.6, 0.5, 0.05), "#2E2A3A", edge=False)
        for y in (1.3, 0.85):
            d.fill(C(0, y, 0.08), "#4A3B52")
    elif kind == "speaker":
        d.piece(R(-1.1, 0.0, 2.2, 2.9, 0.2), c)
        for y, r in ((2.1, 0.45), (0.9, 0.7)):
            d.piece(C(0, y, r), "#4A3B52", edge=False)
            d.fill(C(0, y, r * 0.4), shade(c, 0.3))
        d.fill(P(poly(star_points(0.8, 2.6, 0.18))), "#FFE08A")
    elif kind == "hat":  # the magician's hat with a rabbit peeking out
        for s in (-1, 1):
            d.piece(E(s * 0.3, 2.65, 0.2, 0.55, s * -8), WHITE)
            d.fill(E(s * 0.3, 2.65, 0.09, 0.38, s * -8), "#F7A8C4")
        d.piece(C(0, 2.0, 0.5), WHITE)
        _face(d, 0, 2.0, 0.5)
        d.piece(E(0, 1.55, 1.35, 0.3), shade(c, 0.1))
        d.piece(R(-0.9, 0.0, 1.8, 1.55, 0.1), c)
        d.piece(R(-0.9, 1.15, 1.8, 0.3, 0.05), "#E4572E", edge=False)
    elif kind == "plant":
        for a in (-35, -12, 12, 35):
            d.piece(E(math.sin(math.radians(a)) * 0.7, 1.9 + math.cos(math.radians(a)) * 0.5, 0.25, 0.7, -a),
                    look.get("leaf", "#8CCB9A"))
        if look.get("bloom"):
            for x, y in ((-0.5, 2.6), (0.5, 2.7), (0, 3.0)):
                motif(d, "flower", x, y, 2.2, look["bloom"])
        d.piece(P(poly([(-0.8, 1.4), (0.8, 1.4), (0.6, 0.0), (-0.6, 0.0)])), c)
        d.piece(R(-0.9, 1.2, 1.8, 0.3, 0.08), shade(c, 0.1), edge=False)
    elif kind == "cake":
        d.piece(R(-1.0, 0.0, 2.0, 0.2, 0.05), "#FFFFFF", stroke="#C9B6E4")
        d.piece(R(-0.15, 0.2, 0.3, 0.45, 0.05), "#FFFFFF", stroke="#C9B6E4")
        d.piece(R(-1.1, 0.65, 2.2, 0.2, 0.05), "#FFFFFF", stroke="#C9B6E4")
        d.piece(R(-0.9, 0.85, 1.8, 1.1, 0.15), c)
        d.line_(_wave(-0.9, 0.9, 1.8, 0.15, 5), WHITE, 0.18)
        d.piece(C(0, 2.2, 0.22), "#E4572E")
    return d, CANVAS["PROP"]
