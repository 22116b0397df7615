"""Stage art of stories 5 to 10: backgrounds, friends and props, drawn in world units.

A prop is a function returning its drawing, its box and its pivot (the bottom centre for things on
the ground, the centre for things in the air), all in the prop's own units.
"""

import math

from svgkit import (C, CREAM, SOFT_INK, Drawing, E, P, PLUM, R, WHITE, heart_path, light, outline, poly, shade,
                    smooth, star_points)


def _d():
    return Drawing(edge=0.37, line=0.14)


def eyes_smile(d, x, y, s=1.0):
    for k in (-1, 1):
        d.fill(C(x + k * 0.45 * s, y, 0.2 * s), PLUM)
        d.fill(C(x + k * 0.45 * s + 0.06 * s, y + 0.07 * s, 0.07 * s), WHITE)
        d.fill(E(x + k * 0.85 * s, y - 0.4 * s, 0.28 * s, 0.14 * s), "#F7A8C4", 0.9)
    d.line_("M%.3f %.3f Q%.3f %.3f %.3f %.3f" % (x - 0.25 * s, y - 0.45 * s, x, y - 0.65 * s, x + 0.25 * s, y - 0.45 * s),
            PLUM, 0.09 * s)


# ---- friends (about 10 tall, standing on their pivot) ----------------------------------------------

def friend(look):
    d = _d()
    skin = look["skin"]
    hair = look["hair"]
    top = look["top"]
    bottom = look["bottom"]
    shoes = look.get("shoes", WHITE)
    style = look.get("style", "short")
    # long hair behind the head
    if style in ("long", "bun", "pigtails"):
        if style == "long":
            d.piece(P(smooth([(-2.1, 7.6), (-2.45, 5.0), (-1.9, 4.2), (1.9, 4.2), (2.45, 5.0), (2.1, 7.6)], tension=0.8)),
                    hair)
        if style == "pigtails":
            for s in (-1, 1):
                d.piece(E(s * 2.55, 6.6, 0.6, 1.1, s * -15), hair)
    # legs, shoes
    for s in (-1, 1):
        d.piece(R(s * 0.48 - 0.28, 0.4, 0.56, 2.4, 0.25), skin)
        d.piece(E(s * 0.5, 0.3, 0.62, 0.3), shoes)
    # arms
    for s in (-1, 1):
        d.piece(E(s * 1.45, 3.75, 0.33, 0.98, s * 20), skin)
    # bottom and top
    if look.get("skirt"):
        d.piece(P(poly([(-1.15, 3.1), (1.15, 3.1), (1.6, 1.9), (-1.6, 1.9)])), bottom)
    else:
        d.piece(R(-1.15, 2.0, 2.3, 1.2, 0.25), bottom)
    d.piece(P("M-1.2 3.0 L1.2 3.0 L1.05 4.85 C0.7 5.1 -0.7 5.1 -1.05 4.85 Z"), top)
    if look.get("topPrint") == "dots":
        for x, y in ((-0.5, 4.3), (0.5, 3.9), (-0.6, 3.4), (0.4, 3.25)):
            d.fill(C(x, y, 0.14), look.get("printColor", CREAM))
    elif look.get("topPrint") == "stripes":
        for y in (3.3, 3.8, 4.3):
            d.line_("M-1.1 %.3f L1.1 %.3f" % (y, y), look.get("printColor", WHITE), 0.16)
    elif look.get("topPrint") == "sequins":
        for x, y in ((-0.5, 4.3), (0.5, 3.9), (-0.6, 3.4), (0.4, 3.25), (0.0, 4.6), (0.7, 4.5)):
            d.fill(P(poly(star_points(x, y, 0.18, 0.4, 4))), look.get("printColor", WHITE))
    if look.get("apron"):
        d.piece(P(poly([(-0.75, 4.5), (0.75, 4.5), (0.9, 2.0), (-0.9, 2.0)])), look["apron"])
        d.piece(R(-0.45, 2.6, 0.9, 0.55, 0.1), shade(look["apron"], 0.08), edge=False)
    if look.get("scarf"):
        d.piece(R(-0.95, 4.55, 1.9, 0.55, 0.25), look["scarf"])
        d.piece(R(0.35, 3.4, 0.5, 1.4, 0.15, -8), look["scarf"])
        for y in (3.6, 3.9):
            d.line_("M0.42 %.3f L0.85 %.3f" % (y, y - 0.05), WHITE, 0.07)
    if look.get("overalls"):
        d.piece(P(poly([(-0.8, 4.4), (0.8, 4.4), (0.9, 2.9), (-0.9, 2.9)])), look["overalls"])
        for s in (-1, 1):
            d.line_("M%.3f 4.4 L%.3f 4.95" % (s * 0.6, s * 0.85), look["overalls"], 0.2)
            d.fill(C(s * 0.6, 4.2, 0.1), "#FFE08A")
    if look.get("vest"):
        for s in (-1, 1):
            d.piece(P(poly([(s * 0.25, 4.9), (s * 1.1, 4.85), (s * 1.15, 3.0), (s * 0.35, 3.0)])), look["vest"])
        for y in (4.2, 3.6):
            d.fill(C(-0.45, y, 0.09), "#FFE08A")
    # head
    d.piece(C(0, 7.0, 2.1), skin)
    for s in (-1, 1):
        d.piece(C(s * 2.05, 6.85, 0.42), skin)
    eyes_smile(d, 0, 6.95, 1.0)
    if look.get("freckles"):
        for x in (-0.95, -0.75, 0.75, 0.95):
            d.fill(C(x, 6.3, 0.05), shade(skin, 0.3))
    # hair on top
    if style == "short":
        d.piece(P(smooth([(-2.15, 7.2), (-1.9, 8.7), (0, 9.25), (1.9, 8.7), (2.15, 7.2), (1.6, 8.0), (0.4, 8.35),
                          (-0.6, 8.1), (-1.6, 7.9)], tension=0.8)), hair)
    elif style == "curly":
        for i in range(9):
            a = math.radians(10 + i * 20)
            d.piece(C(2.05 * math.cos(a), 7.5 + 1.6 * math.sin(a), 0.55), hair)
    else:
        d.piece(P(smooth([(-2.2, 6.8), (-2.0, 8.6), (0, 9.2), (2.0, 8.6), (2.2, 6.8), (1.8, 7.9), (0.3, 8.4),
                          (-1.1, 8.1), (-1.8, 7.6)], tension=0.8)), hair)
        if style == "bun":
            d.piece(C(0, 9.45, 0.75), hair)
            if look.get("tie"):
                d.piece(R(-0.55, 8.95, 1.1, 0.25, 0.1), look["tie"], edge=False)
        if style == "pigtails" and look.get("tie"):
            for s in (-1, 1):
                d.piece(C(s * 2.2, 7.5, 0.25), look["tie"], edge=False)
    hat = look.get("hat")
    if hat == "straw":
        d.piece(E(0, 8.6, 3.1, 0.5), "#F4D58D")
        d.piece(P(smooth([(-1.6, 8.6), (-1.4, 9.7), (0, 10.0), (1.4, 9.7), (1.6, 8.6)], tension=0.9)), "#F4D58D")
        d.piece(R(-1.62, 8.6, 3.24, 0.35, 0.1), "#E4572E", edge=False)
    elif hat == "beanie":
        d.piece(P(smooth([(-2.2, 8.2), (-1.9, 9.3), (0, 9.8), (1.9, 9.3), (2.2, 8.2)], tension=0.9)),
                look.get("hatColor", "#E4572E"))
        d.piece(R(-2.3, 7.85, 4.6, 0.6, 0.25), look.get("hatCuff", WHITE))
        d.piece(C(0, 9.9, 0.42), WHITE)
    elif hat == "bow":
        d.piece(P(smooth([(1.2, 8.7), (0.5, 9.35), (0.5, 8.3)], tension=0.8)), look.get("hatColor", "#F48FB1"))
        d.piece(P(smooth([(1.2, 8.7), (1.95, 9.3), (1.95, 8.2)], tension=0.8)), look.get("hatColor", "#F48FB1"))
        d.piece(C(1.2, 8.72, 0.2), shade(look.get("hatColor", "#F48FB1")), edge=False)
    elif hat == "headphones":
        d.line_("M-2.1 7.4 C-2.0 10.0 2.0 10.0 2.1 7.4", outline("#3F8EFC"), 0.36)
        d.line_("M-2.1 7.4 C-2.0 10.0 2.0 10.0 2.1 7.4", "#3F8EFC", 0.22)
        for s in (-1, 1):
            d.piece(E(s * 2.15, 7.0, 0.4, 0.6), "#3F8EFC")
    elif hat == "glasses":
        for s in (-1, 1):
            d.line_("M%.3f 6.95 m-0.42 0 a0.42 0.42 0 1 0 0.84 0 a0.42 0.42 0 1 0 -0.84 0" % (s * 0.5), PLUM, 0.09)
        d.line_("M-0.08 7.0 L0.08 7.0", PLUM, 0.09)
    return d, (-3.1, 0.0, 3.1, 10.2), (0.0, 0.0)


# ---- story 5: the rainy-day café ---------------------------------------------------------------------

def cafe_background():
    d = Drawing(edge=0.0, line=0.08)
    d.fill(R(-16, -9, 32, 18), "#FBE3E3")
    for x in range(-16, 17, 2):
        d.fill(R(x, -2.6, 1.0, 11.6), "#F7D5D8", 0.7)
    # window with the rainy street
    d.fill(R(-14.6, -1.2, 11.2, 8.8, 0.4), "#C98B6B")
    d.fill(R(-14.0, -0.6, 10.0, 7.6, 0.2), "#B9CFE0")
    d.fill(R(-14.0, -0.6, 10.0, 2.4), "#9FB6C8")
    for x, h in ((-13.2, 3.6), (-11.2, 5.0), (-8.8, 3.2), (-6.6, 4.4)):
        d.fill(R(x, -0.6, 1.8, h, 0.1), "#A7B9CB")
        for wy in range(1, int(h)):
            d.fill(R(x + 0.35, -0.6 + wy * 0.9, 0.4, 0.45), "#FFE08A", 0.6)
    d.fill(R(-9.1, -0.6, 0.2, 7.6), "#C98B6B")
    d.fill(R(-14.0, 3.1, 10.0, 0.2), "#C98B6B")
    d.fill(R(-15.0, -1.6, 12.0, 0.5, 0.2), "#A86A4E")  # sill
    # awning stripes over the window
    for i in range(8):
        x = -14.9 + i * 1.45
        d.fill(P(poly([(x, 8.2), (x + 1.45, 8.2), (x + 1.45, 7.3), (x + 0.725, 6.9), (x, 7.3)])),
               "#FF9A8B" if i % 2 == 0 else WHITE)
    # hanging lamps
    for x in (-1.5, 6.0, 12.5):
        d.line_("M%.3f 9 L%.3f 6.4" % (x, x), SOFT_INK, 0.06)
        d.fill(P("M%.3f 6.4 L%.3f 6.4 L%.3f 5.2 L%.3f 5.2 Z" % (x - 0.4, x + 0.4, x + 1.0, x - 1.0)), "#A8E6CF")
        d.fill(C(x, 5.1, 0.3), "#FFE08A")
        d.fill(C(x, 4.6, 1.2), "#FFE08A", 0.18)
    # menu board (squiggles for words)
    d.fill(R(2.2, 1.0, 4.6, 3.8, 0.2), "#A86A4E")
    d.fill(R(2.45, 1.25, 4.1, 3.3, 0.1), "#5D6D6F")
    for i, y in enumerate((3.9, 3.1, 2.3, 1.6)):
        w = (3.0, 2.2, 2.6, 1.8)[i]
        d.line_("M2.9 %.3f q0.2 0.2 0.4 0 t0.4 0 t0.4 0 t0.4 0 t0.4 0 t0.4 0 t0.4 0" % y, WHITE, 0.07, 0.8)
        d.fill(C(2.8 + w + 0.6, y, 0.12), ("#F7A8C4", "#FFE08A", "#A8E6CF", "#C9B6E4")[i])
    # counter with the cake case
    d.fill(R(7.5, -6.4, 8.5, 4.6, 0.2), "#C98B6B")
    d.fill(R(7.5, -2.1, 8.5, 0.5, 0.2), "#A86A4E")
    for x in (8.5, 11.0, 13.5):
        d.fill(R(x, -5.8, 1.8, 3.0, 0.15), "#B57A5C")
    d.fill(R(9.0, -1.6, 6.0, 2.6, 0.3), "#DDF1F7", 0.8)
    for x, col in ((10.0, "#F7A8C4"), (12.0, "#FFE08A"), (14.0, "#C9B6E4")):
        d.fill(R(x - 0.55, -1.5, 1.1, 0.8, 0.15), col)
        d.fill(C(x, -0.55, 0.22), "#E4572E")
    # floor and a little table
    d.fill(R(-16, -9, 32, 2.6), "#E6C9A8")
    for x in range(-16, 17, 2):
        d.fill(R(x, -9, 1.0, 1.3), "#D9B896")
        d.fill(R(x + 1.0, -7.7, 1.0, 1.3), "#D9B896")
    d.fill(R(-16, -6.5, 32, 0.15), "#C9A987")
    d.fill(R(-11.25, -7.9, 0.5, 3.6), "#A86A4E")
    d.fill(E(-11.0, -7.9, 1.4, 0.3), "#A86A4E")
    d.fill(E(-11.0, -4.3, 2.6, 0.45), "#C98B6B")
    d.fill(E(-11.0, -4.2, 2.5, 0.3), "#FFF6E9")
    return d


def raindrops():
    d = _d()
    d.edge = 0.0
    for x, y in ((-4.0, 2.5), (-2.6, 0.8), (-1.2, 2.9), (0.3, 1.2), (1.6, 3.1), (3.0, 0.7), (4.1, 2.4), (-3.4, -1.2),
                 (-0.8, -0.6), (1.0, -1.8), (2.6, -0.9), (-2.0, -2.8), (0.2, -3.0), (3.6, -2.6), (-4.2, -3.4)):
        d.fill(P("M%.3f %.3f C%.3f %.3f %.3f %.3f %.3f %.3f C%.3f %.3f %.3f %.3f %.3f %.3f Z" % (
            x, y + 0.45, x - 0.25, y, x - 0.2, y - 0.25, x, y - 0.25, x + 0.2, y - 0.25, x + 0.25, y, x, y + 0.45)),
            "#6FA6F0", 0.75)
    return d, (-4.6, -3.8, 4.6, 3.8), (0.0, 0.0)


def rainbow():
    d = Drawing(edge=0.0, line=0.0)
    for i, col in enumerate(("#FF9A8B", "#FFE08A", "#A8E6CF", "#A0D8F1", "#C9B6E4")):
        r = 4.2 - i * 0.45
        d.line_("M%.3f 0 A%.3f %.3f 0 0 0 %.3f 0" % (-r, r, r, r), col, 0.45, 0.9)
    for x in (-3.3, 3.3):
        for dx, r in ((-0.6, 0.5), (0.0, 0.7), (0.6, 0.5)):
            d.fill(C(x + dx, 0.2, r), WHITE)
    return d, (-4.6, -0.6, 4.6, 4.6), (0.0, 0.0)


def teapot():
    d = _d()
    d.piece(P("M1.1 1.4 C2.0 1.6 2.1 2.6 2.6 2.9 L2.4 3.1 C1.9 2.8 1.8 2.2 1.2 2.1 Z"), "#A0D8F1")
    d.piece(P("M-1.2 2.2 C-2.2 2.4 -2.2 0.9 -1.2 1.0"), "#A0D8F1")
    d.piece(E(0, 1.55, 1.45, 1.25), "#A0D8F1")
    d.piece(E(0, 2.7, 0.85, 0.25), "#80BEDB")
    d.piece(C(0, 3.05, 0.22), "#F48FB1")
    d.piece(R(-1.0, 0.0, 2.0, 0.35, 0.15), "#80BEDB")
    d.fill(P(heart_path(0.1, 1.55, 0.45)), WHITE)
    d.fill(P(smooth([(-1.1, 2.0), (-0.8, 2.4), (-0.6, 1.4), (-0.9, 1.2)])), WHITE, 0.5)
    return d, (-2.5, -0.25, 3.0, 3.6), (0.0, 0.0)


def cupcake():
    d = _d()
    d.piece(P(poly([(-0.9, 1.1), (0.9, 1.1), (0.65, 0.0), (-0.65, 0.0)])), "#F7A8C4")
    for x in (-0.45, 0.0, 0.45):
        d.line_("M%.3f 1.05 L%.3f 0.1" % (x, x * 0.75), shade("#F7A8C4", 0.2), 0.06)
    d.piece(P(smooth([(-1.05, 1.15), (-0.95, 1.75), (-0.3, 2.0), (0, 2.45), (0.3, 2.0), (0.95, 1.75), (1.05, 1.15)],
                     tension=0.8)), "#FFF6E9")
    d.piece(C(0.05, 2.55, 0.28), "#E4572E")
    d.line_("M0.1 2.8 Q0.2 3.1 0.45 3.15", "#6FBF73", 0.07)
    for x, y, col in ((-0.5, 1.55, "#A0D8F1"), (0.4, 1.7, "#FFE08A"), (-0.1, 1.35, "#A8E6CF"), (0.65, 1.35, "#C9B6E4")):
        d.fill(R(x - 0.1, y - 0.04, 0.2, 0.08, 0.04), col)
    return d, (-1.45, -0.4, 1.45, 3.55), (0.0, 0.0)


def snail():
    d = _d()
    d.piece(P(smooth([(-1.5, 0.0), (1.3, 0.0), (1.7, 0.35), (1.5, 0.9), (1.2, 0.5), (-1.3, 0.45)], tension=0.6)),
            "#F1C7A5")
    for s in (0.15, 0.45):
        d.line_("M1.35 0.85 L%.3f 1.45" % (1.2 + s), "#C09A7A", 0.07)
        d.fill(C(1.2 + s, 1.5, 0.09), PLUM)
    d.piece(C(-0.2, 0.95, 0.9), "#C9B6E4")
    d.line_("M-0.2 0.95 m0.55 0 a0.55 0.55 0 1 1 -0.55 -0.55 a0.35 0.35 0 1 1 -0.3 0.4", shade("#C9B6E4", 0.3), 0.08)
    return d, (-1.95, -0.4, 2.1, 2.3), (0.0, 0.0)


def umbrella_stand():
    d = _d()
    d.piece(P(poly([(-0.35, 0.3), (0.35, 0.3), (0.6, 5.2), (-0.6, 5.2)])), "#E4572E")
    d.piece(P(smooth([(-0.6, 5.2), (-1.0, 3.2), (-0.35, 0.6), (0.35, 0.6), (1.0, 3.2), (0.6, 5.2)], tension=0.5)),
            "#E4572E")
    for x in (-0.5, 0.0, 0.5):
        d.line_("M%.3f 5.1 L%.3f 0.8" % (x, x * 0.4), shade("#E4572E", 0.25), 0.06)
    d.line_("M0 5.2 L0 6.1 Q0 6.7 0.55 6.6", "#7A6A82", 0.14)
    d.fill(C(-0.3, 3.2, 0.12), WHITE)
    d.fill(C(0.35, 2.2, 0.12), WHITE)
    d.fill(C(-0.1, 1.4, 0.1), WHITE)
    d.piece(E(0, 0.15, 1.1, 0.28), "#A0D8F1", edge=False)
    return d, (-1.5, -0.35, 1.5, 7.1), (0.0, 0.0)


# ---- story 6: the winter fair ------------------------------------------------------------------------

def winter_background():
    d = Drawing(edge=0.0, line=0.08)
    d.fill(R(-16, -9, 32, 18), "#3B4A8C")
    d.fill(R(-16, 2, 32, 7), "#2E3A6B")
    d.fill(R(-16, -2, 32, 4), "#5A5FA0", 0.6)
    for x, y in ((-13, 7.5), (-9, 8.2), (-4, 7.2), (3, 8.4), (8, 7.6), (12.5, 8.3), (-1, 8.6), (14.5, 6.8)):
        d.fill(C(x, y, 0.08), WHITE)
    d.fill(C(11.5, 6.5, 1.1), "#FFF6E9")
    d.fill(C(11.9, 6.8, 0.9), "#2E3A6B")
    # far hills and pines
    d.fill(P(smooth([(-16, -1.0), (-11, 1.2), (-5, -0.2), (1, 1.4), (7, 0.0), (12, 1.3), (16, -0.4), (16, -3),
                     (-16, -3)], tension=0.7)), "#C9D6EC")
    for x, h in ((-14.5, 3.2), (-12.8, 4.0), (13.0, 3.6), (14.8, 4.4), (-6.5, 2.8)):
        d.fill(P(poly([(x - 1.2, -1.5), (x + 1.2, -1.5), (x, -1.5 + h)])), "#4E8F7A")
        d.fill(P(poly([(x - 0.7, -1.5 + h * 0.45), (x + 0.7, -1.5 + h * 0.45), (x, -1.5 + h)])), WHITE, 0.9)
    # fair stalls with striped roofs
    for x0, col in ((-15.5, "#E4572E"), (8.0, "#6FBF73")):
        d.fill(R(x0, -6.4, 7.0, 4.6, 0.2), "#C98B6B")
        d.fill(R(x0 + 0.5, -4.2, 6.0, 2.2, 0.15), "#FFE08A", 0.85)
        for i in range(7):
            d.fill(P(poly([(x0 - 0.3 + i, -0.3), (x0 + 0.7 + i, -0.3), (x0 + 0.7 + i, -1.5), (x0 + 0.2 + i, -1.9),
                           (x0 - 0.3 + i, -1.5)])), col if i % 2 == 0 else WHITE)
        d.fill(P(poly([(x0 - 0.3, -0.3), (x0 + 7.3, -0.3), (x0 + 3.5, 1.3)])), WHITE)
        d.fill(P(poly([(x0 + 0.8, -0.3), (x0 + 6.2, -0.3), (x0 + 3.5, 0.9)])), col, 0.8)
    # string lights
    d.line_("M-16 6.2 Q0 2.6 16 6.2", "#7A6A82", 0.06)
    for i in range(17):
        x = -15.2 + i * 1.9
        y = 6.2 - 1.8 * (1 - (x / 16) ** 2) - 0.25
        d.fill(C(x, y, 0.22), ("#FFE08A", "#FF9A8B", "#A8E6CF", "#A0D8F1")[i % 4])
    # snowy ground
    d.fill(P(smooth([(-16, -6.0), (-8, -6.6), (0, -6.2), (8, -6.7), (16, -6.1), (16, -9), (-16, -9)], tension=0.7)),
           "#F4F8FC")
    for x in (-12, -5, 3, 11):
        d.fill(E(x, -7.9, 1.6, 0.25), "#DCE6F2")
    return d


def lantern_string():
    d = Drawing(edge=0.0, line=0.08)
    d.line_("M-8 1.2 Q0 -1.2 8 1.2", "#7A6A82", 0.07)
    for i in range(9):
        x = -7 + i * 1.75
        y = 1.2 - 1.2 * (1 - (x / 8) ** 2)
        col = ("#FF9A8B", "#FFE08A", "#C9B6E4")[i % 3]
        d.fill(C(x, y - 0.55, 0.75), col, 0.25)
        d.piece(R(x - 0.35, y - 1.05, 0.7, 0.9, 0.25), col)
        d.piece(R(x - 0.25, y - 0.2, 0.5, 0.18, 0.05), "#7A6A82", edge=False)
    return d, (-8.2, -2.6, 8.2, 1.6), (0.0, 0.0)


def snowman_big():
    d = _d()
    d.piece(C(0, 1.5, 1.5), WHITE, stroke="#8FA6B8")
    d.piece(C(0, 3.7, 1.05), WHITE, stroke="#8FA6B8")
    d.piece(R(-1.2, 3.0, 2.4, 0.38, 0.15), "#E4572E")
    d.piece(R(0.4, 2.0, 0.45, 1.2, 0.15), "#E4572E")
    eyes_smile(d, 0, 3.85, 0.75)
    d.fill(P(poly([(-0.08, 3.65), (0.08, 3.65), (0.75, 3.45)])), "#FF9A5B")
    d.piece(R(-0.8, 4.55, 1.6, 0.22, 0.05), "#2E2A3A")
    d.piece(R(-0.55, 4.7, 1.1, 0.85, 0.08), "#2E2A3A")
    for y in (1.9, 1.2):
        d.fill(C(0, y, 0.12), PLUM)
    for s in (-1, 1):
        d.line_("M%.3f 1.9 L%.3f 2.9 M%.3f 2.6 L%.3f 3.1" % (s * 1.3, s * 2.4, s * 2.1, s * 2.5), "#A86A4E", 0.1)
    return d, (-2.8, -0.4, 2.8, 5.9), (0.0, 0.0)


def sled():
    d = _d()
    d.piece(P("M-2.0 0.2 L1.8 0.2 C2.6 0.2 2.6 0.9 2.1 0.95"), "#7A6A82")
    d.piece(R(-1.8, 0.55, 3.6, 0.5, 0.15), "#E4572E")
    for x in (-1.2, 1.1):
        d.piece(R(x - 0.1, 0.2, 0.2, 0.4, 0.05), "#A86A4E", edge=False)
    d.piece(R(-1.5, 1.05, 2.3, 1.0, 0.2), "#FFE08A")
    d.fill(P(poly(star_points(-0.35, 1.55, 0.3))), "#E4572E")
    return d, (-2.4, -0.2, 2.9, 2.4), (0.0, 0.0)


def gingerbread():
    d = _d()
    c = "#C98B6B"
    d.piece(C(0, 2.3, 0.65), c)
    d.piece(P(smooth([(-0.55, 1.8), (-1.3, 1.6), (-1.25, 1.2), (-0.5, 1.25), (-0.6, 0.2), (-0.15, 0.1), (0, 0.6),
                      (0.15, 0.1), (0.6, 0.2), (0.5, 1.25), (1.25, 1.2), (1.3, 1.6), (0.55, 1.8)], tension=0.5)), c)
    eyes_smile(d, 0, 2.35, 0.5)
    for y in (1.45, 1.0):
        d.fill(C(0, y, 0.09), "#E4572E")
    d.line_("M-1.1 1.4 q0.1 0.1 0.2 0 M0.9 1.4 q0.1 0.1 0.2 0", WHITE, 0.06)
    return d, (-1.6, -0.2, 1.6, 3.2), (0.0, 0.0)


def snowflake():
    d = Drawing(edge=0.37, line=0.14)
    for i in range(3):
        a = math.radians(90 + i * 60)
        dx, dy = 1.3 * math.cos(a), 1.3 * math.sin(a)
        d.piece(P("M%.3f %.3f L%.3f %.3f" % (-dx, -dy, dx, dy)), "#A0D8F1")
        d.line_("M%.3f %.3f L%.3f %.3f" % (-dx, -dy, dx, dy), "#A0D8F1", 0.22)
        for s in (-1, 1):
            bx, by = s * dx * 0.65, s * dy * 0.65
            for t in (-1, 1):
                b = a + (0 if s > 0 else math.pi) + t * math.radians(40)
                d.line_("M%.3f %.3f L%.3f %.3f" % (bx, by, bx + 0.4 * math.cos(b), by + 0.4 * math.sin(b)),
                        "#A0D8F1", 0.16)
    d.fill(C(0, 0, 0.25), WHITE)
    return d, (-1.6, -1.6, 1.6, 1.6), (0.0, 0.0)


def robin():
    d = _d()
    d.piece(P(poly([(-0.9, 0.9), (-1.6, 1.3), (-1.5, 0.7)])), "#A86A4E")
    d.piece(E(0, 0.9, 0.95, 0.75), "#A86A4E")
    d.fill(E(0.3, 0.7, 0.55, 0.45), "#E4572E")
    d.piece(C(0.6, 1.5, 0.5), "#A86A4E")
    d.fill(C(0.75, 1.6, 0.09), PLUM)
    d.fill(P(poly([(1.05, 1.55), (1.45, 1.45), (1.05, 1.35)])), "#FFB066")
    for x in (-0.15, 0.2):
        d.line_("M%.3f 0.2 L%.3f -0.1" % (x, x), "#A86A4E", 0.07)
    return d, (-1.9, -0.4, 1.8, 2.4), (0.0, 0.0)


# ---- story 7: the talent show ------------------------------------------------------------------------

def stage_background():
    d = Drawing(edge=0.0, line=0.08)
    d.fill(R(-16, -9, 32, 18), "#4A3B6B")
    d.fill(R(-12, -2, 24, 11), "#5B4A80")
    for x, y in ((-8, 6), (-4, 7.5), (0, 6.2), (4, 7.6), (8, 6.1), (-6, 3.8), (6, 3.6), (-2, 4.8), (2, 3.2)):
        d.fill(P(poly(star_points(x, y, 0.45))), "#FFE08A", 0.55)
    # curtains
    for s in (-1, 1):
        x0 = s * 16
        pts = [(x0, 9), (s * 10.5, 9), (s * 11.2, 4.0), (s * 12.6, -1.0), (s * 12.2, -6.5), (x0, -6.5)]
        d.fill(P(smooth(pts, tension=0.4)), "#C9405E")
        for k in range(4):
            x = s * (11.6 + k * 1.1)
            d.line_("M%.3f 9 C%.3f 4 %.3f 0 %.3f -6.4" % (x, x + s * 0.4, x + s * 0.6, x + s * 0.2), "#9E3550", 0.14)
        d.fill(E(s * 12.3, -0.6, 0.9, 0.35), "#FFE08A")
    d.fill(R(-16, 7.8, 32, 1.2), "#9E3550")
    for i in range(16):
        x = -16 + i * 2
        d.fill(P("M%.3f 7.8 Q%.3f 6.8 %.3f 7.8 Z" % (x, x + 1, x + 2)), "#C9405E")
    # bunting
    d.line_("M-10 6.2 Q0 4.6 10 6.2", "#FFF6E9", 0.05)
    for i in range(11):
        x = -9.5 + i * 1.9
        y = 6.2 - 1.6 * (1 - (x / 10) ** 2)
        d.fill(P(poly([(x - 0.5, y), (x + 0.5, y), (x, y - 0.9)])),
               ("#F7A8C4", "#FFE08A", "#A8E6CF", "#A0D8F1", "#C9B6E4")[i % 5])
    # stage floor
    d.fill(R(-16, -9, 32, 3.2), "#A86A4E")
    d.fill(R(-16, -6.3, 32, 0.5), "#C98B6B")
    for x in range(-16, 17, 3):
        d.line_("M%.3f -6.3 L%.3f -9" % (x, x * 1.15), "#8F5A40", 0.06)
    for x in (-9, -3, 3, 9):
        d.fill(E(x, -5.9, 0.55, 0.22), "#FFE08A")
    return d


def spotlight():
    d = Drawing(edge=0.0, line=0.0)
    d.fill(P(poly([(-1.0, 8.5), (1.0, 8.5), (5.0, -7.0), (-5.0, -7.0)])), "#FFF3C4", 0.45)
    d.fill(E(0, -7.0, 5.0, 0.8), "#FFF3C4", 0.55)
    return d, (-5.2, -7.9, 5.2, 8.7), (0.0, 0.0)


def big_star():
    d = _d()
    d.piece(P(poly(star_points(0, 0, 1.5, 0.48))), "#FFE08A")
    d.fill(P(poly(star_points(0, 0, 0.9, 0.48))), "#FFF3C4")
    eyes_smile(d, 0, 0.1, 0.5)
    return d, (-1.8, -1.6, 1.8, 1.8), (0.0, 0.0)


def piano():
    d = _d()
    d.piece(R(-2.4, 0.4, 4.8, 3.4, 0.25), "#2E2A3A")
    d.piece(R(-2.2, 2.2, 4.4, 0.9, 0.1), WHITE)
    for i in range(11):
        d.line_("M%.3f 2.25 L%.3f 3.05" % (-2.0 + i * 0.4, -2.0 + i * 0.4), "#B8B0C0", 0.04)
    for i in (0, 1, 3, 4, 5, 7, 8, 9):
        d.fill(R(-1.92 + i * 0.4, 2.65, 0.22, 0.45, 0.03), "#2E2A3A")
    for x in (-2.0, 2.0):
        d.piece(R(x - 0.18, 0.0, 0.36, 0.5, 0.05), "#2E2A3A", edge=False)
    d.fill(R(-1.6, 3.3, 1.2, 0.4, 0.05), "#FFE08A")
    return d, (-2.8, -0.4, 2.8, 4.2), (0.0, 0.0)


def trophy():
    d = _d()
    d.piece(R(-0.9, 0.0, 1.8, 0.45, 0.1), "#A86A4E")
    d.piece(R(-0.25, 0.45, 0.5, 0.7, 0.05), "#FFC94A")
    for s in (-1, 1):
        d.line_("M%.3f 2.4 C%.3f 2.5 %.3f 1.5 %.3f 1.6" % (s * 0.9, s * 1.6, s * 1.5, s * 0.7), outline("#FFC94A"), 0.28)
        d.line_("M%.3f 2.4 C%.3f 2.5 %.3f 1.5 %.3f 1.6" % (s * 0.9, s * 1.6, s * 1.5, s * 0.7), "#FFC94A", 0.15)
    d.piece(P(smooth([(-1.0, 2.7), (1.0, 2.7), (0.75, 1.5), (0, 1.1), (-0.75, 1.5)], tension=0.6)), "#FFC94A")
    d.fill(P(poly(star_points(0, 2.0, 0.32))), WHITE)
    return d, (-1.9, -0.4, 1.9, 3.1), (0.0, 0.0)


def notes():
    d = _d()
    for x, y, col in ((-0.9, 0.0, "#F48FB1"), (0.8, 0.6, "#A0D8F1")):
        d.piece(E(x, y, 0.42, 0.32, -20), col)
        d.line_("M%.3f %.3f L%.3f %.3f" % (x + 0.38, y + 0.05, x + 0.38, y + 1.6), col, 0.14)
    d.line_("M-0.52 1.6 L1.18 2.2", "#C9B6E4", 0.2)
    return d, (-1.6, -0.6, 1.6, 2.6), (0.0, 0.0)


def puppy():
    d = _d()
    c = "#F3DCC4"
    d.piece(P(smooth([(0.9, 0.9), (1.6, 1.6), (1.3, 1.9)], tension=0.9)), c)
    d.piece(E(0, 1.05, 1.15, 0.95), c)
    for s in (-1, 1):
        d.piece(E(s * 0.55, 0.2, 0.35, 0.22), c, edge=False)
    d.piece(C(0, 2.45, 1.0), c)
    for s in (-1, 1):
        d.piece(E(s * 0.95, 2.45, 0.32, 0.62, s * 25), "#C98B6B")
    d.fill(C(-0.35, 2.65, 0.3), "#C98B6B")
    eyes_smile(d, 0, 2.5, 0.55)
    d.fill(E(0, 2.2, 0.14, 0.1), PLUM)
    _bowtie(d, 0, 1.55, "#E4572E")
    return d, (-1.7, -0.35, 2.0, 3.8), (0.0, 0.0)


def _bowtie(d, x, y, col):
    d.piece(P(poly([(x, y), (x - 0.45, y + 0.25), (x - 0.45, y - 0.25)])), col, edge=False)
    d.piece(P(poly([(x, y), (x + 0.45, y + 0.25), (x + 0.45, y - 0.25)])), col, edge=False)
    d.fill(C(x, y, 0.1), shade(col))


# ---- story 8: camping under the stars ----------------------------------------------------------------

def camp_background():
    d = Drawing(edge=0.0, line=0.08)
    d.fill(R(-16, -9, 32, 18), "#2E3A6B")
    d.fill(R(-16, 3, 32, 6), "#26305A")
    for x, y, r in ((-14, 7.8, 0.1), (-11.5, 6.2, 0.07), (-9, 8.4, 0.09), (-6.5, 6.8, 0.06), (-3.5, 8.0, 0.1),
                    (-1, 6.4, 0.07), (2.2, 8.5, 0.08), (4.8, 7.0, 0.1), (7.2, 8.2, 0.06), (9.6, 6.6, 0.09),
                    (13.5, 7.4, 0.07), (15.2, 5.8, 0.1), (-12.8, 4.6, 0.06), (0.8, 4.4, 0.06)):
        d.fill(C(x, y, r), "#FFF6E9")
    d.fill(P(smooth([(-16, -0.5), (-10, 2.6), (-4, 0.4), (2, 2.2), (8, 0.2), (12, 2.0), (16, 0.4), (16, -4), (-16, -4)],
                    tension=0.7)), "#3B4A8C")
    d.fill(P(smooth([(-16, -2.5), (-8, -0.6), (0, -2.2), (6, -0.9), (16, -2.6), (16, -5), (-16, -5)], tension=0.7)),
           "#4E5FA0")
    for x, h in ((-15, 6.5), (-13.2, 8.0), (-11.4, 6.0), (12.2, 7.2), (14.2, 8.6), (15.8, 6.4)):
        for k in range(3):
            w = 2.0 - k * 0.5
            y0 = -5.5 + k * h * 0.28
            d.fill(P(poly([(x - w, y0), (x + w, y0), (x, y0 + h * 0.45)])), "#2F6B5A" if k % 2 == 0 else "#367A66")
        d.fill(R(x - 0.25, -6.3, 0.5, 0.9), "#5A3A2E")
    d.fill(R(-16, -9, 32, 3.4), "#3F7A5A")
    d.fill(P(smooth([(-16, -5.4), (-6, -6.2), (4, -5.6), (16, -6.0), (16, -9), (-16, -9)], tension=0.6)), "#4E8F6A")
    for x in range(-15, 16, 3):
        d.line_("M%.3f -7.8 l0.15 0.45 M%.3f -7.8 l-0.15 0.4" % (x, x + 0.3), "#6FBF73", 0.07)
    return d


def tent():
    d = _d()
    d.piece(P(poly([(-3.2, 0.0), (3.2, 0.0), (0.0, 4.6)])), "#FF9A5B")
    d.piece(P(poly([(-1.2, 0.0), (1.2, 0.0), (0.0, 3.0)])), "#7A4E34")
    d.piece(P(poly([(0.0, 3.0), (0.0, 0.0), (-1.5, 0.0)])), "#FFB385", edge=False)
    d.line_("M0 4.6 L0 5.2", "#7A6A82", 0.1)
    d.fill(P(poly([(0, 5.2), (0.9, 4.95), (0, 4.7)])), "#FFE08A")
    for s in (-1, 1):
        d.line_("M%.3f 0.1 L%.3f 0.0" % (s * 3.2, s * 3.8), "#7A6A82", 0.07)
    return d, (-4.1, -0.4, 4.1, 5.6), (0.0, 0.0)


def campfire():
    d = _d()
    for a in (-18, 18):
        d.piece(R(-1.3, 0.05, 2.6, 0.45, 0.2, a, (0, 0.28)), "#A86A4E")
    d.piece(P(smooth([(0, 2.9), (-0.9, 1.4), (-0.6, 0.5), (0.6, 0.5), (0.9, 1.4), (0.4, 1.8)], tension=0.8)), "#FF9A5B")
    d.fill(P(smooth([(0.05, 2.0), (-0.45, 1.0), (0.0, 0.55), (0.45, 1.0)], tension=0.8)), "#FFE08A")
    for x in (-1.6, 1.6, -1.1, 1.2):
        d.piece(E(x, 0.2, 0.4, 0.25), "#B8B0C0", edge=False)
    return d, (-2.1, -0.35, 2.1, 3.3), (0.0, 0.0)


def moon():
    d = _d()
    d.fill(C(0, 0, 2.0), "#FFF3C4", 0.25)
    d.piece(C(0, 0, 1.3), "#FFF3C4")
    for x, y, r in ((-0.4, 0.4, 0.22), (0.45, -0.3, 0.3), (0.3, 0.6, 0.12)):
        d.fill(C(x, y, r), "#F4E3A8")
    eyes_smile(d, -0.1, -0.05, 0.45)
    return d, (-2.1, -2.1, 2.1, 2.1), (0.0, 0.0)


def owl_branch():
    d = _d()
    d.piece(E(0, 1.1, 0.95, 1.05), "#A86A4E")
    d.fill(E(0, 0.85, 0.6, 0.7), "#F3DCC4")
    for s in (-1, 1):
        d.piece(P(poly([(s * 0.3, 1.9), (s * 0.8, 2.5), (s * 0.85, 1.6)])), "#A86A4E")
        d.fill(C(s * 0.35, 1.45, 0.32), WHITE)
        d.fill(C(s * 0.35, 1.45, 0.15), PLUM)
    d.fill(P(poly([(-0.12, 1.2), (0.12, 1.2), (0, 0.95)])), "#FFB066")
    for x in (-0.3, 0.3):
        d.fill(E(x, 0.05, 0.2, 0.1), "#FFB066")
    return d, (-1.3, -0.35, 1.3, 2.9), (0.0, 0.0)


def shooting_star():
    d = Drawing(edge=0.3, line=0.12)
    d.line_("M-3.0 -1.2 L-0.4 -0.15", "#FFF3C4", 0.35, 0.5)
    d.line_("M-2.2 -1.35 L-0.5 -0.5", "#FFF3C4", 0.18, 0.4)
    d.piece(P(poly(star_points(0, 0, 0.7))), "#FFE08A")
    return d, (-3.3, -1.7, 1.0, 0.9), (0.0, 0.0)


def fireflies():
    d = Drawing(edge=0.0, line=0.0)
    for x, y in ((-2.6, 0.4), (-1.2, 1.6), (0.2, 0.2), (1.5, 1.3), (2.8, 0.1), (-0.3, 2.4), (2.2, 2.5)):
        d.fill(C(x, y, 0.45), "#FFF3C4", 0.3)
        d.fill(C(x, y, 0.14), "#FFE08A")
    return d, (-3.3, -0.3, 3.3, 3.1), (0.0, 0.0)


# ---- story 9: a day at the farm ----------------------------------------------------------------------

def farm_background():
    d = Drawing(edge=0.0, line=0.08)
    d.fill(R(-16, -9, 32, 18), "#BFE6F7")
    d.fill(C(6.4, 7.5, 1.2), "#FFE08A")
    d.fill(C(6.4, 7.5, 1.7), "#FFE08A", 0.3)
    for cx, cy in ((-10, 6.6), (1.5, 7.4)):
        for dx, r in ((-0.9, 0.7), (0, 1.0), (0.9, 0.7)):
            d.fill(C(cx + dx, cy, r), WHITE)
    d.fill(P(smooth([(-16, -1.0), (-9, 1.8), (-2, 0.0), (5, 1.6), (12, -0.2), (16, 1.0), (16, -4), (-16, -4)],
                    tension=0.7)), "#A8D88F")
    d.fill(P(smooth([(-16, -3.0), (-6, -1.6), (4, -2.8), (16, -1.8), (16, -5), (-16, -5)], tension=0.7)), "#8CCB7A")
    # the windmill the sails turn on
    d.fill(P(poly([(11.4, -4.6), (13.8, -4.6), (13.2, 4.4), (12.0, 4.4)])), "#F3DCC4")
    d.fill(P(poly([(11.7, 4.3), (13.5, 4.3), (12.6, 5.4)])), "#A86A4E")
    d.fill(R(12.2, -4.6, 0.8, 1.6, 0.35), "#A86A4E")
    d.fill(R(12.3, 0.6, 0.6, 0.7, 0.1), "#BFE6F7")
    # barn
    d.fill(R(-15.2, -5.5, 7.0, 6.5), "#C9482A")
    d.fill(P(poly([(-15.8, 1.0), (-7.6, 1.0), (-11.7, 4.2)])), "#A33A22")
    d.fill(P(poly([(-15.4, 1.0), (-8.0, 1.0), (-11.7, 3.8)])), "#C9482A")
    d.fill(R(-13.2, -5.5, 3.0, 3.6, 0.1), "#FFF6E9")
    d.line_("M-13.2 -1.9 L-10.2 -5.5 M-10.2 -1.9 L-13.2 -5.5", "#C9482A", 0.18)
    d.fill(C(-11.7, 2.0, 0.6), "#FFF6E9")
    # fence
    for x in range(-7, 16, 2):
        d.fill(R(x - 0.15, -6.1, 0.3, 2.4, 0.08), "#FFF6E9")
    for y in (-4.3, -5.3):
        d.fill(R(-7.5, y, 23.5, 0.3, 0.1), "#FFF6E9")
    # hay bales
    for x in (10.0, 12.6):
        d.fill(R(x - 1.2, -6.6, 2.4, 1.7, 0.4), "#F4D58D")
        d.line_("M%.3f -5.2 L%.3f -6.4" % (x - 0.6, x - 0.6), "#D9B35C", 0.08)
        d.line_("M%.3f -5.2 L%.3f -6.4" % (x + 0.6, x + 0.6), "#D9B35C", 0.08)
    d.fill(R(-16, -9, 32, 2.6), "#8CCB7A")
    d.fill(P(smooth([(-5, -9), (-2.5, -6.8), (2.5, -6.8), (5, -9)], tension=0.5)), "#E6C9A8")
    for x in range(-15, 16, 3):
        d.line_("M%.3f -8.2 l0.15 0.45 M%.3f -8.2 l-0.15 0.4" % (x, x + 0.3), "#5FA777", 0.07)
    return d


def chick_prop():
    d = _d()
    d.piece(E(0, 0.8, 0.8, 0.72), "#FFE08A")
    d.piece(C(0.35, 1.45, 0.5), "#FFE08A")
    d.fill(C(0.5, 1.55, 0.08), PLUM)
    d.fill(P(poly([(0.8, 1.5), (1.15, 1.4), (0.8, 1.3)])), "#FF9A5B")
    d.fill(E(-0.2, 0.85, 0.4, 0.25, 20), "#F4C542")
    for x in (-0.2, 0.25):
        d.line_("M%.3f 0.15 L%.3f -0.1" % (x, x), "#FF9A5B", 0.07)
    return d, (-1.2, -0.4, 1.5, 2.3), (0.0, 0.0)


def cow():
    d = _d()
    c = WHITE
    for x in (-1.5, -0.8, 0.8, 1.5):
        d.piece(R(x - 0.22, 0.0, 0.44, 1.4, 0.12), c, stroke="#7A6A82")
    d.piece(E(0, 1.9, 2.1, 1.1), c, stroke="#7A6A82")
    d.fill(E(-0.6, 2.2, 0.6, 0.4), "#4A3B52")
    d.fill(E(0.9, 1.6, 0.45, 0.3), "#4A3B52")
    d.piece(P(smooth([(-2.0, 2.3), (-2.6, 2.2), (-2.7, 1.5)], tension=0.8)), c, stroke="#7A6A82")
    d.piece(C(2.1, 2.6, 0.85), c, stroke="#7A6A82")
    d.piece(E(2.5, 2.25, 0.55, 0.38), "#F7B6C8")
    for s in (-1, 1):
        d.fill(C(2.4 + s * 0.15, 2.25, 0.05), shade("#F7B6C8", 0.4))
    d.fill(C(1.95, 2.85, 0.1), PLUM)
    d.fill(C(2.45, 2.9, 0.1), PLUM)
    d.piece(P(poly([(1.65, 3.3), (1.4, 3.8), (1.85, 3.45)])), "#F3DCC4")
    d.piece(P(poly([(2.55, 3.35), (2.85, 3.85), (2.75, 3.35)])), "#F3DCC4")
    d.piece(C(2.0, 1.35, 0.22), "#FFE08A", edge=False)
    return d, (-3.0, -0.4, 3.4, 4.2), (0.0, 0.0)


def windmill_sails():
    d = _d()
    for i in range(4):
        a = math.radians(45 + i * 90)
        ux, uy = math.cos(a), math.sin(a)
        px, py = -uy, ux
        pts = [(0.25 * ux, 0.25 * uy), (2.6 * ux, 2.6 * uy), (2.6 * ux + 0.9 * px, 2.6 * uy + 0.9 * py),
               (0.6 * ux + 0.55 * px, 0.6 * uy + 0.55 * py)]
        d.piece(P(poly(pts)), "#FFF6E9")
        d.line_("M%.3f %.3f L%.3f %.3f" % (0.3 * ux, 0.3 * uy, 2.6 * ux, 2.6 * uy), "#A86A4E", 0.1)
    d.piece(C(0, 0, 0.35), "#A86A4E")
    return d, (-3.0, -3.0, 3.0, 3.0), (0.0, 0.0)


def sunflower():
    d = _d()
    d.piece(R(-0.12, 0.0, 0.24, 3.0, 0.1), "#6FBF73")
    for s in (-1, 1):
        d.piece(E(s * 0.55, 1.3, 0.55, 0.22, s * 30), "#6FBF73")
    for i in range(12):
        a = math.radians(i * 30)
        d.piece(E(0.85 * math.cos(a), 3.4 + 0.85 * math.sin(a), 0.45, 0.2, i * 30), "#FFC94A", edge=i == 0)
    d.piece(C(0, 3.4, 0.6), "#A86A4E")
    eyes_smile(d, 0, 3.45, 0.35)
    return d, (-1.6, -0.35, 1.6, 4.9), (0.0, 0.0)


def tractor():
    d = _d()
    d.piece(R(-1.8, 0.9, 3.4, 1.5, 0.2), "#E4572E")
    d.piece(R(-1.6, 2.4, 1.6, 1.7, 0.15), "#E4572E")
    d.fill(R(-1.35, 2.7, 1.1, 1.0, 0.1), "#BFE6F7")
    d.piece(R(1.0, 2.4, 0.3, 1.1, 0.08), "#7A6A82")
    d.piece(C(-1.1, 1.0, 1.0), "#4A3B52")
    d.fill(C(-1.1, 1.0, 0.45), "#FFE08A")
    d.piece(C(1.4, 0.65, 0.65), "#4A3B52")
    d.fill(C(1.4, 0.65, 0.28), "#FFE08A")
    d.fill(C(1.5, 2.0, 0.18), "#FFE08A")
    return d, (-2.5, -0.35, 2.4, 4.5), (0.0, 0.0)


def hen():
    d = _d()
    d.piece(P(smooth([(-1.1, 1.3), (-1.7, 2.1), (-1.2, 2.3), (-0.9, 1.7)], tension=0.8)), "#C98B6B")
    d.piece(E(0, 1.15, 1.15, 0.95), "#FFF6E9")
    d.piece(C(0.75, 2.05, 0.55), "#FFF6E9")
    for dx in (0.6, 0.8, 1.0):
        d.piece(C(dx, 2.65, 0.15), "#E4572E", edge=False)
    d.fill(C(0.9, 2.15, 0.08), PLUM)
    d.fill(P(poly([(1.25, 2.05), (1.6, 1.95), (1.25, 1.8)])), "#FFB066")
    d.fill(E(1.2, 1.65, 0.1, 0.18), "#E4572E")
    d.fill(E(-0.25, 1.2, 0.55, 0.35, 15), "#F3DCC4")
    for x in (-0.3, 0.3):
        d.line_("M%.3f 0.25 L%.3f -0.05" % (x, x), "#FFB066", 0.08)
    return d, (-2.0, -0.4, 1.9, 3.2), (0.0, 0.0)


# ---- story 10: the aquarium --------------------------------------------------------------------------

def aquarium_background():
    d = Drawing(edge=0.0, line=0.08)
    d.fill(R(-16, -9, 32, 18), "#2E3A6B")
    d.fill(R(-15.2, -4.6, 30.4, 13.0, 0.6), "#3F8EFC")
    d.fill(R(-15.2, -4.6, 30.4, 6.0, 0.6), "#2F74D0")
    for x in (-11, -4, 3, 10):
        d.fill(P(poly([(x - 0.8, 8.4), (x + 0.8, 8.4), (x + 2.6, -4.6), (x + 0.6, -4.6)])), "#A0D8F1", 0.18)
    # sand, rocks, seaweed, coral
    d.fill(P(smooth([(-15.2, -3.2), (-8, -2.4), (0, -3.4), (8, -2.6), (15.2, -3.3), (15.2, -4.6), (-15.2, -4.6)],
                    tension=0.7)), "#F4D58D")
    for x, h in ((-13.5, 5.5), (-12.6, 4.2), (12.8, 5.0), (13.8, 6.2), (-1.5, 3.0)):
        pts = []
        for k in range(7):
            pts.append((x + (0.35 if k % 2 else -0.35), -3.0 + h * k / 6))
        d.line_("M" + " L".join("%.3f %.3f" % p for p in pts), "#5FA777", 0.35)
    for x, col in ((-9.5, "#FF9A8B"), (9.0, "#F7A8C4"), (4.5, "#C9B6E4")):
        for a in (-30, 0, 30):
            d.line_("M%.3f -3.0 l%.3f 1.8" % (x, math.sin(math.radians(a)) * 1.4), col, 0.35)
        d.fill(C(x, -3.0, 0.4), col)
    for x, y, r in ((-6, 5.5, 0.25), (-5.6, 6.4, 0.16), (6.2, 4.2, 0.22), (6.6, 5.0, 0.14), (-2.0, 7.0, 0.18)):
        d.piece(C(x, y, r), "#A0D8F1", line=0.05, edge=False)
    # the frame of the tank and the hall floor
    d.line_("M-15.2 8.4 L15.2 8.4", "#1F2A52", 0.5)
    d.fill(R(-16, -9, 32, 4.4), "#4A3B6B")
    d.fill(R(-16, -4.9, 32, 0.5), "#3B2F57")
    for x in range(-16, 17, 4):
        d.line_("M%.3f -5.0 L%.3f -9" % (x, x * 1.2), "#3B2F57", 0.06)
    d.fill(R(-16, -6.1, 32, 0.2), "#7A6A82")
    for x in range(-15, 16, 3):
        d.fill(R(x - 0.08, -6.1, 0.16, 1.2), "#7A6A82")
    return d


def fish_school():
    d = _d()
    for x, y, col in ((0, 0, "#FF9A5B"), (-1.8, 0.9, "#FFE08A"), (-1.6, -0.9, "#FF9A8B")):
        d.piece(P(poly([(x - 0.8, y), (x - 1.35, y + 0.45), (x - 1.35, y - 0.45)])), col)
        d.piece(E(x, y, 0.95, 0.6), col)
        d.line_("M%.3f %.3f Q%.3f %.3f %.3f %.3f" % (x - 0.2, y + 0.5, x, y, x - 0.2, y - 0.5), WHITE, 0.12)
        d.fill(C(x + 0.5, y + 0.12, 0.12), PLUM)
    return d, (-3.3, -1.8, 1.3, 1.8), (0.0, 0.0)


def jellyfish():
    d = Drawing(edge=0.0, line=0.12)
    for k in range(5):
        x = -0.8 + k * 0.4
        d.line_("M%.3f 0 q0.2 -0.5 0 -1 t0 -1 t0 -0.8" % x, "#F7A8C4", 0.12, 0.8)
    d.piece(P("M-1.2 0 C-1.2 1.9 1.2 1.9 1.2 0 Q0.9 -0.2 0.6 0 Q0.3 -0.2 0 0 Q-0.3 -0.2 -0.6 0 Q-0.9 -0.2 -1.2 0 Z"),
            "#F7A8C4", edge=False)
    d.fill(P(smooth([(-0.8, 0.8), (-0.5, 1.2), (-0.3, 0.6)])), WHITE, 0.6)
    eyes_smile(d, 0.1, 0.6, 0.35)
    return d, (-1.5, -3.2, 1.5, 1.7), (0.0, 0.0)


def octopus():
    d = _d()
    c = "#C9B6E4"
    for i in range(6):
        x = -1.25 + i * 0.5
        d.piece(P(smooth([(x - 0.22, 1.1), (x - 0.3, 0.35), (x + 0.15, 0.0), (x + 0.28, 0.45)], tension=0.8)), c)
    d.piece(E(0, 1.9, 1.35, 1.2), c)
    eyes_smile(d, 0, 1.85, 0.6)
    d.fill(C(-0.6, 2.6, 0.15), light(c, 0.4))
    d.fill(C(0.5, 2.75, 0.1), light(c, 0.4))
    return d, (-1.9, -0.4, 1.9, 3.5), (0.0, 0.0)


def turtle():
    d = _d()
    c = "#A8E6CF"
    for x in (-1.0, 1.0):
        d.piece(E(x, 0.3, 0.45, 0.25), c, edge=False)
    d.piece(C(1.95, 1.05, 0.55), c)
    d.fill(C(2.15, 1.15, 0.08), PLUM)
    d.piece(P("M-1.8 0.45 A1.8 1.45 0 0 0 1.8 0.45 Z"), "#5FA777")
    for x in (-0.8, 0.0, 0.8):
        d.fill(C(x, 1.05, 0.35), "#4E8F6A")
    d.piece(R(-1.9, 0.3, 3.8, 0.3, 0.15), "#4E8F6A", edge=False)
    return d, (-2.3, -0.3, 2.8, 2.2), (0.0, 0.0)


def starfish():
    d = _d()
    d.piece(P(smooth(star_points(0, 0, 1.25, 0.5), tension=0.35)), "#FF9A8B")
    for x, y in ((0, 0.6), (-0.5, 0.15), (0.5, 0.15), (-0.3, -0.45), (0.3, -0.45)):
        d.fill(C(x, y, 0.08), WHITE)
    return d, (-1.6, -1.5, 1.6, 1.6), (0.0, 0.0)


def bubbles():
    d = Drawing(edge=0.0, line=0.08)
    for x, y, r in ((0, 0, 0.6), (0.9, 1.2, 0.4), (-0.6, 1.9, 0.5), (0.4, 2.8, 0.3), (-0.2, 3.6, 0.22)):
        d.piece(C(x, y, r), light("#A0D8F1", 0.6), stroke="#FFFFFF", line=0.08, edge=False, opacity=0.8)
        d.fill(C(x - r * 0.35, y + r * 0.35, r * 0.2), WHITE)
    return d, (-1.3, -0.8, 1.5, 4.0), (0.0, 0.0)
