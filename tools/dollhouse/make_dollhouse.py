#!/usr/bin/python3
"""Draws the doll house and writes its content: six rooms, their furniture and every variant.

One base shape per furniture kind is drawn here once; each variant is that shape with its own
palette, print and a small change of shape. Writes, under content/:

  art/dollhouse/             the house, the rooms' walls and floors, the lock cover, photo frame
                             and the panel's pieces
  art/dollhouse/furniture/   one SVG per variant
  ItemDollHouseData/         one CatalogSO per category, and per category a folder of its
                             ItemDollHouseSO variants (named so that path order is panel order)
  prefabs/main/DollHouse.json  the house: rooms, pieces, camera stops, the camera and its rig
  Scene/DollHouseScene.json    the decorating panel

Standard library only. Rerun with tools/dollhouse/make_dollhouse.sh; the game never runs it.
"""
import colorsys
import json
import os
import shutil

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
ART = "art/dollhouse"

LAYER_HOUSE = 12  # drawn only by the doll-house camera (10 is the diary pages')
LAYER_UI = 5
CAPTION_LABEL = 68  # "Opens at level {0}"
PUT_DOLL_LABEL = 69  # "Add my doll"
DONE_LABEL = 41  # "Done"

# --- colour -------------------------------------------------------------------------------------

INK = "#4A3B52"
CREAM = "#FFF6E9"
PAPER = "#FBEAD6"
WHITE = "#FFFFFF"
ROSE, PINK, LAVENDER, MINT, SKY, BUTTER, CORAL = "#F7A8C4", "#F48FB1", "#C9B6E4", "#A8E6CF", "#A0D8F1", "#FFE08A", "#FF9A8B"
WOOD, WOOD_DARK = "#C98B6B", "#A86A4E"
CHERRY, DENIM = "#E4572E", "#3F8EFC"


def _rgb(c):
    return tuple(int(c[i:i + 2], 16) / 255 for i in (1, 3, 5))


def _hex(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v * 255))) for v in (r, g, b))


def shade(c, k=0.15):
    """The fill darkened by about 15 %: folds and shadows."""
    r, g, b = _rgb(c)
    return _hex(r * (1 - k), g * (1 - k), b * (1 - k))


def outline(c):
    """A dark, desaturated version of the fill."""
    h, l, s = colorsys.rgb_to_hls(*_rgb(c))
    return _hex(*colorsys.hls_to_rgb(h, max(0.0, l * 0.5), s * 0.45))


def light(c, k=0.35):
    r, g, b = _rgb(c)
    return _hex(r + (1 - r) * k, g + (1 - g) * k, b + (1 - b) * k)


# --- drawing ------------------------------------------------------------------------------------


class Pen:
    """Shapes of one cut-out piece. Every shape gets the soft outline of its fill; the whole
    piece gets a white cut-out edge behind it."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.line = max(4, round(h * 0.02))
        self.shapes = []  # (tag, attrs, fill, outlined)
        self.defs = []

    def add(self, tag, attrs, fill, outlined=True, edge=True):
        self.shapes.append((tag, attrs, fill, outlined, edge))

    def rect(self, x, y, w, h, fill, r=None, **kw):
        self.add("rect", dict(x=x, y=y, width=w, height=h, rx=self.line * 2 if r is None else r), fill, **kw)

    def circle(self, cx, cy, r, fill, **kw):
        self.add("circle", dict(cx=cx, cy=cy, r=r), fill, **kw)

    def ellipse(self, cx, cy, rx, ry, fill, **kw):
        self.add("ellipse", dict(cx=cx, cy=cy, rx=rx, ry=ry), fill, **kw)

    def path(self, d, fill, **kw):
        self.add("path", dict(d=d), fill, **kw)

    def pattern(self, name, x, y, w, h, base, ink, r=None):
        """A print clipped to a rectangle: dots, stripes, checks, hearts, stars or plain."""
        if name == "plain":
            return
        cid = "p%d" % len(self.defs)
        rr = self.line * 2 if r is None else r
        self.defs.append('<clipPath id="%s"><rect x="%g" y="%g" width="%g" height="%g" rx="%g"/></clipPath>' %
                         (cid, x, y, w, h, rr))
        body = []
        step = max(24, min(w, h) / 3.2)
        if name == "dots":
            yy, row = y + step / 2, 0
            while yy < y + h + step:
                xx = x + (step / 2 if row % 2 else 0)
                while xx < x + w + step:
                    body.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (xx, yy, step * 0.16, ink))
                    xx += step
                yy += step * 0.8
                row += 1
        elif name == "stripes":
            xx = x
            while xx < x + w:
                body.append('<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (xx, y, step * 0.35, h, ink))
                xx += step * 0.8
        elif name == "checks":
            yy = y
            while yy < y + h:
                body.append('<rect x="%g" y="%g" width="%g" height="%g" fill="%s" opacity="0.55"/>' %
                            (x, yy, w, step * 0.3, ink))
                yy += step * 0.7
            xx = x
            while xx < x + w:
                body.append('<rect x="%g" y="%g" width="%g" height="%g" fill="%s" opacity="0.55"/>' %
                            (xx, y, step * 0.3, h, ink))
                xx += step * 0.7
        elif name in ("hearts", "stars"):
            yy, row = y + step * 0.55, 0
            while yy < y + h + step:
                xx = x + (step * 0.55 if row % 2 else step * 0.05)
                while xx < x + w + step:
                    body.append(heart(xx, yy, step * 0.22, ink) if name == "hearts" else star(xx, yy, step * 0.24, ink))
                    xx += step * 1.1
                yy += step * 0.9
                row += 1
        self.shapes.append(("raw", '<g clip-path="url(#%s)">%s</g>' % (cid, "".join(body)), None, False, False))

    def svg(self, pivot=None):
        e = self.line
        parts = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %g %g" width="%g" height="%g"%s>' %
                 (self.w, self.h, self.w, self.h, ' data-pivot="%s"' % pivot if pivot else "")]
        if self.defs:
            parts.append("<defs>%s</defs>" % "".join(self.defs))
        edge = ['<%s %s/>' % (tag, _attrs(a)) for tag, a, _, _, is_edge in self.shapes if tag != "raw" and is_edge]
        if edge:
            parts.append('<g fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round">%s</g>' %
                         (WHITE, WHITE, e * 3.2, "".join(edge)))
        for tag, a, fill, outlined, _ in self.shapes:
            if tag == "raw":
                parts.append(a)
                continue
            stroke = ' stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (
                outline(fill), e) if outlined and fill not in ("none",) else ""
            if fill == "none":
                parts.append('<%s %s fill="none"%s/>' % (tag, _attrs(a), stroke))
            else:
                parts.append('<%s %s fill="%s"%s/>' % (tag, _attrs(a), fill, stroke))
        parts.append("</svg>")
        return "\n".join(parts) + "\n"


def _attrs(a):
    return " ".join('%s="%s"' % (k.replace("_", "-"), ("%g" % v) if isinstance(v, float) else v) for k, v in a.items())


def heart(x, y, s, fill):
    return ('<path d="M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z" fill="%s"/>' %
            (x, y + s * 0.9, x - s * 1.6, y - s * 0.2, x - s * 0.6, y - s * 1.4, x, y - s * 0.5,
             x + s * 0.6, y - s * 1.4, x + s * 1.6, y - s * 0.2, x, y + s * 0.9, fill))


def star(x, y, s, fill):
    import math
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = s if i % 2 == 0 else s * 0.45
        pts.append("%g,%g" % (x + r * math.cos(a), y - r * math.sin(a)))
    return '<polygon points="%s" fill="%s"/>' % (" ".join(pts), fill)


# --- furniture: one base shape per kind ---------------------------------------------------------
# Each drawer takes a Pen-sized canvas (w, h in world units x 100) and a variant:
# main, accent (colours), print and form (0..4, a small change of shape).


def draw_bed(v):
    p = Pen(560, 360)
    m, a = v["main"], v["accent"]
    form = v["form"]
    if form in (0, 3):
        p.path("M30 250 L30 90 Q30 30 90 30 L170 30 Q230 30 230 90 L230 250 Z", WOOD)
    elif form == 1:
        p.path("M30 250 L30 60 Q80 20 130 60 Q180 20 230 60 L230 250 Z", WOOD)
    elif form == 2:
        p.rect(30, 40, 200, 210, WOOD, r=18)
    else:
        p.path("M30 250 L30 110 Q130 0 230 110 L230 250 Z", light(a, 0.2))
    p.rect(470, 150, 60, 100, WOOD, r=16)
    p.rect(40, 170, 490, 110, CREAM, r=30)
    p.rect(60, 130, 130, 60, WHITE, r=28)
    p.rect(180, 150, 350, 110, m, r=26)
    p.pattern(v["print"], 180, 150, 350, 110, m, light(a, 0.1), r=26)
    p.rect(180, 230, 350, 30, shade(m), r=14)
    p.rect(44, 270, 40, 70, WOOD_DARK, r=10)
    p.rect(480, 270, 40, 70, WOOD_DARK, r=10)
    return p


def draw_lamp(v):
    p = Pen(160, 300)
    m, a = v["main"], v["accent"]
    if v["form"] % 2 == 0:
        p.path("M30 120 L50 20 L110 20 L130 120 Z", m)
    else:
        p.path("M20 120 Q80 -10 140 120 Z", m)
    p.pattern(v["print"], 30, 20, 100, 100, m, light(a, 0.2), r=6)
    p.rect(74, 118, 12, 130, WOOD_DARK, r=6)
    p.ellipse(80, 262, 56 if v["form"] < 3 else 44, 26, a)
    return p


def draw_carpet(v):
    p = Pen(700, 160)
    m, a = v["main"], v["accent"]
    if v["form"] % 2 == 0:
        p.ellipse(350, 80, 330, 62, m)
        p.ellipse(350, 80, 250, 40, a, outlined=False)
        p.pattern(v["print"], 100, 40, 500, 80, a, light(m, 0.3), r=40)
    else:
        p.rect(30, 30, 640, 100, m, r=20)
        p.rect(70, 50, 560, 60, a, r=14, outlined=False)
        p.pattern(v["print"], 70, 50, 560, 60, a, light(m, 0.3), r=14)
    for x in range(50, 660, 60):
        p.rect(x, 134 if v["form"] % 2 else 138, 14, 18, shade(m), r=6, outlined=False, edge=False)
    return p


def draw_teddy(v):
    p = Pen(200, 240)
    m, a = v["main"], v["accent"]
    p.circle(52, 50, 26, m)
    p.circle(148, 50, 26, m)
    p.ellipse(100, 170, 70, 62, m)
    p.circle(100, 90, 58, m)
    p.ellipse(100, 110, 26, 18, light(m, 0.4))
    p.circle(78, 82, 7, INK, outlined=False)
    p.circle(122, 82, 7, INK, outlined=False)
    p.ellipse(100, 102, 9, 6, INK, outlined=False)
    p.ellipse(46, 210, 26, 20, shade(m))
    p.ellipse(154, 210, 26, 20, shade(m))
    if v["form"] % 2 == 0:
        p.path("M70 140 L100 156 L130 140 L130 168 L100 152 L70 168 Z", a)
    else:
        p.ellipse(100, 180, 34, 28, a)
    return p


def draw_cabinet(v):
    p = Pen(300, 420)
    m, a = v["main"], v["accent"]
    top = 30 if v["form"] != 2 else 60
    if v["form"] == 2:
        p.path("M20 80 Q150 10 280 80 L280 90 L20 90 Z", shade(m))
    p.rect(20, top, 260, 360 - top, m, r=18)
    p.rect(40, top + 24, 105, 290 - top, light(m, 0.25), r=12)
    p.rect(155, top + 24, 105, 290 - top, light(m, 0.25), r=12)
    p.pattern(v["print"], 40, top + 24, 220, 290 - top, m, light(a, 0.15), r=12)
    p.circle(132, 210, 10, a)
    p.circle(168, 210, 10, a)
    p.rect(34, 380, 30, 36, WOOD_DARK, r=8)
    p.rect(236, 380, 30, 36, WOOD_DARK, r=8)
    return p


def draw_bath_tub(v):
    p = Pen(520, 320)
    m, a = v["main"], v["accent"]
    p.path("M470 120 L470 40 Q470 18 448 18 L420 18", "none")
    p.circle(415, 40, 18, a)
    for i in range(3):
        p.circle(150 + i * 70, 96 - (i % 2) * 18, 30 + (i % 2) * 8, WHITE)
    if v["form"] % 2 == 0:
        p.path("M20 110 L500 110 Q500 260 380 260 L140 260 Q20 260 20 110 Z", m)
    else:
        p.rect(20, 110, 480, 150, m, r=60)
    p.pattern(v["print"], 50, 140, 420, 90, m, light(a, 0.2), r=30)
    p.rect(10, 100, 500, 26, light(m, 0.4), r=13)
    p.ellipse(100, 286, 24, 22, a)
    p.ellipse(420, 286, 24, 22, a)
    return p


def draw_tollet(v):
    p = Pen(240, 340)
    m, a = v["main"], v["accent"]
    p.rect(110, 20, 110, 150, light(m, 0.3), r=20)
    p.rect(120, 40, 90, 20, a, r=10)
    p.rect(20, 150, 200, 36, m, r=18)
    p.path("M40 186 L200 186 Q200 260 150 280 L150 320 L80 320 L80 280 Q40 260 40 186 Z", light(m, 0.45))
    p.pattern(v["print"], 110, 70, 110, 90, m, light(a, 0.2), r=16)
    return p


def draw_face_tub(v):
    p = Pen(260, 380)
    m, a = v["main"], v["accent"]
    p.rect(120, 40, 20, 60, a, r=10)
    p.path("M100 40 L160 40", "none")
    if v["form"] % 2 == 0:
        p.path("M20 100 L240 100 Q240 180 130 180 Q20 180 20 100 Z", light(m, 0.5))
        p.rect(100, 170, 60, 170, m, r=16)
    else:
        p.rect(30, 100, 200, 240, m, r=20)
        p.rect(50, 170, 160, 150, light(m, 0.3), r=14)
        p.pattern(v["print"], 50, 170, 160, 150, m, light(a, 0.2), r=14)
        p.rect(16, 90, 228, 40, light(m, 0.5), r=18)
    p.ellipse(130, 352, 70, 16, shade(m), outlined=False, edge=False)
    return p


def draw_mirror(v):
    p = Pen(240, 320)
    m, a = v["main"], v["accent"]
    f = v["form"]
    if f % 3 == 0:
        p.ellipse(120, 160, 105, 145, m)
        p.ellipse(120, 160, 80, 120, "#DDF1F8")
    elif f % 3 == 1:
        p.rect(20, 20, 200, 280, m, r=40)
        p.rect(44, 44, 152, 232, "#DDF1F8", r=26)
    else:
        p.path("M20 300 L20 120 Q120 -20 220 120 L220 300 Z", m)
        p.path("M44 276 L44 126 Q120 20 196 126 L196 276 Z", "#DDF1F8")
    p.path("M80 90 L60 130 M110 80 L70 160", "none")
    p.rect(70, 110, 14, 70, WHITE, r=7, outlined=False, edge=False)
    p.circle(120, 22 if f % 3 else 14, 14, a)
    return p


def draw_stove(v):
    p = Pen(320, 400)
    m, a = v["main"], v["accent"]
    p.rect(20, 40, 280, 340, m, r=22)
    p.rect(20, 40, 280, 70, shade(m), r=22)
    for x in (80, 160, 240):
        p.circle(x, 75, 14, a)
    p.rect(50, 140, 220, 170, light(m, 0.35), r=18)
    p.rect(80, 170, 160, 100, "#4A3B52" if v["form"] % 2 else outline(m), r=12)
    p.rect(60, 128, 200, 16, a, r=8)
    if v["form"] >= 2:
        p.path("M120 40 L120 10 L200 10 L200 40", "none")
        p.ellipse(160, 30, 60, 22, a)
    p.pattern(v["print"], 20, 320, 280, 60, m, light(a, 0.1), r=14)
    return p


def draw_fridge(v):
    p = Pen(300, 580)
    m, a = v["main"], v["accent"]
    r = 60 if v["form"] % 2 == 0 else 24
    p.rect(20, 20, 260, 540, m, r=r)
    p.rect(20, 200, 260, 12, shade(m), r=6, outlined=False)
    p.rect(230, 90, 18, 80, light(m, 0.5), r=9)
    p.rect(230, 250, 18, 120, light(m, 0.5), r=9)
    p.pattern(v["print"], 40, 40, 180, 140, m, light(a, 0.25), r=r / 2)
    for i, c in enumerate((a, CORAL, BUTTER)[: 1 + v["form"] % 3]):
        p.circle(70 + i * 50, 300 + (i % 2) * 30, 18, c)
    p.rect(40, 560, 40, 16, outline(m), r=6, outlined=False)
    p.rect(220, 560, 40, 16, outline(m), r=6, outlined=False)
    return p


def draw_table(v):
    p = Pen(440, 280)
    m, a = v["main"], v["accent"]
    if v["form"] % 2 == 0:
        p.rect(20, 60, 400, 40, m, r=20)
        p.path("M40 80 L400 80 L380 150 L60 150 Z", a)
        p.pattern(v["print"], 60, 80, 320, 70, a, light(m, 0.3), r=8)
    else:
        p.ellipse(220, 80, 200, 34, m)
    leg = WOOD_DARK if v["form"] < 3 else shade(m)
    p.rect(60, 100, 24, 170, leg, r=10)
    p.rect(356, 100, 24, 170, leg, r=10)
    if v["form"] % 2:
        p.rect(208, 100, 24, 170, leg, r=10)
    p.circle(220, 40, 26, CORAL if v["form"] % 3 else BUTTER)
    p.rect(210, 10, 20, 20, MINT, r=8)
    return p


def draw_chair(v):
    p = Pen(200, 340)
    m, a = v["main"], v["accent"]
    f = v["form"]
    if f % 3 == 0:
        p.rect(30, 20, 140, 160, m, r=30)
    elif f % 3 == 1:
        p.path("M30 180 L30 70 Q100 -10 170 70 L170 180 Z", m)
    else:
        for x in (40, 80, 120, 150):
            p.rect(x - 10, 30, 20, 150, m, r=10)
        p.rect(30, 20, 140, 30, m, r=15)
    p.pattern(v["print"], 40, 40, 120, 130, m, light(a, 0.2), r=20)
    p.rect(20, 170, 160, 40, a, r=18)
    p.rect(30, 200, 20, 130, WOOD_DARK, r=8)
    p.rect(150, 200, 20, 130, WOOD_DARK, r=8)
    return p


def draw_sofa(v):
    p = Pen(580, 320)
    m, a = v["main"], v["accent"]
    if v["form"] % 2 == 0:
        p.rect(60, 40, 460, 150, m, r=50)
    else:
        p.path("M60 190 L60 90 Q170 10 290 70 Q410 10 520 90 L520 190 Z", m)
    p.pattern(v["print"], 70, 50, 440, 130, m, light(a, 0.2), r=40)
    p.rect(60, 170, 460, 80, shade(m), r=30)
    p.rect(90, 160, 195, 60, light(m, 0.2), r=26)
    p.rect(295, 160, 195, 60, light(m, 0.2), r=26)
    p.rect(20, 120, 80, 150, m, r=36)
    p.rect(480, 120, 80, 150, m, r=36)
    p.circle(140, 130, 36, a)
    p.rect(60, 260, 30, 44, WOOD_DARK, r=10)
    p.rect(490, 260, 30, 44, WOOD_DARK, r=10)
    return p


def draw_light(v):
    p = Pen(220, 320)
    m, a = v["main"], v["accent"]
    p.rect(104, 0, 12, 140, outline(m), r=6, outlined=False)
    f = v["form"]
    if f % 3 == 0:
        p.path("M30 240 Q30 140 110 130 Q190 140 190 240 Z", m)
    elif f % 3 == 1:
        p.path("M40 240 L80 140 L140 140 L180 240 Z", m)
    else:
        p.ellipse(110, 200, 80, 60, m)
    p.pattern(v["print"], 40, 140, 140, 100, m, light(a, 0.2), r=20)
    p.circle(110, 262, 26, BUTTER)
    for x, y in ((46, 292), (174, 292), (110, 310)):
        p.circle(x, y, 5, BUTTER, outlined=False, edge=False)
    return p


def draw_picutre(v):
    p = Pen(280, 220)
    m, a = v["main"], v["accent"]
    p.rect(14, 14, 252, 192, m, r=16 if v["form"] % 2 else 4)
    p.rect(40, 40, 200, 140, CREAM, r=8)
    scene = v["form"] % 3
    if scene == 0:  # hills and sun
        p.path("M40 180 Q110 100 170 150 Q210 120 240 150 L240 180 Z", MINT, outlined=False)
        p.circle(190, 80, 22, BUTTER, outlined=False)
    elif scene == 1:  # flower
        for dx, dy in ((0, -26), (24, -8), (16, 22), (-16, 22), (-24, -8)):
            p.circle(140 + dx, 100 + dy, 18, a, outlined=False)
        p.circle(140, 104, 14, BUTTER, outlined=False)
    else:  # a heart
        p.shapes.append(("raw", heart(140, 104, 36, a), None, False, False))
    p.pattern(v["print"], 14, 14, 252, 26, m, light(a, 0.3), r=4)
    p.rect(110, 0, 60, 22, light(MINT, 0.2), r=4, outlined=False)
    return p


def draw_plant(v):
    p = Pen(220, 360)
    m, a = v["main"], v["accent"]
    leaf = "#8FD4A8"
    f = v["form"]
    if f % 3 == 0:
        for cx, cy, rx, ry in ((70, 110, 38, 70), (150, 110, 38, 70), (110, 80, 40, 80)):
            p.ellipse(cx, cy, rx, ry, leaf)
    elif f % 3 == 1:
        p.path("M110 210 Q30 160 40 60 Q90 110 110 210 Z", leaf)
        p.path("M110 210 Q190 160 180 60 Q130 110 110 210 Z", leaf)
        p.path("M110 210 Q80 90 110 20 Q140 90 110 210 Z", shade(leaf))
    else:
        p.ellipse(110, 110, 70, 80, leaf)
        p.rect(104, 150, 12, 70, WOOD_DARK, r=6)
    if f >= 2:
        for cx, cy in ((70, 90), (150, 70), (110, 40)):
            p.circle(cx, cy, 14, a)
    p.path("M40 210 L180 210 L160 340 L60 340 Z", m)
    p.pattern(v["print"], 50, 220, 120, 110, m, light(a, 0.25), r=8)
    p.rect(30, 200, 160, 30, shade(m), r=12)
    return p


def draw_toy(v):
    p = Pen(280, 220)
    m, a = v["main"], v["accent"]
    p.rect(20, 80, 170, 130, m, r=16)
    p.pattern(v["print"], 20, 80, 170, 130, m, light(a, 0.2), r=16)
    p.rect(10, 66, 190, 34, shade(m), r=14)
    if v["form"] % 2 == 0:
        p.circle(230, 170, 40, a)
        p.path("M192 170 Q230 150 268 170", "none")
    else:
        p.rect(200, 140, 60, 60, a, r=10)
        p.rect(212, 90, 50, 50, CORAL, r=10)
    p.rect(60, 30, 50, 50, BUTTER, r=10)
    p.circle(150, 50, 26, SKY if m != SKY else PINK)
    return p


def draw_tent(v):
    p = Pen(420, 400)
    m, a = v["main"], v["accent"]
    f = v["form"]
    if f % 2 == 0:
        p.path("M20 370 L210 40 L400 370 Z", m)
    else:
        p.path("M20 370 Q40 150 210 40 Q380 150 400 370 Z", m)
    p.pattern(v["print"], 20, 40, 380, 330, m, light(a, 0.2), r=0)
    p.path("M150 370 L210 150 L270 370 Z", light(m, 0.5))
    p.path("M210 40 L210 10", "none")
    p.path("M210 12 L260 26 L210 40 Z", a)
    if f >= 2:
        for i in range(5):
            p.circle(90 + i * 60, 250 - abs(2 - i) * 40, 10, BUTTER)
    return p


def draw_hourse(v):
    p = Pen(360, 320)
    m, a = v["main"], v["accent"]
    p.path("M20 260 Q180 340 340 260", "none")
    p.path("M20 250 Q180 330 340 250 L340 270 Q180 350 20 270 Z", WOOD)
    p.rect(90, 170, 22, 80, WOOD_DARK, r=8)
    p.rect(248, 170, 22, 80, WOOD_DARK, r=8)
    p.ellipse(180, 160, 110, 50, m)
    p.path("M250 140 Q280 40 330 60 Q350 100 300 120 L290 170 Z", m)
    p.circle(312, 78, 7, INK, outlined=False)
    p.path("M258 60 Q240 110 250 150 L270 140 Q262 100 284 60 Z", a)
    p.path("M70 150 Q30 170 40 220 Q70 190 80 170 Z", a)
    p.rect(150, 110, 70, 30, CHERRY if v["form"] % 2 else BUTTER, r=10)
    p.pattern(v["print"], 80, 130, 200, 60, m, light(a, 0.3), r=20)
    return p


def draw_desk(v):
    p = Pen(400, 320)
    m, a = v["main"], v["accent"]
    p.rect(20, 80, 360, 36, m, r=14)
    p.rect(40, 116, 130, 170, light(m, 0.2), r=12)
    p.rect(56, 140, 98, 50, m, r=10)
    p.rect(56, 210, 98, 50, m, r=10)
    p.circle(105, 165, 7, a)
    p.circle(105, 235, 7, a)
    p.pattern(v["print"], 40, 116, 130, 20, m, light(a, 0.2), r=4)
    p.rect(340, 116, 22, 190, WOOD_DARK, r=9)
    p.rect(40, 286, 22, 20, WOOD_DARK, r=8)
    if v["form"] % 2 == 0:
        p.rect(240, 30, 80, 50, a, r=10)
        p.rect(250, 40, 60, 30, CREAM, r=6)
    else:
        p.path("M250 80 L270 20 L310 20 L330 80 Z", a)
    p.rect(200, 50, 20, 30, CORAL, r=6)
    return p


DRAWERS = {
    "BED": draw_bed, "LAMP": draw_lamp, "CARPET": draw_carpet, "TEDDY": draw_teddy, "CABINET": draw_cabinet,
    "BATH_TUB": draw_bath_tub, "TOLLET": draw_tollet, "FACE_TUB": draw_face_tub, "MIRROR": draw_mirror,
    "STOVE": draw_stove, "FRIDGE": draw_fridge, "TABLE": draw_table, "CHAIR": draw_chair, "SOFA": draw_sofa,
    "LIGHT": draw_light, "PICUTRE": draw_picutre, "PLANT": draw_plant, "TOY": draw_toy, "TENT": draw_tent,
    "HOURSE": draw_hourse, "DESK": draw_desk,
}

# The category kinds in their enumeration order, with the category asset's name.
KINDS = ["BATH_TUB", "TOLLET", "FACE_TUB", "MIRROR", "WALL", "BED", "DESK", "TEDDY", "LIGHT", "TABLE", "SOFA",
         "LAMP", "PICUTRE", "HOURSE", "TOY", "TENT", "CARPET", "CABINET", "STOVE", "FRIDGE", "CHAIR", "PLANT"]
CATALOG_NAMES = {
    "BATH_TUB": "Bathtub", "TOLLET": "Toilet", "FACE_TUB": "Washbasin", "MIRROR": "Mirror", "BED": "Bed",
    "DESK": "Desk", "TEDDY": "Teddy", "LIGHT": "Light", "TABLE": "Table", "SOFA": "Sofa", "LAMP": "Lamp",
    "PICUTRE": "Picture", "HOURSE": "Horse", "TOY": "Toy", "TENT": "Tent", "CARPET": "Carpet",
    "CABINET": "Cabinet", "STOVE": "Stove", "FRIDGE": "Fridge", "CHAIR": "Chair", "PLANT": "Plant",
}

# Five looks per room and category, each its own idea: (main, accent, print, form).
LOOKS = [
    (ROSE, MINT, "hearts", 0),
    (SKY, BUTTER, "stripes", 1),
    (MINT, CORAL, "dots", 2),
    (LAVENDER, PINK, "stars", 3),
    (BUTTER, DENIM, "checks", 4),
    (CORAL, SKY, "plain", 1),
    (PINK, LAVENDER, "dots", 3),
    (WOOD, CREAM, "stripes", 2),
]
# Variant k of every room and category: how it unlocks and its price in coins.
LOCKS = [("NONE", 0), ("NONE", 0), ("COIN", 150), ("ADS", 0), ("COIN", 300)]

# --- the house ----------------------------------------------------------------------------------

ROOM_W, ROOM_H = 15.4, 13.6
FLOOR_TOP = -4.2  # room-local y where the wall meets the floor

# name, wall colours and print, floor colours and kind, opening level, (pieces), photo frame place.
# A piece: (kind, x, y of its bottom edge or, for hanging pieces, its top edge, hangs, order).
ROOMS = [
    dict(name="Bedroom", wall=(ROSE, "hearts"), floor=(WOOD, "boards"), level=1,
         pieces=[("BED", -3.6, -6.2, False, 6), ("LAMP", 1.3, -5.2, False, 5), ("CABINET", 5.3, -5.4, False, 4),
                 ("TEDDY", 2.5, -6.6, False, 8), ("CARPET", 0.9, -6.7, False, 2)],
         photo=(-3.6, 3.0)),
    dict(name="Bathroom", wall=(SKY, "tiles"), floor=(CREAM, "checks"), level=2,
         pieces=[("BATH_TUB", -3.8, -6.3, False, 6), ("FACE_TUB", 1.6, -6.0, False, 5),
                 ("MIRROR", 1.6, 2.4, True, 4), ("TOLLET", 5.6, -6.0, False, 6)],
         photo=(-3.8, 3.0)),
    dict(name="Kitchen", wall=(BUTTER, "checks"), floor=(CORAL, "checks"), level=4,
         pieces=[("FRIDGE", -5.3, -5.8, False, 5), ("STOVE", -1.2, -5.8, False, 5), ("TABLE", 3.6, -6.4, False, 6),
                 ("CHAIR", 6.2, -6.5, False, 7)],
         photo=(2.6, 3.2)),
    dict(name="LivingRoom", wall=(MINT, "stripes"), floor=(WOOD, "boards"), level=6,
         pieces=[("SOFA", -3.0, -6.3, False, 6), ("PICUTRE", -3.0, 2.8, True, 4), ("LIGHT", 2.4, 6.8, True, 4),
                 ("PLANT", 5.6, -6.3, False, 6)],
         photo=(5.4, 2.6)),
    dict(name="PlayRoom", wall=(LAVENDER, "stars"), floor=(MINT, "boards"), level=8,
         pieces=[("TENT", -4.6, -5.8, False, 5), ("DESK", 1.0, -5.8, False, 5), ("HOURSE", 5.1, -6.4, False, 6),
                 ("TOY", -1.6, -6.7, False, 8)],
         photo=(1.0, 3.4)),
    dict(name="GardenRoom", wall=("#DDF1F8", "panes"), floor=("#8FD4A8", "grass"), level=10,
         pieces=[("PLANT", -5.6, -6.1, False, 6), ("CHAIR", -2.6, -6.4, False, 6), ("TABLE", 2.0, -6.4, False, 6),
                 ("LIGHT", 2.0, 6.8, True, 4)],
         photo=(5.4, 2.8)),
]
ROOM_CENTRES = [(-7.9, -15.6), (7.9, -15.6), (-7.9, -1.6), (7.9, -1.6), (-7.9, 12.4), (7.9, 12.4)]
# Furniture is drawn at world units x 100 and shown this much larger in the rooms.
PIECE_SCALE = 1.35
# The doll-house camera on a room: orthographic size and the room a little above the panel.
ROOM_CAM_SIZE = 15.0
ROOM_CAM_DROP = 6.0
CAM_Z = -10.0


def wall_svg(colour, kind):
    w, h = ROOM_W * 100, (ROOM_H / 2 - FLOOR_TOP) * 100
    ink = light(colour, 0.45)
    body = ['<rect x="0" y="0" width="%g" height="%g" fill="%s"/>' % (w, h, colour)]
    if kind == "hearts":
        for row in range(7):
            for col in range(12):
                body.append(heart(60 + col * 130 + (65 if row % 2 else 0), 60 + row * 150, 20, ink))
    elif kind == "tiles":
        for y in range(0, int(h), 110):
            body.append('<rect x="0" y="%d" width="%g" height="6" fill="%s"/>' % (y, w, ink))
        for x in range(0, int(w), 110):
            body.append('<rect x="%d" y="0" width="6" height="%g" fill="%s"/>' % (x, h, ink))
    elif kind == "checks":
        for y in range(0, int(h), 180):
            body.append('<rect x="0" y="%d" width="%g" height="60" fill="%s" opacity="0.6"/>' % (y, w, ink))
        for x in range(0, int(w), 180):
            body.append('<rect x="%d" y="0" width="60" height="%g" fill="%s" opacity="0.6"/>' % (x, h, ink))
    elif kind == "stripes":
        for x in range(0, int(w), 120):
            body.append('<rect x="%d" y="0" width="50" height="%g" fill="%s"/>' % (x, h, ink))
    elif kind == "stars":
        for row in range(7):
            for col in range(11):
                body.append(star(70 + col * 140 + (70 if row % 2 else 0), 70 + row * 150, 26, ink))
    elif kind == "panes":
        body.append('<rect x="0" y="0" width="%g" height="%g" fill="#C8E9F5"/>' % (w, h))
        for x in range(40, int(w), 300):
            body.append('<rect x="%d" y="40" width="260" height="%g" rx="24" fill="%s" stroke="%s" stroke-width="18"/>'
                        % (x, h - 80, "#E8F7FC", WHITE))
        body.append('<circle cx="%g" cy="180" r="80" fill="%s" opacity="0.8"/>' % (w - 260, BUTTER))
    # A skirting board and a paper edge along the top.
    body.append('<rect x="0" y="%g" width="%g" height="40" fill="%s"/>' % (h - 40, w, WHITE))
    body.append('<rect x="0" y="%g" width="%g" height="14" fill="%s"/>' % (h - 40, w, shade(colour, 0.25)))
    return svg_doc(w, h, body)


def floor_svg(colour, kind):
    w, h = ROOM_W * 100, (FLOOR_TOP + ROOM_H / 2) * 100
    body = ['<rect x="0" y="0" width="%g" height="%g" fill="%s"/>' % (w, h, colour)]
    line = shade(colour, 0.18)
    if kind == "boards":
        for i, y in enumerate(range(0, int(h), 65)):
            body.append('<rect x="0" y="%d" width="%g" height="5" fill="%s"/>' % (y, w, line))
            for x in range(120 + (i % 2) * 180, int(w), 360):
                body.append('<rect x="%d" y="%d" width="5" height="65" fill="%s"/>' % (x, y, line))
    elif kind == "checks":
        for row in range(0, int(h) // 65 + 1):
            for col in range(0, int(w) // 110 + 1):
                if (row + col) % 2 == 0:
                    body.append('<rect x="%d" y="%d" width="110" height="65" fill="%s"/>' %
                                (col * 110, row * 65, line))
    elif kind == "grass":
        for x in range(10, int(w), 46):
            body.append('<path d="M%d %g q10 -40 20 0" fill="none" stroke="%s" stroke-width="8" '
                        'stroke-linecap="round"/>' % (x, 60 + (x * 7) % 150, line))
    body.append('<rect x="0" y="0" width="%g" height="12" fill="%s"/>' % (w, shade(colour, 0.3)))
    return svg_doc(w, h, body)


def svg_doc(w, h, body, pivot=None):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %g %g" width="%g" height="%g"%s>\n%s\n</svg>\n' %
            (w, h, w, h, ' data-pivot="%s"' % pivot if pivot else "", "\n".join(body)))


def house_svg():
    """The house behind the rooms: paper walls, the roof and the ground."""
    w, h = 3440, 5400  # x -17.2..17.2, y -27..27 around the house's centre
    cx = w / 2

    def y(v):  # house y -> svg y
        return 2700 - v * 100

    body = [
        '<rect x="40" y="%g" width="%g" height="%g" rx="30" fill="%s" stroke="%s" stroke-width="12"/>' %
        (y(19.6), w - 80, y(-22.8) - y(19.6), PAPER, WOOD_DARK, ),
        '<path d="M0 %g L%g %g L%g %g Z" fill="%s" stroke="%s" stroke-width="14" stroke-linejoin="round"/>' %
        (y(19.4), cx, y(25.4), w, y(19.4), CORAL, outline(CORAL)),
        '<path d="M140 %g L%g %g L%g %g Z" fill="%s"/>' % (y(19.8), cx, y(24.6), w - 140, y(19.8), shade(CORAL)),
        '<circle cx="%g" cy="%g" r="110" fill="%s" stroke="%s" stroke-width="10"/>' %
        (cx, y(22.0), CREAM, WOOD_DARK),
        '<rect x="0" y="%g" width="%g" height="%g" fill="#8FD4A8" stroke="%s" stroke-width="10"/>' %
        (y(-22.4), w, y(-27.0) - y(-22.4), outline("#8FD4A8")),
    ]
    for i in range(6):
        body.append('<rect x="%g" y="%g" width="110" height="36" rx="6" fill="%s" opacity="0.85" '
                    'transform="rotate(-8 %g %g)"/>' % (300 + i * 520, y(19.9), MINT if i % 2 else BUTTER,
                                                        355 + i * 520, y(19.7)))
    return svg_doc(w, h, body)


def cover_svg():
    w, h = ROOM_W * 100, ROOM_H * 100
    body = ['<rect x="10" y="10" width="%g" height="%g" rx="40" fill="%s" stroke="%s" stroke-width="12"/>' %
            (w - 20, h - 20, PAPER, WOOD)]
    for x in range(60, int(w), 140):
        body.append('<rect x="%d" y="30" width="8" height="%g" fill="%s" opacity="0.45"/>' % (x, h - 60, WOOD))
    body.append('<rect x="%g" y="40" width="300" height="80" rx="8" fill="%s" opacity="0.85" '
                'transform="rotate(-5 %g 80)"/>' % (w / 2 - 150, LAVENDER, w / 2))
    return svg_doc(w, h, body)


def frame_svg():
    p = Pen(320, 400)
    p.rect(14, 14, 292, 372, WOOD, r=26)
    p.rect(40, 40, 240, 320, CREAM, r=14)
    p.rect(120, 0, 80, 34, light(LAVENDER, 0.2), r=6, outlined=False)
    return p.svg()


def panel_svgs():
    """The panel's own pieces: tab, tab mark, entry card, chosen frame, the put-doll sticker."""
    out = {}
    p = Pen(180, 180)
    p.rect(10, 10, 160, 160, CREAM, r=40)
    out["Tab"] = p.svg()
    out["TabSelected"] = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 180 180" width="180" height="180">\n'
                          '<rect x="9" y="9" width="162" height="162" rx="42" fill="none" stroke="%s" '
                          'stroke-width="14"/>\n<rect x="9" y="9" width="162" height="162" rx="42" fill="none" '
                          'stroke="%s" stroke-width="4" stroke-dasharray="3 16" stroke-linecap="round"/>\n</svg>\n'
                          % (PINK, WHITE))
    p = Pen(300, 340)
    p.rect(10, 10, 280, 320, WHITE, r=36)
    p.rect(22, 22, 256, 296, CREAM, r=28, outlined=False, edge=False)
    out["Entry"] = p.svg()
    p = Pen(260, 140)
    p.rect(10, 10, 240, 120, MINT, r=50)
    out["Sticker"] = p.svg()
    p = Pen(120, 120)
    p.rect(12, 28, 96, 76, ROSE, r=16)
    p.rect(30, 14, 40, 22, ROSE, r=8)
    p.circle(60, 66, 24, CREAM)
    p.circle(60, 66, 12, LAVENDER)
    out["Camera"] = p.svg()
    return out


# --- content records ----------------------------------------------------------------------------


def wt(path, text):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def dump(obj):
    return json.dumps(obj, indent=1, ensure_ascii=False) + "\n"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=None, scale=None):
    t = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        t["pivot"] = list(pivot)
    if scale:
        t["scale"] = list(scale)
    return t


def node(name, transform, components=(), children=(), layer=None, id_=None, active=True):
    n = {"name": name}
    if id_:
        n["id"] = id_
    if layer is not None:
        n["layer"] = layer
    if not active:
        n["active"] = False
    n["transform"] = transform
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def image(sprite=None, raycast=False, color=None, **extra):
    c = {"type": "Image", "_raycastTarget": raycast}
    if sprite:
        c["_sprite"] = sprite
    if color:
        c["_color"] = color
    c.update(extra)
    return c


def text(size, color=INK, align="MiddleCenter", **extra):
    c = {"type": "Text", "_text": "", "_font": "Comfortaa", "_fontSize": size, "_bold": True, "_color": color,
         "_alignment": align, "_bestFit": True, "_minSize": 20, "_raycastTarget": False}
    c.update(extra)
    return c


def sprite_renderer(sprite, order, **extra):
    c = {"type": "SpriteRenderer", "_sortingOrder": order}
    if sprite:
        c["_sprite"] = sprite
    c.update(extra)
    return c


def pulse_animator():
    keys = [{"time": 0, "value": 1}, {"time": 0.4, "value": 1.07}, {"time": 0.8, "value": 1}]
    tracks = [{"_path": "", "_property": "localScale." + a, "_interpolation": "Curve", "_curve": {"keys": keys}}
              for a in ("x", "y")]
    return {"type": "Animator", "enabled": False, "_states": [
        {"_name": "Pulse", "_clip": {"_length": 0.8, "_loop": True, "_tracks": tracks}}]}


def unlock_animator():
    def track(path, prop, keys):
        return {"_path": path, "_property": prop, "_interpolation": "Curve",
                "_curve": {"keys": [{"time": t, "value": v} for t, v in keys]}}

    tracks = [
        track("IcLock", "localScale.x", [(0, 1), (0.3, 1.35), (0.6, 1.2), (1.4, 1.25), (1.8, 0)]),
        track("IcLock", "localScale.y", [(0, 1), (0.3, 1.35), (0.6, 1.2), (1.4, 1.25), (1.8, 0)]),
        track("IcLock", "localEulerAngles.z", [(0, 0), (0.5, 0), (0.65, 14), (0.8, -14), (0.95, 10), (1.1, -8),
                                               (1.25, 0)]),
        track("Mask", "localScale.y", [(0, 1), (1.3, 1), (2.0, 0)]),
        track("Caption", "alpha", [(0, 1), (0.8, 0)]),
    ]
    return {"type": "Animator", "enabled": False, "_states": [
        {"_name": "Unlock", "_clip": {"_length": 2.0, "_loop": False, "_tracks": tracks}}]}


def main():
    # Fresh output, so a dropped variant does not linger.
    for d in (os.path.join(CONTENT, ART), os.path.join(CONTENT, "ItemDollHouseData")):
        if os.path.isdir(d):
            shutil.rmtree(d)

    # Rooms' art.
    for i, room in enumerate(ROOMS):
        wt("%s/rooms/%sWall.svg" % (ART, room["name"]), wall_svg(*room["wall"]))
        wt("%s/rooms/%sFloor.svg" % (ART, room["name"]), floor_svg(*room["floor"]))
    wt(ART + "/House.svg", house_svg())
    wt(ART + "/Cover.svg", cover_svg())
    wt(ART + "/PhotoFrame.svg", frame_svg())
    for name, svg in panel_svgs().items():
        wt("%s/panel/%s.svg" % (ART, name), svg)

    # Categories and variants: variant k of room r of a kind is "<Name>/<Name>_r<r>_<k>", so path
    # order is room order, then k: the panel's order for a room.
    used = sorted({kind for room in ROOMS for kind, *_ in room["pieces"]}, key=KINDS.index)
    variants = {}  # (kind, room) -> [variant path]
    catalog_id = {kind: KINDS.index(kind) for kind in used}
    for kind in used:
        name = CATALOG_NAMES[kind]
        rooms = [r for r, room in enumerate(ROOMS) if any(p[0] == kind for p in room["pieces"])]
        item_id = 0
        for r in rooms:
            paths = []
            for k, (lock, price) in enumerate(LOCKS):
                look = LOOKS[(k + 2 * r + KINDS.index(kind)) % len(LOOKS)]
                v = dict(main=look[0], accent=look[1], print=look[2], form=(look[3] + r) % 5)
                base = "%s_r%d_%d" % (name, r, k)
                art = "%s/furniture/%s/%s" % (ART, name, base)
                wt(art + ".svg", DRAWERS[kind](v).svg())
                record = "ItemDollHouseData/%s/%s" % (name, base)
                wt(record + ".json", dump({
                    "type": "ItemDollHouseSO", "_catalogSO": "ItemDollHouseData/" + name, "_preview": art,
                    "_indexRoom": r, "_typeLock": lock, "_requireCoin": price, "_itemID": item_id}))
                item_id += 1
                paths.append(record)
            variants[(kind, r)] = paths
        first = variants[(kind, rooms[0])][0].replace("ItemDollHouseData/%s/" % name, "%s/furniture/%s/" % (ART, name))
        wt("ItemDollHouseData/%s.json" % name, dump({
            "type": "CatalogSO", "_catalogID": catalog_id[kind], "_catalogName": name, "_slotID": kind,
            "_preview": first}))

    wt("prefabs/main/DollHouse.json", dump(house_prefab(variants)))
    wt("Scene/DollHouseScene.json", dump(panel_prefab(max(len(r["pieces"]) for r in ROOMS))))


def room_node(i, room, variants):
    cx, cy = ROOM_CENTRES[i]
    rid = "room%d" % i
    pieces, catalogs = [], []
    for k, (kind, x, y, hangs, order) in enumerate(room["pieces"]):
        name = CATALOG_NAMES[kind]
        size = DRAWERS[kind]({"main": ROSE, "accent": MINT, "print": "plain", "form": 0})
        w, h = size.w / 100, size.h / 100
        py = y - h * PIECE_SCALE / 2 if hangs else y + h * PIECE_SCALE / 2
        if kind in ("MIRROR", "PICUTRE"):
            py = y
        pid = "%s_item%d" % (rid, k)
        paths = variants[(kind, i)]
        pieces.append(node(name, {"position": [x, round(py, 3), 0], "scale": [PIECE_SCALE, PIECE_SCALE, 1]},
                           layer=LAYER_HOUSE, id_=pid, components=[
            sprite_renderer(paths[0].replace("ItemDollHouseData/%s/" % name, "%s/furniture/%s/" % (ART, name)), order),
            {"type": "BoxCollider", "_size": [w, h, 0.5]},
            pulse_animator(),
            {"type": "ItemDollHouse", "_id": k, "_catalog": "ItemDollHouseData/" + name, "_indexRooom": i,
             "_anim": {"ref": pid}, "_spriteRenderer": {"ref": pid},
             "_listItemDollHouseSO": paths, "_itemData": paths[0]},
        ]))
        if "ItemDollHouseData/" + name not in catalogs:
            catalogs.append("ItemDollHouseData/" + name)

    wall_h = ROOM_H / 2 - FLOOR_TOP
    floor_h = FLOOR_TOP + ROOM_H / 2
    px, py = room["photo"]
    canvas = node("Canvas", rect(size=(ROOM_W * 100, ROOM_H * 100), scale=(0.01, 0.01, 1)), layer=LAYER_HOUSE,
                  id_=rid + "_canvas", components=[
                      {"type": "Canvas", "_renderMode": "WorldSpace", "_sortingOrder": 30}],
                  children=[
                      node("Touch", rect((0, 0), (1, 1), size=(0, 0)), layer=LAYER_HOUSE, id_=rid + "_touch",
                           components=[image(color="#FFFFFF00", raycast=True),
                                       {"type": "Button", "_transition": "None"}]),
                      node("Lock", rect((0, 0), (1, 1), size=(0, 0)), layer=LAYER_HOUSE, id_=rid + "_lock",
                           components=[unlock_animator()],
                           children=[
                               node("Mask", rect((0, 0), (1, 1), size=(0, 0)), layer=LAYER_HOUSE, id_=rid + "_mask",
                                    components=[image(ART + "/Cover", raycast=True)]),
                               node("IcLock", rect(pos=(0, 140), size=(300, 340)), layer=LAYER_HOUSE,
                                    id_=rid + "_icLock", components=[image("art/ui/collection/Lock")]),
                               node("Caption", rect(pos=(0, -220), size=(1300, 200)), layer=LAYER_HOUSE,
                                    id_=rid + "_text", components=[text(120)]),
                           ]),
                  ])
    return node(room["name"], {"position": [cx, cy, 0]}, layer=LAYER_HOUSE, id_=rid, components=[
        {"type": "RoomController", "_indexRoom": i, "_openLevel": room["level"], "_listCatalogInRoom": catalogs,
         "_listItem": [{"ref": p["id"]} for p in pieces], "_spriteDoll": {"ref": rid + "_doll"},
         "_icLock": {"ref": rid + "_icLock"}, "_mask": {"ref": rid + "_mask"}, "_text": {"ref": rid + "_text"},
         "_anim": {"ref": rid + "_lock"}, "_canvas": {"ref": rid + "_canvas"}, "_button": {"ref": rid + "_touch"},
         "_dollBox": [2.3, 3.0]},
    ], children=[
        node("Wall", {"position": [0, FLOOR_TOP + wall_h / 2, 0]}, layer=LAYER_HOUSE,
             components=[sprite_renderer("%s/rooms/%sWall" % (ART, room["name"]), 0)]),
        node("Floor", {"position": [0, FLOOR_TOP - floor_h / 2, 0]}, layer=LAYER_HOUSE,
             components=[sprite_renderer("%s/rooms/%sFloor" % (ART, room["name"]), 1)]),
        node("PhotoFrame", {"position": [px, py, 0]}, layer=LAYER_HOUSE,
             components=[sprite_renderer(ART + "/PhotoFrame", 3)],
             children=[node("Doll", {"position": [0, 0, 0]}, layer=LAYER_HOUSE, id_=rid + "_doll", active=False,
                            components=[sprite_renderer(None, 4)])]),
    ] + pieces + [canvas])


def house_prefab(variants):
    rooms = [room_node(i, room, variants) for i, room in enumerate(ROOMS)]
    stops = [{"IndexRoom": i, "FOV": ROOM_CAM_SIZE, "PosMoveCamera": [cx, round(cy - ROOM_CAM_DROP, 3), CAM_Z]}
             for i, (cx, cy) in enumerate(ROOM_CENTRES)]
    return {
        "name": "DollHouse",
        "transform": {"position": [40, 0, 0]},
        "components": [{"type": "DollHouseController", "ListDataMoveCamera": stops,
                        "ListRoom": [{"ref": "room%d" % i} for i in range(len(ROOMS))], "_tut": {"ref": "tut"},
                        "_cameraRig": {"ref": "rig"}}],
        "children": [
            node("CameraRig", {"position": [0, 0, 0]}, id_="rig", children=[
                node("DollHouseCamera", {"position": [0, -5, -10]}, id_="cam", components=[
                    {"type": "Camera", "_orthographic": True, "_orthographicSize": 30, "_depth": 1,
                     "_clearFlags": "Depth", "_cullingMask": 1 << LAYER_HOUSE, "_nearClipPlane": 0.3,
                     "_farClipPlane": 100}])]),
            node("House", {"position": [0, 0, 0.5]}, layer=LAYER_HOUSE,
                 components=[sprite_renderer(ART + "/House", -10)]),
        ] + rooms + [
            node("Tut", {"position": [ROOM_CENTRES[0][0] + 2.5, ROOM_CENTRES[0][1] - 2.0, -0.2]}, layer=LAYER_HOUSE,
                 id_="tut", active=False, components=[
                     sprite_renderer("art/hand/HandOpen", 40),
                     {"type": "Animator", "_states": [{"_name": "Tap", "_clip": {"_length": 1.0, "_loop": True,
                      "_tracks": [{"_path": "", "_property": "localScale." + a, "_interpolation": "Curve",
                                   "_curve": {"keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0.85},
                                                       {"time": 1.0, "value": 1}]}} for a in ("x", "y")]}}]}]),
        ],
    }


def panel_prefab(tab_count):
    tabs, tab_refs = [], []
    for t in range(tab_count):
        tid = "tab%d" % t
        tab_refs.append({"ref": tid})
        tabs.append(node("Tab%d" % t, rect(size=(170, 170)), layer=LAYER_UI, id_=tid, components=[
            image(ART + "/panel/Tab", raycast=True), {"type": "Button", "_transition": "Scale", "_pressedScale": 0.92},
            {"type": "TabItem", "_imgPreviewTab": {"ref": tid + "_imgo"}, "_selected": {"ref": tid + "_sel"}},
        ], children=[
            node("Preview", rect((0, 0), (1, 1), size=(-40, -40)), layer=LAYER_UI, id_=tid + "_imgo",
                 components=[image(_preserveAspect=True)]),
            node("Selected", rect((0, 0), (1, 1), size=(0, 0)), layer=LAYER_UI, id_=tid + "_sel", active=False,
                 components=[image(ART + "/panel/TabSelected")]),
        ]))
    entry = node("ItemPreview", rect((0, 0.5), pos=(0, 0), size=(300, 340)), layer=LAYER_UI, id_="template",
                 active=False, components=[
                     image(ART + "/panel/Entry", raycast=True),
                     {"type": "Button", "_transition": "Scale", "_pressedScale": 0.93},
                     {"type": "ItemPreview", "_imgPreview": {"ref": "entryImgo"}, "_icAds": {"ref": "entryAds"},
                      "_icCoin": {"ref": "entryCoin"}, "_icSelected": {"ref": "entrySel"}},
                 ], children=[
                     node("Preview", rect((0, 0), (1, 1), size=(-70, -70)), layer=LAYER_UI, id_="entryImgo",
                          components=[image(_preserveAspect=True)]),
                     node("IcAds", rect((1, 0), pos=(-60, 50), size=(100, 78)), layer=LAYER_UI, id_="entryAds",
                          active=False, components=[image("art/ui/home/AdsIcon")]),
                     node("IcCoin", rect((0.5, 0), pos=(0, 44), size=(220, 86)), layer=LAYER_UI, id_="entryCoin",
                          active=False, components=[{"type": "Canvas"}, {"type": "PriceTag", "_text": {"ref": "entryPriceo"}}],
                          children=[
                              node("Tag", rect((0, 0), (1, 1), size=(0, 0)), layer=LAYER_UI,
                                   components=[image("art/effects/fx-pricetag")]),
                              node("Coin", rect((0, 0.5), pos=(48, 0), size=(60, 60)), layer=LAYER_UI,
                                   components=[image("art/effects/fx-coin")]),
                              node("Price", rect((0, 0), (1, 1), pos=(36, 0), size=(-90, 0)), layer=LAYER_UI,
                                   id_="entryPriceo", components=[text(52)]),
                          ]),
                     node("IcSelected", rect((0, 0), (1, 1), size=(0, 0)), layer=LAYER_UI, id_="entrySel",
                          active=False, components=[image("art/ui/collection/SelectedFrame")]),
                 ])
    panel_h = 800
    return node("DollHouseScene", rect((0, 0), (1, 1), size=(0, 0)), layer=LAYER_UI, id_="scene", components=[
        {"type": "DollHouseScene", "_previewContent": {"ref": "scrollo"}, "_templateItemPreview": {"ref": "template"},
         "_listTab": tab_refs, "_btnPutDoll": {"ref": "btnPutDoll"}, "_btnDone": {"ref": "btnDone"}},
    ], children=[
        node("Panel", rect((0, 0), (1, 0), pos=(0, 0), size=(0, panel_h), pivot=(0.5, 0)), layer=LAYER_UI,
             components=[image("art/ui/popup/Card", raycast=True, _type="Sliced", _border=[70, 70, 70, 70])],
             children=[
                 node("Tape", rect((0.5, 1), pos=(0, -8), size=(360, 100)), layer=LAYER_UI,
                      components=[image("art/ui/popup/Tape")]),
                 node("Tabs", rect((0, 1), (1, 1), pos=(0, -140), size=(-60, 190)), layer=LAYER_UI,
                      components=[{"type": "HorizontalLayoutGroup", "_spacing": 26, "_childAlignment": "MiddleCenter",
                                   "_childControlWidth": False, "_childControlHeight": False,
                                   "_childForceExpandWidth": False, "_childForceExpandHeight": False}],
                      children=tabs),
                 node("Scroll", rect((0, 0), (1, 0), pos=(0, 320), size=(-60, 380)), layer=LAYER_UI, id_="scrollo",
                      components=[{"type": "ScrollRect", "_content": {"ref": "contento"},
                                   "_viewport": {"ref": "viewport"}, "_horizontal": True, "_vertical": False,
                                   "_movementType": "Elastic", "_inertia": True}],
                      children=[node("Viewport", rect((0, 0), (1, 1), size=(0, 0)), layer=LAYER_UI, id_="viewport",
                                     components=[image(color="#FFFFFF00", raycast=True), {"type": "RectMask2D"}],
                                     children=[node("Content", rect((0, 0), (0, 1), size=(0, 0), pivot=(0, 0.5)),
                                                    layer=LAYER_UI, id_="contento", components=[
                                                        {"type": "HorizontalLayoutGroup",
                                                         "_padding": {"left": 20, "right": 20, "top": 20,
                                                                      "bottom": 20},
                                                         "_spacing": 24, "_childAlignment": "MiddleLeft",
                                                         "_childControlWidth": False, "_childControlHeight": False,
                                                         "_childForceExpandWidth": False,
                                                         "_childForceExpandHeight": False},
                                                        {"type": "ContentSizeFitter", "_horizontalFit": "PreferredSize"},
                                                    ])])]),
                 entry,
             ]),
        node("BtnPutDoll", rect((0, 0), pos=(200, panel_h + 90), size=(300, 140)), layer=LAYER_UI, id_="btnPutDoll",
             active=False, components=[image(ART + "/panel/Sticker", raycast=True),
                                       {"type": "Button", "_transition": "Scale", "_pressedScale": 0.92}],
             children=[
                 node("Icon", rect((0, 0.5), pos=(62, 0), size=(90, 90)), layer=LAYER_UI,
                      components=[image(ART + "/panel/Camera")]),
                 node("Label", rect((0, 0), (1, 1), pos=(46, 0), size=(-120, -30)), layer=LAYER_UI,
                      components=[text(40), {"type": "UITextLanguage", "_textId": PUT_DOLL_LABEL}]),
             ]),
        node("BtnDone", rect((1, 0), pos=(-190, panel_h + 90), size=(280, 140)), layer=LAYER_UI, id_="btnDone",
             components=[image("art/ui/home/PillRose", raycast=True),
                         {"type": "Button", "_transition": "Scale", "_pressedScale": 0.92}],
             children=[node("Label", rect((0, 0), (1, 1), size=(-40, -30)), layer=LAYER_UI,
                            components=[text(52, WHITE), {"type": "UITextLanguage", "_textId": DONE_LABEL}])]),
    ])


if __name__ == "__main__":
    main()
