"""Paper cut-out drawing: smooth outlines, the palette's tone rules and the SVG writer.

Everything is drawn in the doll's local units (y up, origin at the hips), the way the wardrobe
is authored; a file is written at 100 pixels a unit with its pivot as `data-pivot`.
"""

INK = "#4A3B52"
SOFT_INK = "#7A6A82"
WHITE = "#FFFFFF"
EDGE = 0.32  # the white cut-out edge, as a stroke width under the whole piece
LINE = 0.08  # outline width


def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return "#%02X%02X%02X" % tuple(max(0, min(255, round(v))) for v in t)


def mix(a, b, t):
    """a blended toward b by t (0 gives a)."""
    ra, rb = rgb(a), rgb(b)
    return hexc(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def shade(c, k=0.85):
    """The fold and shadow tone: the fill darkened by about 15 %."""
    return hexc(tuple(v * k for v in rgb(c)))


def light(c, t=0.45):
    return mix(c, WHITE, t)


def outline(c):
    """A dark, desaturated version of the fill."""
    r, g, b = rgb(c)
    grey = (r + g + b) / 3
    desat = tuple(v * 0.45 + grey * 0.55 for v in (r, g, b))
    return mix(hexc(desat), INK, 0.72)


def _fmt(v):
    s = "%.3f" % v
    return "0.000" if s == "-0.000" else s


def _point(p):
    return p[0], p[1]


def smooth(points, closed=True, corners=()):
    """A path through the points with Catmull-Rom tangents; a point whose third value is "c"
    (or whose index is in `corners`) is a sharp corner."""
    pts = [_point(p) for p in points]
    sharp = {i for i, p in enumerate(points) if len(p) > 2 and p[2] == "c"} | set(corners)
    n = len(pts)
    if n < 2:
        return ""

    def tangent(i):
        if i in sharp:
            return 0.0, 0.0
        if closed:
            a, b = pts[(i - 1) % n], pts[(i + 1) % n]
        else:
            if i == 0 or i == n - 1:
                return 0.0, 0.0
            a, b = pts[i - 1], pts[i + 1]
        return (b[0] - a[0]) / 6.0, (b[1] - a[1]) / 6.0

    out = ["M%s %s" % (_fmt(pts[0][0]), _fmt(pts[0][1]))]
    segs = n if closed else n - 1
    for i in range(segs):
        j = (i + 1) % n
        t0, t1 = tangent(i), tangent(j)
        c1 = (pts[i][0] + t0[0], pts[i][1] + t0[1])
        c2 = (pts[j][0] - t1[0], pts[j][1] - t1[1])
        out.append("C%s %s %s %s %s %s" % tuple(_fmt(v) for v in (*c1, *c2, *pts[j])))
    if closed:
        out.append("Z")
    return " ".join(out)


def straight(points, closed=True):
    pts = [_point(p) for p in points]
    d = "M" + " L".join("%s %s" % (_fmt(x), _fmt(y)) for x, y in pts)
    return d + (" Z" if closed else "")


def mirror(points):
    """The left-hand copy of right-hand points, in reverse order so the outline stays closed."""
    return [(-p[0], p[1], *p[2:]) for p in reversed(points)]


def symmetric(right, closed=True):
    """A closed outline from its right half, listed from the top centre clockwise to the bottom
    centre; the left half is its mirror."""
    return right + mirror(right)


def flip_x(points):
    return [(-p[0], p[1], *p[2:]) for p in points]


def move(points, dx=0.0, dy=0.0):
    return [(p[0] + dx, p[1] + dy, *p[2:]) for p in points]


def scale_pts(points, sx, sy=None, cx=0.0, cy=0.0):
    sy = sx if sy is None else sy
    return [(cx + (p[0] - cx) * sx, cy + (p[1] - cy) * sy, *p[2:]) for p in points]


def ellipse_pts(cx, cy, rx, ry, n=16, start=0.0):
    import math
    return [(cx + rx * math.cos(start + 2 * math.pi * i / n), cy + ry * math.sin(start + 2 * math.pi * i / n))
            for i in range(n)]


def star_pts(cx, cy, r, inner=0.45, n=5, rot=90.0):
    import math
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + 180.0 * i / n)
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a), "c"))
    return pts


def sparkle_pts(cx, cy, r):
    """The four-point twinkle used on the existing dresses."""
    k = r * 0.28
    return [(cx, cy + r, "c"), (cx + k, cy + k, "c"), (cx + r, cy, "c"), (cx + k, cy - k, "c"),
            (cx, cy - r, "c"), (cx - k, cy - k, "c"), (cx - r, cy, "c"), (cx - k, cy + k, "c")]


def heart_pts(cx, cy, s):
    return [(cx, cy - s, "c"), (cx - 0.55 * s, cy - 0.25 * s), (cx - 0.55 * s, cy + 0.45 * s),
            (cx - 0.25 * s, cy + 0.6 * s), (cx, cy + 0.35 * s, "c"), (cx + 0.25 * s, cy + 0.6 * s),
            (cx + 0.55 * s, cy + 0.45 * s), (cx + 0.55 * s, cy - 0.25 * s)]


class Drawing:
    """Pieces in drawing order. A piece with an edge gets the white cut-out edge, drawn under
    every piece so it runs around the whole cut-out."""

    def __init__(self):
        self.items = []  # (kind, payload)
        self.xs = []
        self.ys = []

    def _track(self, points, pad):
        for p in points:
            self.xs += [p[0] - pad, p[0] + pad]
            self.ys += [p[1] - pad, p[1] + pad]

    def piece(self, points, fill, smooth_it=True, edge=True, line=None, corners=(), closed=True, width=LINE):
        d = smooth(points, closed, corners) if smooth_it else straight(points, closed)
        self._track(points, EDGE / 2 if edge else width)
        self.items.append(("piece", (d, fill, edge, line or outline(fill), width)))
        return self

    def fill(self, points, fill, smooth_it=True, corners=()):
        """A flat tone with no outline: a shade or a print on a piece."""
        d = smooth(points, True, corners) if smooth_it else straight(points, True)
        self._track(points, 0)
        self.items.append(("fill", (d, fill)))
        return self

    def line(self, points, colour, width=0.06, smooth_it=True):
        d = smooth(points, False) if smooth_it else straight(points, False)
        self._track(points, width)
        self.items.append(("line", (d, colour, width)))
        return self

    def circle(self, cx, cy, r, fill, line=None, edge=False, width=LINE):
        self._track([(cx - r, cy - r), (cx + r, cy + r)], EDGE / 2 if edge else (width if line else 0))
        self.items.append(("circle", (cx, cy, r, fill, line, edge, width)))
        return self

    def bounds(self):
        return min(self.xs), min(self.ys), max(self.xs), max(self.ys)

    def svg(self, anchor, box=None, symmetric_x=None):
        """The file, pivot at `anchor`. `box` (x0, y0, x1, y1) widens the canvas; with
        `symmetric_x` the canvas is centred on that x, so the pivot sits in the middle."""
        x0, y0, x1, y1 = self.bounds()
        if box:
            x0, y0, x1, y1 = min(x0, box[0]), min(y0, box[1]), max(x1, box[2]), max(y1, box[3])
        if symmetric_x is not None:
            half = max(symmetric_x - x0, x1 - symmetric_x)
            x0, x1 = symmetric_x - half, symmetric_x + half
        # whole pixels, a little air around the edge
        x0 = _floor5(x0)
        y0 = _floor5(y0)
        x1 = _ceil5(x1)
        y1 = _ceil5(y1)
        if symmetric_x is not None:
            half = max(symmetric_x - x0, x1 - symmetric_x)
            x0, x1 = symmetric_x - half, symmetric_x + half
        w, h = round((x1 - x0) * 100), round((y1 - y0) * 100)
        px = (anchor[0] - x0) / (x1 - x0)
        py = (anchor[1] - y0) / (y1 - y0)
        body = self.body()
        head = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d" '
                'data-pivot="%.4f %.4f">\n' % (w, h, w, h, px, py))
        g = '<g transform="matrix(100 0 0 -100 %.1f %.1f)">\n' % (-x0 * 100, y1 * 100)
        text = head + g + "\n".join(body) + "\n</g>\n</svg>\n"
        size = (x1 - x0, y1 - y0)
        centre = ((x0 + x1) / 2 - anchor[0], (y0 + y1) / 2 - anchor[1])
        return text, size, centre

    def body(self):
        """The SVG elements in doll units: the white edge first, under everything."""
        body = []
        for kind, p in self.items:
            if kind == "piece" and p[2]:
                body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%.3f" stroke-linejoin="round"/>'
                            % (p[0], WHITE, WHITE, EDGE))
            elif kind == "circle" and p[5]:
                body.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (_fmt(p[0]), _fmt(p[1]),
                                                                           _fmt(p[2] + EDGE / 2), WHITE))
        for kind, p in self.items:
            if kind == "piece":
                body.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%.3f" stroke-linejoin="round" '
                            'stroke-linecap="round"/>' % (p[0], p[1], p[3], p[4]))
            elif kind == "fill":
                body.append('<path d="%s" fill="%s"/>' % p)
            elif kind == "line":
                body.append('<path d="%s" fill="none" stroke="%s" stroke-width="%.3f" stroke-linecap="round" '
                            'stroke-linejoin="round"/>' % p)
            elif kind == "circle":
                cx, cy, r, fill, line, _, width = p
                stroke = ' stroke="%s" stroke-width="%.3f"' % (line, width) if line else ""
                body.append('<circle cx="%s" cy="%s" r="%s" fill="%s"%s/>' % (_fmt(cx), _fmt(cy), _fmt(r), fill,
                                                                               stroke))
        return body


def _floor5(v):
    import math
    return math.floor(v * 20) / 20


def _ceil5(v):
    import math
    return math.ceil(v * 20) / 20
