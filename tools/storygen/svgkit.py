"""Paper cut-out drawing helpers shared by the wardrobe and stage generators.

Shapes are authored in world units (y up). A piece is drawn the way the diary art is: a thin
white cut-out edge under the whole piece, then each part with its fill and a soft dark outline.
"""

import math
import os

PLUM = "#4A3B52"
SOFT_INK = "#7A6A82"
CREAM = "#FFF6E9"
PAPER_SHADE = "#FBEAD6"
WHITE = "#FFFFFF"


def _rgb(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def _hex(rgb):
    return "#" + "".join("%02X" % max(0, min(255, int(round(v)))) for v in rgb)


def mix(a, b, t):
    """a blended towards b by t (0 gives a, 1 gives b)."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex([x + (y - x) * t for x, y in zip(ra, rb)])


def shade(c, amount=0.15):
    """The fill's darker tone for folds and shade."""
    return _hex([v * (1 - amount) for v in _rgb(c)])


def light(c, amount=0.4):
    return mix(c, WHITE, amount)


def outline(c):
    """The outline: a dark, desaturated version of the fill."""
    return mix(c, "#3A3046", 0.7)


def f(v):
    s = "%.3f" % v
    return "0.000" if s == "-0.000" else s


def smooth(points, closed=True, tension=1.0):
    """A path through the points (Catmull-Rom as cubic curves)."""
    n = len(points)
    if n < 2:
        return ""
    d = ["M%s %s" % (f(points[0][0]), f(points[0][1]))]
    count = n if closed else n - 1
    for i in range(count):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        d.append("C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1])))
    if closed:
        d.append("Z")
    return " ".join(d)


def poly(points, closed=True):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)
    return d + (" Z" if closed else "")


def mirror(points):
    """The points mirrored across x = 0, in reverse order (to close a symmetric outline)."""
    return [(-x, y) for x, y in reversed(points)]


def star_points(cx, cy, r, inner=0.45, n=5, rot=90):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def heart_path(cx, cy, s):
    return ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
        f(cx), f(cy - s), f(cx - 1.1 * s), f(cy - 0.2 * s), f(cx - 0.9 * s), f(cy + 0.9 * s), f(cx), f(cy + 0.45 * s),
        f(cx + 0.9 * s), f(cy + 0.9 * s), f(cx + 1.1 * s), f(cy - 0.2 * s), f(cx), f(cy - s)))


class Shape:
    """One SVG element: a tag with its geometry attributes."""

    def __init__(self, tag, **geo):
        self.tag = tag
        self.geo = geo

    def attrs(self):
        out = []
        for k, v in self.geo.items():
            k = k.rstrip("_").replace("_", "-")
            out.append('%s="%s"' % (k, f(v) if isinstance(v, float) else v))
        return " ".join(out)

    def el(self, extra):
        return "<%s %s %s/>" % (self.tag, self.attrs(), extra)


def P(d, transform=None):
    return Shape("path", d=d, **({"transform": transform} if transform else {}))


def C(cx, cy, r):
    return Shape("circle", cx=float(cx), cy=float(cy), r=float(r))


def E(cx, cy, rx, ry, rot=0):
    g = dict(cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry))
    if rot:
        g["transform"] = "rotate(%s %s %s)" % (f(rot), f(cx), f(cy))
    return Shape("ellipse", **g)


def R(x, y, w, h, rx=0.0, rot=0, about=None):
    g = dict(x=float(x), y=float(y), width=float(w), height=float(h))
    if rx:
        g["rx"] = float(rx)
    if rot:
        ax, ay = about if about else (x + w / 2, y + h / 2)
        g["transform"] = "rotate(%s %s %s)" % (f(rot), f(ax), f(ay))
    return Shape("rect", **g)


class Drawing:
    """A list of layers: the cut-out edge of every piece is drawn first, the pieces over it."""

    def __init__(self, edge=0.32, line=0.08):
        self.edges = []
        self.body = []
        self.edge = edge
        self.line = line

    def piece(self, shape, fill, edge=True, line=None, stroke=None, opacity=None):
        lw = self.line if line is None else line
        if edge:
            self.edges.append(shape.el('fill="#FFFFFF" stroke="#FFFFFF" stroke-width="%s" stroke-linejoin="round"'
                                       % f(self.edge)))
        st = stroke or outline(fill)
        op = ' opacity="%s"' % f(opacity) if opacity is not None else ""
        if lw > 0:
            self.body.append(shape.el('fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
                                      'stroke-linecap="round"%s' % (fill, st, f(lw), op)))
        else:
            self.body.append(shape.el('fill="%s"%s' % (fill, op)))

    def fill(self, shape, fill, opacity=None):
        """A flat detail with no outline (shade, print, shine)."""
        op = ' opacity="%s"' % f(opacity) if opacity is not None else ""
        self.body.append(shape.el('fill="%s"%s' % (fill, op)))

    def line_(self, d, color, width=0.06, opacity=None, dash=None):
        op = ' opacity="%s"' % f(opacity) if opacity is not None else ""
        da = ' stroke-dasharray="%s"' % dash if dash else ""
        self.body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" '
                         'stroke-linejoin="round"%s%s/>' % (d, color, f(width), op, da))

    def raw(self, text):
        self.body.append(text)

    def group(self, other, transform):
        """Another drawing placed inside this one (its edges stay under its own pieces)."""
        self.body.append('<g transform="%s">' % transform)
        self.body.extend(other.edges)
        self.body.extend(other.body)
        self.body.append("</g>")

    def content(self):
        return "\n".join(self.edges + self.body)


def write_svg(path, drawing, box, pivot):
    """Writes the drawing; box = (xmin, ymin, xmax, ymax) in world units, pivot in world units."""
    xmin, ymin, xmax, ymax = box
    w, h = xmax - xmin, ymax - ymin
    px = (pivot[0] - xmin) / w
    py = (pivot[1] - ymin) / h
    W, H = int(round(w * 100)), int(round(h * 100))
    head = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d" '
            'data-pivot="%.4f %.4f">\n<g transform="matrix(100 0 0 -100 %s %s)">\n'
            % (W, H, W, H, px, py, f(-xmin * 100), f(ymax * 100)))
    text = head + drawing.content() + "\n</g>\n</svg>\n"
    write_text(path, text)
    return text


# What the generator wrote this run; with `checking` set it writes nothing and lists in
# `outdated` the files that differ from what it would write.
written = set()
outdated = []
checking = False


def write_text(path, text):
    """Writes a generated file, leaving it untouched when it already holds the text."""
    path = os.path.normpath(path)
    written.add(path)
    old = None
    if os.path.exists(path):
        with open(path, encoding="utf-8") as fh:
            old = fh.read()
    if old == text:
        return
    if checking:
        outdated.append(path)
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)
