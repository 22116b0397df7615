"""Paper cut-out pieces in world units (y up), written as SVG the way the diary art is drawn:
a thin white cut-out edge under the whole piece, a soft dark outline, the flat fill, then details.
"""

import os
import sys

# The colour rules of the diary art are the story generator's.
sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "storygen"))
from svgkit import mix, outline, shade  # noqa: E402,F401

WHITE = "#FFFFFF"
PLUM = "#4A3B52"
SOFT_INK = "#7A6A82"


def n(v):
    s = "%.3f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(d):
    return " ".join('%s="%s"' % (k.replace("_", "-"), n(v) if isinstance(v, (int, float)) else v) for k, v in d.items())


def shape(tag, **a):
    return (tag, a)


def el(s, **extra):
    tag, a = s
    merged = dict(a)
    merged.update(extra)
    return "<%s %s/>" % (tag, attrs(merged))


def piece(shapes, fill, edge=0.22, line=0.07, ink=None):
    """One cut-out piece: every shape gets the white edge, then the outline, then the fill."""
    ink = ink or outline(fill)
    out = [el(s, fill=WHITE, stroke=WHITE, stroke_width=edge, stroke_linejoin="round") for s in shapes]
    out += [el(s, fill=ink, stroke=ink, stroke_width=line, stroke_linejoin="round") for s in shapes]
    out += [el(s, fill=fill) for s in shapes]
    return out


def flat(s, fill, **extra):
    return el(s, fill=fill, **extra)


def stroke(s, color, width):
    return el(s, fill="none", stroke=color, stroke_width=width, stroke_linecap="round", stroke_linejoin="round")


def eyes(x, y, gap, r=0.12):
    """Two friendly dot eyes with a highlight."""
    out = []
    for dx in (-gap / 2, gap / 2):
        out.append(flat(shape("circle", cx=x + dx, cy=y, r=r), PLUM))
        out.append(flat(shape("circle", cx=x + dx + r * 0.35, cy=y + r * 0.35, r=r * 0.35), WHITE))
    return out


def smile(x, y, w, width=0.06):
    return stroke(shape("path", d="M%s %s Q%s %s %s %s" % (n(x - w / 2), n(y), n(x), n(y - w * 0.45), n(x + w / 2), n(y))),
                  PLUM, width)


def cheeks(x, y, gap, color="#F7A8C4"):
    return [flat(shape("ellipse", cx=x + dx, cy=y, rx=0.16, ry=0.09), color, opacity="0.9") for dx in (-gap / 2, gap / 2)]


def star(cx, cy, r, points=5, inner=0.45):
    import math
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.pi / 2 + i * math.pi / points
        pts.append("%s %s" % (n(cx + rr * math.cos(a)), n(cy + rr * math.sin(a))))
    return shape("path", d="M" + " L".join(pts) + " Z")


def svg(body, x0, y0, x1, y1, pivot):
    """A file over the world box (x0, y0)-(x1, y1); `pivot` in world units."""
    w, h = (x1 - x0) * 100, (y1 - y0) * 100
    px, py = (pivot[0] - x0) / (x1 - x0), (pivot[1] - y0) / (y1 - y0)
    head = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d" '
            'data-pivot="%.4f %.4f">\n' % (round(w), round(h), round(w), round(h), px, py))
    g = '<g transform="matrix(100 0 0 -100 %s %s)">\n' % (n(-x0 * 100), n(y1 * 100))
    return head + g + "\n".join(body) + "\n</g>\n</svg>\n"


def group(body, transform, **extra):
    more = "".join(' %s="%s"' % (k.replace("_", "-"), v) for k, v in extra.items())
    return ['<g transform="%s"%s>' % (transform, more)] + body + ["</g>"]
