"""The base shape of every garment kind, drawn once on the doll's pose, and the trims and prints
that make its variants.

Every function draws into a `paper.Drawing` in the doll's local units and returns nothing; the
slot's anchor is where the file's pivot goes (see content/art/README.md for the doll space). A
look is a small dict: `c` the main fabric, `a` an accent, `t` a trim, `print` a motif name.
"""
import math

from paper import (INK, WHITE, ellipse_pts, flip_x, heart_pts, light, mirror, move, outline, scale_pts, shade,
                   sparkle_pts, star_pts, symmetric)

ANCHORS = {
    "HEAD": (0.0, 10.5), "HAIR": (0.0, 8.5), "UPPER": (0.0, 2.0), "JACKET": (0.0, 2.0), "LOWER": (0.0, -3.0),
    "SOCK": (0.0, -8.0), "SHOE": (0.0, -9.5), "HAND": (3.3, 0.05),
    "PROP_LEFT": (0.0, 0.0), "PROP_RIGHT": (0.0, 0.0), "PROP_CENTER": (0.0, 0.0),
}


def _lerp(a, b, t):
    return a + (b - a) * t


def _profile_x(profile, y):
    """x of a right-hand outline listed top to bottom, at height y (straight between points)."""
    for (x0, y0), (x1, y1) in zip(profile, profile[1:]):
        if (y0 - y) * (y1 - y) <= 0 and y0 != y1:
            return _lerp(x0, x1, (y - y0) / (y1 - y0))
    return profile[0][0] if y > profile[0][1] else profile[-1][0]


def band(profile, y_top, y_bottom, inset=0.06, inner=None):
    """A horizontal band across a symmetric piece (or one leg, between `inner` and `profile`)."""
    xt, xb = _profile_x(profile, y_top) - inset, _profile_x(profile, y_bottom) - inset
    if inner is None:
        return [(xt, y_top, "c"), (xb, y_bottom, "c"), (-xb, y_bottom, "c"), (-xt, y_top, "c")]
    it, ib = _profile_x(inner, y_top) + inset, _profile_x(inner, y_bottom) + inset
    return [(xt, y_top, "c"), (xb, y_bottom, "c"), (ib, y_bottom, "c"), (it, y_top, "c")]


def tier_lines(d, profile, top, hem, tiers, colour):
    """Gathered seams across a skirt, evenly between its top and its hem."""
    for i in range(1, tiers + 1):
        y = _lerp(top, hem, i / (tiers + 1))
        x = _profile_x(profile, y) - 0.08
        d.line([(-x, y), (-x * 0.5, y - 0.12), (0.0, y - 0.05), (x * 0.5, y - 0.12), (x, y)], colour, 0.08)


# ---------------------------------------------------------------------------------- motifs

def motif(d, kind, x, y, s, colour):
    if kind == "star":
        d.fill(star_pts(x, y, s, 0.45), colour, smooth_it=False)
    elif kind == "sparkle":
        d.fill(sparkle_pts(x, y, s), colour, smooth_it=False)
    elif kind == "heart":
        d.fill(heart_pts(x, y, s * 0.9), colour)
    elif kind == "dot":
        d.circle(x, y, s * 0.55, colour)
    elif kind == "flower":
        for i in range(5):
            a = math.radians(90 + 72 * i)
            d.circle(x + math.cos(a) * s * 0.5, y + math.sin(a) * s * 0.5, s * 0.36, colour)
        d.circle(x, y, s * 0.3, "#FFE08A")
    elif kind == "snow":
        for i in range(3):
            a = math.radians(90 + 60 * i)
            dx, dy = math.cos(a) * s, math.sin(a) * s
            d.line([(x - dx, y - dy), (x + dx, y + dy)], colour, 0.06, smooth_it=False)
        d.circle(x, y, s * 0.18, colour)
    elif kind == "bolt":
        d.fill([(x - 0.15 * s, y + s, "c"), (x + 0.45 * s, y + s, "c"), (x + 0.1 * s, y + 0.15 * s, "c"),
                (x + 0.45 * s, y + 0.15 * s, "c"), (x - 0.35 * s, y - s, "c"), (x - 0.05 * s, y - 0.15 * s, "c"),
                (x - 0.45 * s, y - 0.15 * s, "c")], colour, smooth_it=False)
    elif kind == "leaf":
        d.fill([(x, y + s, "c"), (x + 0.45 * s, y), (x, y - s, "c"), (x - 0.45 * s, y)], colour)
    elif kind == "shell":
        d.fill([(x, y - 0.6 * s, "c"), (x - 0.75 * s, y + 0.2 * s), (x - 0.4 * s, y + 0.6 * s), (x, y + 0.7 * s),
                (x + 0.4 * s, y + 0.6 * s), (x + 0.75 * s, y + 0.2 * s)], colour)
    elif kind == "planet":
        d.circle(x, y, s * 0.5, colour)
        d.line([(x - s * 0.85, y - s * 0.15), (x, y + s * 0.05), (x + s * 0.85, y + s * 0.25)], light(colour, 0.6),
               0.06)
    elif kind == "note":
        d.circle(x - 0.2 * s, y - 0.55 * s, s * 0.3, colour)
        d.line([(x + 0.08 * s, y - 0.55 * s), (x + 0.08 * s, y + 0.7 * s), (x + 0.5 * s, y + 0.45 * s)], colour, 0.07,
               smooth_it=False)


def scatter(d, kind, spots, s, colour):
    for x, y in spots:
        motif(d, kind, x, y, s, colour)


# ---------------------------------------------------------------------------------- UPPER

TORSO = [(1.55, 4.42), (1.62, 3.6), (1.42, 3.25), (1.32, 1.6), (1.55, 0.7), (1.62, 0.3)]
TORSO_PROFILE = [(1.6, 4.4), (1.45, 3.25), (1.34, 1.6), (1.58, 0.3)]


def sleeves(d, c, kind, cuff=None):
    """Both sleeves; drawn before the body so the shoulders overlap them."""
    if kind == "short":
        right = [(1.5, 4.45), (1.95, 4.2), (2.5, 2.95), (1.9, 2.6), (1.45, 3.3)]
    elif kind == "puff":
        right = [(1.4, 4.5), (2.05, 4.5), (2.5, 3.9), (2.4, 3.15), (1.85, 3.0), (1.42, 3.35)]
    elif kind == "cap":
        right = [(1.5, 4.45), (1.95, 4.25), (2.2, 3.65), (1.75, 3.45), (1.45, 3.6)]
    elif kind == "long":
        right = [(1.5, 4.48), (1.98, 4.25), (2.88, 2.05), (3.5, 0.6, "c"), (2.92, 0.33, "c"), (2.15, 1.98),
                 (1.45, 3.3)]
    elif kind == "bell":
        right = [(1.5, 4.48), (1.98, 4.25), (2.85, 2.1), (3.75, 0.55, "c"), (2.75, 0.25, "c"), (2.1, 1.98),
                 (1.45, 3.3)]
    else:
        return
    for pts in (right, flip_x(right)):
        d.piece(pts, c)
    if kind == "puff":
        for s in (1, -1):
            d.line([(s * 1.75, 4.3), (s * 2.05, 3.8), (s * 1.95, 3.2)], shade(c), 0.06)
    if cuff and kind in ("long", "bell"):
        for s in (1, -1):
            if kind == "long":
                pts = [(s * 3.52, 0.62, "c"), (s * 2.9, 0.32, "c"), (s * 2.78, 0.62, "c"), (s * 3.36, 0.92, "c")]
            else:
                pts = [(s * 3.77, 0.57, "c"), (s * 2.74, 0.26, "c"), (s * 2.66, 0.55, "c"), (s * 3.55, 0.85, "c")]
            d.piece(pts, cuff, smooth_it=False, edge=False)


def neckline_top(neck):
    """The right half of the top edge, from the centre out to the shoulder."""
    if neck == "v":
        return [(0.0, 3.75, "c"), (0.58, 4.62)]
    if neck == "square":
        return [(0.0, 4.0), (0.62, 4.0, "c"), (0.62, 4.55, "c")]
    if neck == "turtle":
        return [(0.0, 5.25), (0.5, 5.2, "c"), (0.55, 4.62)]
    if neck == "boat":
        return [(0.0, 4.55), (0.75, 4.62)]
    return [(0.0, 4.62), (0.55, 4.62)]


def bodice(d, c, neck="round", hem=0.3, sleeve="short", flare=0.0):
    """A top's body from its neckline to `hem`; strapless and halter necks have their own edges."""
    sleeves(d, c, sleeve)
    if neck == "strapless":
        right = [(0.0, 3.62), (0.6, 3.78), (1.45, 3.72), (1.42, 3.25)]
    elif neck == "halter":
        right = [(0.0, 3.55, "c"), (0.28, 4.75, "c"), (0.62, 4.7, "c"), (1.35, 3.6), (1.42, 3.25)]
    else:
        right = neckline_top(neck)[1:] + TORSO[:3] if neck != "v" else [neckline_top(neck)[1]] + TORSO[:3]
    if neck == "square":
        right = [(0.62, 4.0, "c"), (0.62, 4.58, "c")] + TORSO[:3]
    y_mid = max(hem + 0.4, 1.6)
    lower = [(1.32 + 0.02 * flare, y_mid), (1.55 + 0.5 * flare, hem + 0.4), (1.62 + 0.7 * flare, hem)]
    if hem > 1.0:
        lower = [(1.33, hem + 0.2), (1.36, hem)]
    centre_top = neckline_top(neck)[0] if neck not in ("strapless", "halter") else right.pop(0)
    rh = right + lower + [(0.5, hem - 0.05)]
    pts = [centre_top] + rh + [(0.0, hem - 0.05)] + [(-p[0], p[1], *p[2:]) for p in reversed(rh)]
    d.piece(pts, c)
    if neck == "round":
        d.line([(-0.55, 4.6), (0.0, 4.15), (0.55, 4.6)], shade(c, 0.75), 0.12)
    if neck == "turtle":
        for x in (-0.3, 0.0, 0.3):
            d.line([(x, 5.15), (x, 4.7)], shade(c), 0.06)
        d.line([(-0.55, 4.65), (0.55, 4.65)], shade(c, 0.8), 0.06)
    if neck in ("strapless",):
        for s in (1, -1):
            d.line([(s * 1.0, 3.72), (s * 1.05, 4.5)], shade(c, 0.8), 0.12)
    # the fold at the waist
    d.fill([(-1.3, 1.6), (-1.58, hem + 0.05), (-0.9, hem + 0.02), (-1.0, 1.4)], shade(c))


def top(d, look, neck="round", sleeve="short", hem=0.3, flare=0.0, collar=None, buttons=0, stripes=None,
        print_spots=None, bow=None, pocket=None, zip_line=False, number_stripe=None):
    c = look["c"]
    bodice(d, c, neck, hem, sleeve, flare)
    if stripes:
        colour, rows = stripes
        for yt, yb in rows:
            d.fill(band(TORSO_PROFILE, yt, yb), colour, smooth_it=False)
    if number_stripe:
        d.fill([(-1.45, 3.2, "c"), (1.45, 3.2, "c"), (1.38, 2.75, "c"), (-1.38, 2.75, "c")], number_stripe,
               smooth_it=False)
    if print_spots:
        kind, size, colour, spots = print_spots
        scatter(d, kind, spots, size, colour)
    if collar:
        for s in (1, -1):
            d.piece([(0.0, 4.55), (s * 0.85, 4.7), (s * 0.95, 4.15), (s * 0.15, 4.05)], collar)
    if buttons:
        for i in range(buttons):
            d.circle(0.0, 3.6 - i * 0.75, 0.09, look.get("t", light(c)), outline(c), width=0.04)
    if bow:
        _bow(d, 0.0, 4.35, 0.6, bow)
    if pocket:
        d.piece([(0.55, 3.35, "c"), (1.1, 3.35, "c"), (1.08, 2.75), (0.82, 2.65), (0.57, 2.75)], pocket, edge=False)
    if zip_line:
        d.line([(0.0, 4.6), (0.0, hem + 0.05)], shade(c, 0.7), 0.07, smooth_it=False)
    if look.get("trim"):
        d.line([(-1.6, hem + 0.12), (-0.5, hem + 0.07), (0.5, hem + 0.07), (1.6, hem + 0.12)], look["trim"], 0.14)


def _bow(d, x, y, s, c):
    for sign in (1, -1):
        d.piece([(x, y), (x + sign * s, y + 0.45 * s), (x + sign * 1.05 * s, y - 0.4 * s)], c)
    d.circle(x, y, 0.2 * s, shade(c), outline(c), width=0.05)


def dress(d, look, neck="round", sleeve="short", skirt="a", hem=-3.8, width=2.6, sash=None, tiers=0,
          print_spots=None, stripes=None, hem_trim=None, petals=False, collar=None, over=None):
    """A dress: a bodice to the waist and a skirt; it conflicts with `LOWER`."""
    c = look["c"]
    skirt_c = look.get("skirt", c)
    # the skirt under the bodice
    w = width
    if skirt == "gown":
        right = [(1.32, 1.3), (1.55, 0.5), (2.2, -2.2), (2.95 * w / 3.6, -5.2), (w, -7.9), (w * 0.98, hem + 0.15),
                 (w * 0.55, hem - 0.05), (0.0, hem + 0.05)]
    elif skirt == "straight":
        right = [(1.32, 1.3), (1.62, 0.3), (w, hem + 0.2), (w * 0.95, hem), (w * 0.5, hem - 0.05), (0.0, hem)]
    elif skirt == "bubble":
        right = [(1.32, 1.3), (1.5, 0.8), (w, -1.4), (w * 0.98, hem + 0.35), (w * 0.6, hem), (0.0, hem + 0.05)]
    else:
        right = [(1.35, 1.35), (1.45, 0.8), (w * 0.92, hem + 0.35), (w, hem + 0.1, "c"), (w * 0.5, hem - 0.08),
                 (0.0, hem)]
    if petals:
        n = 7
        pts = [(1.32, 1.3), (1.5, 0.6)]
        for i in range(n + 1):
            t = i / n
            x = _lerp(w, -w, t)
            pts.append((x, hem - (0.35 if i % 2 == 0 else -0.25), "c" if i % 2 else None))
        pts = [p if p[-1] else p[:2] for p in pts] + [(-1.5, 0.6), (-1.32, 1.3)]
        d.piece(pts, skirt_c)
    else:
        d.piece([(0.0, 1.35)] + right[:-1] + [right[-1]] + mirror(right[:-1]), skirt_c)
    skirt_profile = [(p[0], p[1]) for p in right if p[0] > 0.01]
    if tiers:
        tier_lines(d, skirt_profile, 0.8, hem, tiers, look.get("t", shade(skirt_c, 0.78)))
    else:
        for s in (0.35, 0.7):
            x_top = 1.3 * s
            x_bot = _profile_x(skirt_profile, hem + 0.3) * s
            d.line([(x_top, 0.6), (x_bot, hem + 0.3)], shade(skirt_c), 0.06, smooth_it=False)
            d.line([(-x_top, 0.6), (-x_bot, hem + 0.3)], shade(skirt_c), 0.06, smooth_it=False)
    if stripes:
        colour, rows = stripes
        for yt, yb in rows:
            d.fill(band(skirt_profile, yt, yb, 0.1), colour, smooth_it=False)
    if hem_trim:
        x = _profile_x(skirt_profile, hem + 0.35) - 0.05
        pts = []
        n = 9
        for i in range(n + 1):
            t = i / n
            pts.append((_lerp(-x, x, t), hem + (0.38 if i % 2 else 0.18)))
        d.line(pts, hem_trim, 0.14)
    if over:  # a sheer overskirt in front
        x = _profile_x(skirt_profile, hem + 0.6)
        d.fill([(-1.3, 0.9), (1.3, 0.9), (x * 0.95, hem + 0.6), (0.0, hem + 0.45), (-x * 0.95, hem + 0.6)], over)
    # the bodice on top
    bodice(d, c, neck, 0.8, sleeve)
    if collar:
        for s in (1, -1):
            d.piece([(0.0, 4.55), (s * 0.85, 4.7), (s * 0.95, 4.15), (s * 0.15, 4.05)], collar)
    if sash:
        d.piece([(-1.42, 1.25), (1.42, 1.25), (1.5, 0.75), (-1.5, 0.75)], sash, smooth_it=False, edge=False)
        _bow(d, 0.95, 1.0, 0.45, sash)
    if print_spots:
        kind, size, colour, spots = print_spots
        scatter(d, kind, spots, size, colour)


# ---------------------------------------------------------------------------------- JACKET

def jacket(d, look, style="blazer", hem=0.1, sleeve="long"):
    c = look["c"]
    t = look.get("t", shade(c))
    right_sleeve = [(1.55, 4.5), (2.0, 4.25), (2.95, 2.0), (3.6, 0.55, "c"), (2.85, 0.3, "c"), (2.1, 1.95),
                    (1.42, 3.3)]
    if style == "puffer":
        right_sleeve = [(1.55, 4.6), (2.15, 4.35), (3.1, 2.0), (3.75, 0.55, "c"), (2.75, 0.2, "c"), (2.0, 1.9),
                        (1.4, 3.3)]
    if sleeve == "short":
        right_sleeve = [(1.5, 4.5), (2.0, 4.25), (2.55, 2.9), (1.85, 2.55), (1.45, 3.3)]
    for pts in (right_sleeve, flip_x(right_sleeve)):
        d.piece(pts, c)
    if style == "puffer":
        for s in (1, -1):
            for y in (3.3, 2.2, 1.2):
                x0 = s * (1.85 + (4.3 - y) * 0.28)
                d.line([(x0 - s * 0.35, y + 0.2), (x0 + s * 0.35, y - 0.05)], shade(c), 0.07)
    cuff = look.get("cuff")
    if cuff and sleeve == "long":
        for s in (1, -1):
            x0, x1 = (3.6, 2.85) if style != "puffer" else (3.75, 2.75)
            d.piece([(s * x0, 0.55, "c"), (s * x1, 0.3, "c"), (s * (x1 - 0.1), 0.7, "c"), (s * (x0 - 0.15), 0.95, "c")],
                    cuff, smooth_it=False, edge=False)
    bottom = hem
    if style == "bolero":
        bottom = 2.4
    opening = 0.5 if style != "biker" else 0.25
    for s in (1, -1):
        if style == "coat":
            half = [(0.45, 4.7), (1.65, 4.5), (1.75, 3.6), (1.5, 3.2), (1.5, 1.6), (1.95, -0.6), (2.2, hem, "c"),
                    (0.55, hem - 0.05, "c"), (0.5, 2.6), (0.3, 4.1)]
        elif style == "puffer":
            half = [(0.4, 4.85), (1.75, 4.6), (1.9, 3.6), (1.7, 3.2), (1.75, 1.6), (1.95, 0.1, "c"), (0.3, 0.0, "c"),
                    (0.3, 2.6), (0.25, 4.3)]
        elif style == "cardigan":
            half = [(0.4, 4.65), (1.62, 4.45), (1.72, 3.6), (1.48, 3.2), (1.42, 1.6), (1.7, hem, "c"),
                    (0.45, hem - 0.05, "c"), (0.42, 2.6), (0.25, 4.0)]
        else:
            half = [(0.45, 4.7), (1.65, 4.5), (1.75, 3.6), (1.5, 3.2), (1.45, 1.6), (1.8, bottom),
                    (opening + 0.05, bottom - 0.05), (opening, 2.6), (0.3, 4.1)]
        pts = [(s * p[0], p[1], *p[2:]) for p in half]
        d.piece(pts if s > 0 else list(reversed(pts)), c)
        if style in ("blazer", "coat", "bolero"):
            d.piece([(s * 0.45, 4.7), (s * 0.85, 4.75), (s * 0.95, 3.9), (s * 0.5, 3.0)], t)
        if style == "biker":
            d.piece([(s * 0.45, 4.7), (s * 1.05, 4.8), (s * 1.15, 4.0), (s * 0.55, 3.3)], t)
        if style == "puffer":
            for y in (3.4, 2.3, 1.2):
                d.line([(s * 0.3, y), (s * 1.0, y - 0.08), (s * 1.8, y)], shade(c), 0.07)
            d.piece([(s * 0.25, 4.3), (s * 0.4, 5.15), (s * 1.1, 5.0), (s * 1.05, 4.5)], t)
        if style == "cardigan":
            for i in range(3):
                d.circle(s * 0.62, 3.6 - i * 0.9, 0.1, look.get("button", light(c)), outline(c), width=0.04)
            d.line([(s * 0.42, 4.4), (s * 0.46, hem + 0.1)], shade(c), 0.06)
        if style in ("blazer", "coat"):
            for i in range(2 if style == "blazer" else 3):
                d.circle(s * 0.75, 2.3 - i * 1.0, 0.09, look.get("button", "#FFE08A"), outline(c), width=0.04)
            d.line([(s * 0.95, 1.2), (s * 1.35, 1.2)], shade(c, 0.75), 0.07, smooth_it=False)
        if style == "biker":
            d.line([(s * 0.28, 3.8), (s * 0.35, bottom + 0.1)], "#D9D9D9", 0.07, smooth_it=False)
            d.circle(s * 1.0, 2.6, 0.08, "#D9D9D9")
            d.circle(s * 1.0, 1.6, 0.08, "#D9D9D9")
    if style == "track":
        for s in (1, -1):
            d.line([(s * 1.95, 4.35), (s * 2.95, 1.95), (s * 3.35, 0.9)], look.get("stripe", WHITE), 0.14)
            d.line([(s * 0.55, 4.5), (s * 0.58, bottom + 0.2)], look.get("stripe", WHITE), 0.07, smooth_it=False)
    if look.get("print_spots"):
        kind, size, colour, spots = look["print_spots"]
        scatter(d, kind, spots, size, colour)


def cape(d, look, hem=-3.5):
    """A short royal cape over the shoulders, clasped at the neck."""
    c = look["c"]
    right = [(0.0, 4.9), (0.7, 4.85), (1.8, 4.5), (2.6, 3.0), (3.1, 0.8), (3.3, hem + 0.8), (2.4, hem + 0.4),
             (1.85, 1.0), (1.4, 3.2), (0.6, 4.3)]
    for s in (1, -1):
        pts = [(s * p[0], p[1]) for p in right]
        d.piece(pts if s > 0 else list(reversed(pts)), c)
        d.line([(s * 2.0, 3.8), (s * 2.7, 1.0), (s * 2.95, hem + 1.0)], shade(c), 0.06)
    if look.get("t"):
        d.piece([(-0.85, 4.95), (0.85, 4.95), (0.9, 4.55), (-0.9, 4.55)], look["t"], edge=False)
    d.circle(0.0, 4.6, 0.22, look.get("clasp", "#FFE08A"), outline("#FFE08A"), width=0.05)


# ---------------------------------------------------------------------------------- LOWER

WAIST = [(1.38, 1.4), (1.45, 0.95)]


def waistband(d, c, colour=None):
    d.piece([(-1.38, 1.4, "c"), (1.38, 1.4, "c"), (1.46, 0.95, "c"), (-1.46, 0.95, "c")], colour or shade(c, 0.9),
            smooth_it=False)


def skirt(d, look, style="a", hem=-2.9, width=2.5, pleats=0, tiers=0, stripes=None, print_spots=None, trim=None,
          plaid=None, slit=False):
    c = look["c"]
    w = width
    if style == "pencil":
        right = [(1.45, 0.95), (1.72, -0.5), (1.62, hem + 0.1), (1.5, hem, "c"), (0.5, hem - 0.02)]
    elif style == "tutu":
        right = [(1.45, 0.95)]
        n = 6
        for i in range(n + 1):
            t = i / n
            x = _lerp(w, 0.0, t)
            right.append((x, hem + (0.0 if i % 2 == 0 else 0.35), "c"))
        right = right[:-1]
    elif style == "sarong":
        right = [(1.45, 0.95), (1.95, -1.2), (2.05, hem + 0.3), (1.2, hem - 0.35, "c"), (-0.2, hem + 0.6)]
        d.piece([(0.0, 1.35), (1.38, 1.4)] + right + [(-1.7, -0.6), (-1.45, 0.95), (-1.38, 1.4)], c)
        d.fill([(0.6, 0.9), (1.6, -1.0), (1.7, hem + 0.5), (1.0, hem)], shade(c))
        waistband(d, c, look.get("t"))
        _bow(d, -1.1, 0.95, 0.45, look.get("t", shade(c, 0.8)))
        if print_spots:
            kind, size, colour, spots = print_spots
            scatter(d, kind, spots, size, colour)
        return
    else:  # a-line and pleated
        right = [(1.45, 0.95), (w * 0.9, hem + 0.45), (w, hem + 0.1, "c"), (w * 0.55, hem - 0.06)]
    pts = [(0.0, 1.35), (1.38, 1.4)] + right + [(0.0, hem - 0.02)] + mirror(right) + [(-1.38, 1.4)]
    d.piece(pts, c)
    profile = [(p[0], p[1]) for p in right if p[0] > 0.4]
    if style == "tutu":
        for y_off in (0.9, 1.9):
            y = hem + y_off
            x = _profile_x(profile, y) - 0.1
            d.line([(-x, y), (-x / 2, y - 0.15), (0.0, y), (x / 2, y - 0.15), (x, y)], light(c, 0.5), 0.09)
    if plaid:
        colour, colour2 = plaid
        for y in (0.2, -0.9, -2.0):
            if y > hem + 0.3:
                d.fill(band(profile + [(w, hem)], y, y - 0.28, 0.1), colour, smooth_it=False)
        for x in (-1.4, -0.5, 0.5, 1.4):
            d.line([(x * 0.8, 0.85), (x * (1.0 + 0.25 * (w - 1.5)), hem + 0.25)], colour2, 0.09, smooth_it=False)
    if stripes:
        colour, rows = stripes
        for yt, yb in rows:
            d.fill(band(profile + [(w, hem)], yt, yb, 0.12), colour, smooth_it=False)
    if pleats:
        for i in range(1, pleats):
            t = i / pleats
            xt = _lerp(-1.4, 1.4, t)
            xb = _lerp(-w * 0.92, w * 0.92, t)
            d.line([(xt, 0.85), (xb, hem + 0.15)], shade(c, 0.78), 0.06, smooth_it=False)
    if tiers:
        tier_lines(d, profile, 0.9, hem, tiers, look.get("t", shade(c, 0.78)))
    if style == "pencil" and slit:
        d.line([(0.9, hem + 0.05), (0.85, hem + 1.0)], shade(c, 0.7), 0.07, smooth_it=False)
    if print_spots:
        kind, size, colour, spots = print_spots
        scatter(d, kind, spots, size, colour)
    if trim:
        x = _profile_x(profile, hem + 0.22) - 0.05
        d.line([(-x, hem + 0.22), (0.0, hem + 0.15), (x, hem + 0.22)], trim, 0.14)
    waistband(d, c, look.get("t"))


LEG_OUT = [(1.62, 0.9), (1.68, 0.2), (1.45, -4.5), (1.35, -8.9)]
LEG_IN = [(0.0, -0.9), (0.15, -4.5), (0.4, -8.9)]


def trousers(d, look, style="straight", hem=-8.9, stripes_side=None, cuff=None, knee_patch=None, print_spots=None):
    """Trousers and shorts: two legs from the waistband down to `hem`."""
    c = look["c"]
    flare = {"flare": 0.45, "wide": 0.35, "leggings": -0.2, "jogger": -0.05}.get(style, 0.0)
    out_hem = 1.35 + flare if hem < -6 else _lerp(1.68, 1.45, min(1.0, (0.2 - hem) / 4.7)) + 0.12
    in_hem = 0.4 - flare * 0.7 if hem < -6 else 0.12
    if style == "leggings":  # close to the leg, but never narrower than a boot's shaft
        out = [(1.5, 0.9), (1.5, 0.2), (1.36, -4.5), (1.34, -6.6), (1.3, hem + 0.1)]
        inn = [(0.05, -0.9), (0.25, -4.5), (0.24, -6.6), (0.32, hem)]
    elif style == "shorts":
        out = [(1.55, 0.9), (1.72, 0.2), (out_hem + 0.12, hem, "c")]
        inn = [(0.0, -0.9), (0.1, hem, "c")]
    else:
        out = [(1.62, 0.9), (1.68, 0.2), (1.48 + flare * 0.2, -4.5), (out_hem, hem + 0.05, "c")]
        inn = [(0.0, -0.9), (0.18 - flare * 0.1, -4.5), (in_hem, hem, "c")]
    if style == "jogger":
        out[-1] = (1.25, hem + 0.05, "c")
        inn[-1] = (0.45, hem, "c")
    for s in (1, -1):
        pts = [(0.0, 1.35), (s * 1.42, 1.35)] + [(s * p[0], p[1], *p[2:]) for p in out] + \
              [(s * p[0], p[1], *p[2:]) for p in reversed(inn)]
        d.piece(pts if s > 0 else list(reversed(pts)), c)
        d.line([(s * 0.95, -0.2), (s * 0.9, hem + 1.2)], shade(c), 0.06)
        if stripes_side:
            d.line([(s * (p[0] - 0.14), p[1]) for p in out if p[1] < 1.0] + [(s * (out[-1][0] - 0.16), hem + 0.25)],
                   stripes_side, 0.14)
        if cuff:
            d.piece([(s * (out[-1][0] + 0.02), hem + 0.45, "c"), (s * (out[-1][0] + 0.04), hem - 0.02, "c"),
                     (s * (inn[-1][0] - 0.02), hem - 0.05, "c"), (s * (inn[-1][0] - 0.02), hem + 0.4, "c")], cuff,
                    smooth_it=False, edge=False)
        if knee_patch:
            d.piece(ellipse_pts(s * 0.85, -4.2, 0.38, 0.3, 10), knee_patch, edge=False)
    if print_spots:
        kind, size, colour, spots = print_spots
        scatter(d, kind, spots, size, colour)
    waistband(d, c, look.get("t"))


# ---------------------------------------------------------------------------------- SOCK

SOCK_OUT = [(1.36, -0.9), (1.3, -4.9), (1.18, -8.9), (1.5, -9.55), (1.45, -10.05)]
SOCK_IN = [(0.22, -0.9), (0.33, -4.9), (0.45, -8.9), (0.4, -9.45), (0.4, -10.05)]


def socks(d, look, top=-4.9, stripes=None, print_spots=None, ruffle=None, warmers=False, lace=None, bow=None):
    c = look["c"]
    out_top = _profile_x(SOCK_OUT[:3], top) if top > -8.9 else 1.33
    in_top = _profile_x(SOCK_IN[:3], top) if top > -8.9 else 0.28
    for s in (1, -1):
        if warmers:
            pts = [(1.42, -5.2), (1.45, -6.5), (1.36, -8.85, "c"), (0.3, -8.9, "c"), (0.26, -6.5), (0.28, -5.2)]
            pts = [(s * p[0], p[1], *p[2:]) for p in pts]
            d.piece(pts if s > 0 else list(reversed(pts)), c)
            for y in (-5.6, -6.3, -7.0, -7.7, -8.4):
                d.line([(s * 0.3, y), (s * 0.85, y - 0.12), (s * 1.45, y)], shade(c), 0.07)
            continue
        pts = [(out_top, top)] + [p for p in SOCK_OUT if p[1] < top - 0.1] + \
              [p for p in reversed(SOCK_IN) if p[1] < top - 0.1] + [(in_top, top)]
        pts = [(s * p[0], p[1]) for p in pts]
        d.piece(pts if s > 0 else list(reversed(pts)), c, corners=(0, len(pts) - 1))
        cuff_c = look.get("t", shade(c, 0.88))
        d.piece([(s * (out_top + 0.03), top + 0.02, "c"), (s * (out_top - 0.02), top - 0.35, "c"),
                 (s * (in_top + 0.02), top - 0.35, "c"), (s * (in_top - 0.03), top + 0.02, "c")], cuff_c,
                smooth_it=False, edge=False)
        if stripes:
            colour, rows = stripes
            for yt, yb in rows:
                if yb > -8.8 and yt < top - 0.35:
                    band_pts = band(SOCK_OUT[:3], yt, yb, 0.05, SOCK_IN[:3])
                    d.fill([(s * p[0], p[1], *p[2:]) for p in band_pts], colour, smooth_it=False)
        if print_spots:
            kind, size, colour, spots = print_spots
            scatter(d, kind, [(s * x, y) for x, y in spots], size, colour)
        if ruffle:
            pts = []
            for i in range(7):
                x = _lerp(in_top - 0.1, out_top + 0.1, i / 6)
                pts.append((s * x, top + (0.2 if i % 2 else 0.02)))
            d.line(pts, ruffle, 0.14)
        if lace:
            d.line([(s * (in_top + 0.1), top - 0.6), (s * 0.8, top - 1.6), (s * (out_top - 0.15), top - 2.6)], lace,
                   0.07)
        if bow:
            _bow(d, s * (out_top - 0.1), top - 0.2, 0.32, bow)


# ---------------------------------------------------------------------------------- SHOE

def shoes(d, look, style="sneaker", top=None):
    c = look["c"]
    sole = look.get("sole", WHITE)
    for s in (1, -1):
        def side(pts):
            pts = [(s * p[0], p[1], *p[2:]) for p in pts]
            return pts if s > 0 else list(reversed(pts))

        if style in ("boot", "hightop", "rain", "moon", "ankle", "skate"):
            y_top = top if top is not None else {"boot": -5.3, "hightop": -8.3, "rain": -6.0, "moon": -7.6,
                                                  "ankle": -8.0, "skate": -8.1}[style]
            wide = 0.2 if style == "moon" else (0.08 if style == "rain" else 0.0)
            out_top = _profile_x(SOCK_OUT[:3], y_top) + 0.08 + wide
            in_top = _profile_x(SOCK_IN[:3], y_top) - 0.06 - wide
            pts = [(in_top, y_top, "c"), (out_top, y_top, "c"), (1.28 + wide, -8.9), (1.62 + wide * 0.6, -9.5),
                   (1.66 + wide * 0.5, -10.1, "c"), (0.28 - wide * 0.3, -10.1, "c"), (0.35 - wide * 0.5, -9.2)]
            d.piece(side(pts), c)
            if style == "moon":
                for y in (y_top - 0.5, -8.8, -9.5):
                    d.line(side([(in_top + 0.05, y), (out_top - 0.05, y - 0.08)]), shade(c), 0.07)
            if style in ("boot", "rain"):
                d.piece(side([(in_top - 0.02, y_top + 0.02, "c"), (out_top + 0.02, y_top + 0.02, "c"),
                              (out_top - 0.01, y_top - 0.4, "c"), (in_top + 0.01, y_top - 0.4, "c")]),
                        look.get("t", shade(c, 0.85)), smooth_it=False, edge=False)
            if style == "hightop":
                for y in (-8.55, -8.85):
                    d.line(side([(0.45, y), (1.2, y)]), look.get("t", WHITE), 0.06, smooth_it=False)
                d.circle(s * 1.05, -9.35, 0.16, look.get("t", WHITE))
            if style == "skate":
                d.line(side([(0.6, -8.5), (1.1, -8.4)]), look.get("t", WHITE), 0.07, smooth_it=False)
            d.piece(side([(0.26, -9.92, "c"), (1.68 + wide * 0.5, -9.92, "c"), (1.68 + wide * 0.5, -10.16, "c"),
                          (0.26, -10.16, "c")]), sole, smooth_it=False)
            continue
        if style == "heel":
            pts = [(1.2, -9.1), (1.62, -9.5), (1.68, -10.0, "c"), (1.25, -10.05), (0.7, -9.8), (0.52, -10.12, "c"),
                   (0.32, -10.12, "c"), (0.33, -9.3)]
            d.piece(side(pts), c)
            d.line(side([(0.45, -9.25), (1.15, -9.2)]), shade(c, 0.7), 0.07)
            if look.get("gem"):
                d.circle(s * 1.1, -9.45, 0.13, look["gem"], outline(look["gem"]), width=0.04)
            continue
        if style == "sandal":
            d.piece(side([(0.28, -9.9, "c"), (1.68, -9.9, "c"), (1.68, -10.14, "c"), (0.28, -10.14, "c")]), sole,
                    smooth_it=False)
            d.piece(side([(0.34, -9.35, "c"), (1.45, -9.35, "c"), (1.5, -9.65, "c"), (0.32, -9.65, "c")]), c,
                    smooth_it=False)
            d.piece(side([(0.4, -9.05, "c"), (1.2, -9.05, "c"), (1.2, -9.22, "c"), (0.4, -9.22, "c")]), c,
                    smooth_it=False)
            if look.get("gem"):
                d.circle(s * 0.9, -9.5, 0.14, look["gem"], outline(look["gem"]), width=0.04)
            continue
        # sneakers, flats, mary janes, loafers
        pts = [(1.25, -9.05), (1.62, -9.55), (1.62, -10.1), (0.3, -10.1), (0.33, -9.05)]
        if style in ("flat", "maryjane", "loafer"):
            pts = [(1.1, -9.25), (1.6, -9.55), (1.64, -10.08, "c"), (0.3, -10.08, "c"), (0.35, -9.25)]
        d.piece(side(pts), c)
        if style == "sneaker":
            d.piece(side([(0.28, -9.92, "c"), (1.64, -9.92, "c"), (1.64, -10.15, "c"), (0.28, -10.15, "c")]), sole,
                    smooth_it=False)
            d.line(side([(0.45, -9.3), (1.2, -9.3)]), look.get("t", WHITE), 0.07)
            if look.get("mark"):
                d.line(side([(0.6, -9.7), (1.0, -9.55), (1.4, -9.75)]), look["mark"], 0.1)
        elif style == "maryjane":
            d.line(side([(0.4, -9.35), (1.25, -9.3)]), shade(c, 0.7), 0.1)
            d.circle(s * 1.2, -9.32, 0.08, look.get("t", "#FFE08A"))
        elif style == "loafer":
            d.piece(side([(0.55, -9.3, "c"), (1.05, -9.3, "c"), (1.0, -9.55, "c"), (0.6, -9.55, "c")]),
                    look.get("t", shade(c)), smooth_it=False, edge=False)
        elif style == "flat":
            if look.get("ribbon"):
                d.line(side([(0.5, -9.25), (0.8, -8.6), (0.6, -7.8)]), look["ribbon"], 0.09)
                d.line(side([(1.1, -9.25), (0.85, -8.5), (1.15, -7.9)]), look["ribbon"], 0.09)
            _bow(d, s * 0.95, -9.35, 0.25, look.get("t", shade(c, 0.8)))


# ---------------------------------------------------------------------------------- HEAD

def tiara(d, look, tall=1.0, crown=False):
    c = look.get("c", "#FFE08A")
    gem = look.get("gem", "#F48FB1")
    if crown:
        pts = [(-1.6, 11.05, "c"), (-1.75, 12.3, "c"), (-1.0, 11.65, "c"), (-0.5, 12.55, "c"), (0.0, 11.7, "c"),
               (0.5, 12.55, "c"), (1.0, 11.65, "c"), (1.75, 12.3, "c"), (1.6, 11.05, "c")]
        d.piece(pts, c, smooth_it=False)
        d.piece([(-1.65, 11.3, "c"), (1.65, 11.3, "c"), (1.6, 10.95, "c"), (-1.6, 10.95, "c")], shade(c),
                smooth_it=False)
        for x in (-1.0, 0.0, 1.0):
            d.circle(x, 11.13, 0.13, gem, outline(gem), width=0.04)
        for x, y in ((-1.75, 12.3), (-0.5, 12.55), (0.5, 12.55), (1.75, 12.3)):
            d.circle(x, y, 0.12, WHITE, outline(c), width=0.04)
        return
    h = tall
    pts = [(-1.5, 10.9), (-1.1, 11.2 + 0.35 * h), (-0.55, 11.3 + 0.0 * h), (0.0, 11.35 + 0.75 * h, "c"),
           (0.55, 11.3), (1.1, 11.2 + 0.35 * h), (1.5, 10.9), (0.0, 10.75)]
    d.piece(pts, c)
    d.circle(0.0, 11.45 + 0.2 * h, 0.17, gem, outline(gem), width=0.05)
    for x in (-0.95, 0.95):
        d.circle(x, 11.15 + 0.12 * h, 0.1, look.get("gem2", "#A0D8F1"), outline("#A0D8F1"), width=0.04)


def sunhat(d, look, brim=3.6):
    c = look["c"]
    d.piece([(-brim, 10.45), (-2.2, 10.85), (0.0, 10.95), (2.2, 10.85), (brim, 10.45), (2.6, 10.05),
             (0.0, 9.95), (-2.6, 10.05)], c)
    d.piece([(-1.9, 10.7), (-1.75, 11.9), (-0.9, 12.5), (0.0, 12.6), (0.9, 12.5), (1.75, 11.9), (1.9, 10.7)], c)
    d.piece([(-1.9, 11.15, "c"), (1.9, 11.15, "c"), (1.9, 10.7, "c"), (-1.9, 10.7, "c")], look.get("t", "#F48FB1"),
            edge=False, smooth_it=False)
    if look.get("flower"):
        motif(d, "flower", 1.45, 11.1, 0.55, look["flower"])


def cap(d, look, visor_side=1):
    c = look["c"]
    d.piece(ellipse_pts(0.0, 10.5, 2.35, 1.5, 16, 0)[:9] + [(-2.35, 10.5), (2.35, 10.5)], c)
    d.piece([(-2.45 * visor_side, 10.55), (2.45 * visor_side, 10.55), (3.2 * visor_side, 10.35),
             (2.5 * visor_side, 10.1), (-2.45 * visor_side, 10.2)], look.get("t", shade(c)))
    d.circle(0.0, 12.05, 0.18, look.get("t", shade(c)), outline(c), width=0.06)
    if look.get("stripe"):
        d.line([(0.0, 12.0), (0.0, 10.6)], look["stripe"], 0.1, smooth_it=False)
        d.line([(-1.2, 11.75), (-1.65, 10.6)], look["stripe"], 0.08, smooth_it=False)
        d.line([(1.2, 11.75), (1.65, 10.6)], look["stripe"], 0.08, smooth_it=False)


def beanie(d, look, pompom=True):
    c = look["c"]
    d.piece([(-2.6, 10.2), (-2.55, 11.2), (-1.7, 12.2), (0.0, 12.6), (1.7, 12.2), (2.55, 11.2), (2.6, 10.2),
             (0.0, 10.05)], c)
    d.piece([(-2.7, 10.75, "c"), (2.7, 10.75, "c"), (2.72, 9.95, "c"), (-2.72, 9.95, "c")],
            look.get("t", shade(c, 0.9)), smooth_it=False)
    for x in (-2.0, -1.2, -0.4, 0.4, 1.2, 2.0):
        d.line([(x, 10.7), (x, 10.05)], shade(look.get("t", c), 0.8), 0.06, smooth_it=False)
    if look.get("print_spots"):
        kind, size, colour, spots = look["print_spots"]
        scatter(d, kind, spots, size, colour)
    if pompom:
        d.circle(0.0, 12.75, 0.55, look.get("pom", WHITE), outline(look.get("pom", WHITE)), edge=True)


def earmuffs(d, look):
    c = look["c"]
    d.line([(-2.9, 8.9), (-2.6, 10.9), (-1.4, 11.75), (0.0, 11.95), (1.4, 11.75), (2.6, 10.9), (2.9, 8.9)],
           look.get("t", "#F7A8C4"), 0.22)
    for s in (1, -1):
        d.circle(s * 3.0, 8.8, 0.78, c, outline(c), edge=True)
        d.circle(s * 3.0, 8.8, 0.42, light(c, 0.5))


def headband(d, look, ears=None, bow=None, knot=False, flowers=None, antenna=None, sweat=False):
    c = look["c"]
    if sweat:
        d.piece([(-2.65, 10.05), (-1.4, 10.35), (0.0, 10.42), (1.4, 10.35), (2.65, 10.05), (2.7, 9.45),
                 (1.4, 9.75), (0.0, 9.82), (-1.4, 9.75), (-2.7, 9.45)], c)
        d.line([(-2.65, 9.75), (0.0, 10.12), (2.65, 9.75)], look.get("t", WHITE), 0.12)
        return
    d.piece([(-2.75, 9.6), (-2.4, 10.85), (-1.2, 11.55), (0.0, 11.72), (1.2, 11.55), (2.4, 10.85), (2.75, 9.6),
             (2.45, 9.6), (2.15, 10.7), (1.1, 11.3), (0.0, 11.42), (-1.1, 11.3), (-2.15, 10.7), (-2.45, 9.6)], c)
    if ears == "cat":
        for s in (1, -1):
            d.piece([(s * 0.9, 11.45, "c"), (s * 1.55, 12.75, "c"), (s * 2.05, 11.0, "c")], c, smooth_it=False)
            d.fill([(s * 1.15, 11.45), (s * 1.55, 12.3), (s * 1.8, 11.2)], look.get("t", "#F7A8C4"), smooth_it=False)
    if bow:
        _bow(d, 1.4, 11.4, 0.75, bow)
    if knot:
        d.piece([(-0.6, 11.5), (0.0, 12.45), (0.6, 11.5), (0.0, 11.2)], c)
        d.piece([(-0.25, 11.75), (0.0, 12.05), (0.25, 11.75), (0.0, 11.55)], shade(c))
    if flowers:
        colours = flowers
        for i, (x, y) in enumerate([(-2.3, 10.65), (-1.5, 11.3), (-0.55, 11.65), (0.55, 11.65), (1.5, 11.3),
                                    (2.3, 10.65)]):
            if i % 2 == 0:
                motif(d, "leaf", x * 0.92, y + 0.35, 0.35, "#8FC4B0")
            motif(d, "flower", x, y, 0.62, colours[i % len(colours)])
    if antenna:
        for s in (1, -1):
            d.line([(s * 1.0, 11.5), (s * 1.35, 12.3), (s * 1.55, 12.75)], look.get("t", INK), 0.09)
            d.piece(star_pts(s * 1.6, 12.9, 0.42, 0.45), antenna, smooth_it=False)


def beret(d, look):
    c = look["c"]
    d.piece([(-2.7, 10.6), (-2.8, 11.45), (-1.6, 12.15), (0.5, 12.25), (2.4, 11.7), (2.75, 10.9), (2.2, 10.45),
             (0.0, 10.3)], c)
    d.piece([(-2.4, 10.7, "c"), (2.3, 10.7, "c"), (2.3, 10.35, "c"), (-2.4, 10.35, "c")], shade(c), smooth_it=False,
            edge=False)
    d.line([(0.4, 12.2), (0.55, 12.55)], outline(c), 0.12)


def star_clips(d, look):
    for (x, y, r, col) in ((-2.2, 10.5, 0.55, look["c"]), (-1.4, 11.3, 0.4, look.get("a", "#FFE08A")),
                           (2.0, 10.9, 0.5, look.get("a", "#FFE08A"))):
        d.piece(star_pts(x, y, r, 0.45), col, smooth_it=False)


def shades_on_head(d, look, star=False):
    c = look["c"]
    for s in (1, -1):
        if star:
            d.piece(star_pts(s * 1.05, 10.55, 0.85, 0.5), c, smooth_it=False)
            d.fill(star_pts(s * 1.05, 10.55, 0.45, 0.5), light(c, 0.5), smooth_it=False)
        else:
            d.piece(ellipse_pts(s * 1.05, 10.5, 0.85, 0.55, 14), c)
            d.fill(ellipse_pts(s * 0.8, 10.7, 0.3, 0.15, 8), light(c, 0.6))
    d.line([(-0.3, 10.7), (0.0, 10.85), (0.3, 10.7)], look.get("t", INK), 0.1)


def bandana(d, look):
    c = look["c"]
    d.piece([(-2.75, 9.7), (-2.4, 11.0), (-1.2, 11.75), (0.0, 11.9), (1.2, 11.75), (2.4, 11.0), (2.75, 9.7),
             (2.3, 9.95), (1.1, 10.85), (0.0, 11.0), (-1.1, 10.85), (-2.3, 9.95)], c)
    d.piece([(2.55, 10.0), (3.3, 10.1), (3.2, 9.4), (2.6, 9.6)], c)
    d.piece([(2.6, 9.75), (3.1, 9.0), (2.8, 8.7), (2.45, 9.5)], shade(c))
    scatter(d, "dot", [(-1.5, 11.0), (-0.4, 11.45), (0.7, 11.4), (1.8, 10.9)], 0.24, look.get("t", WHITE))


def visor(d, look):
    c = look["c"]
    d.piece([(-2.7, 10.0), (-2.5, 10.7), (0.0, 10.95), (2.5, 10.7), (2.7, 10.0), (0.0, 10.3)], look.get("t", WHITE))
    d.piece([(-2.3, 10.25), (2.3, 10.25), (3.0, 9.85), (2.2, 9.55), (-2.2, 9.55), (-3.0, 9.85)], c)


def flower_crown(d, look):
    headband(d, {"c": look.get("band", "#8FC4B0")}, flowers=look["flowers"])


def hair_bow(d, look):
    c = look["c"]
    _bow(d, 1.6, 11.1, 1.0, c)
    d.line([(1.6, 11.0), (1.4, 10.1)], shade(c), 0.1)
    d.line([(1.6, 11.0), (2.1, 10.2)], shade(c), 0.1)


def headphones(d, look):
    c = look["c"]
    d.line([(-2.9, 8.9), (-2.7, 10.9), (-1.4, 11.8), (0.0, 12.0), (1.4, 11.8), (2.7, 10.9), (2.9, 8.9)], outline(c),
           0.3)
    d.line([(-2.9, 8.9), (-2.7, 10.9), (-1.4, 11.8), (0.0, 12.0), (1.4, 11.8), (2.7, 10.9), (2.9, 8.9)], c, 0.18)
    for s in (1, -1):
        d.piece([(s * 2.55, 9.6, "c"), (s * 3.35, 9.6, "c"), (s * 3.35, 8.0, "c"), (s * 2.55, 8.0, "c")], c)
        d.fill([(s * 2.75, 9.3, "c"), (s * 3.15, 9.3, "c"), (s * 3.15, 8.3, "c"), (s * 2.75, 8.3, "c")],
               look.get("t", "#F48FB1"), smooth_it=False)


# ---------------------------------------------------------------------------------- HAIR

# The cap runs from the right temple over the crown to the left temple; the fringe line comes
# back from the left temple to the right one.
CAP = [(3.05, 8.45), (2.72, 9.84), (1.79, 10.92), (0.48, 11.46), (-0.48, 11.46), (-1.79, 10.92), (-2.72, 9.84),
       (-3.05, 8.45)]


def _cap_inner(fringe):
    if fringe == "side":
        return [(-2.55, 7.6), (-2.35, 9.15), (-1.3, 9.85), (0.2, 9.5), (1.6, 9.85), (2.35, 9.15), (2.55, 7.6)]
    if fringe == "straight":
        return [(-2.6, 7.5), (-2.45, 9.2), (-1.6, 9.4), (0.0, 9.38), (1.6, 9.4), (2.45, 9.2), (2.6, 7.5)]
    if fringe == "part":
        return [(-2.6, 7.4), (-2.4, 9.1), (-1.2, 9.95), (-0.1, 10.5, "c"), (1.2, 9.95), (2.4, 9.1), (2.6, 7.4)]
    if fringe == "swoop":
        return [(-2.55, 7.5), (-2.35, 9.05), (-1.6, 9.45), (0.4, 9.85), (1.8, 10.15), (2.4, 9.4), (2.55, 7.5)]
    return [(-2.55, 7.6), (-2.35, 9.15), (-0.9, 9.85), (0.2, 9.45), (1.3, 9.75), (2.35, 9.15), (2.55, 7.6)]


def hair(d, look, style="long", fringe="side", length=4.4, accessory=None):
    """A hairstyle: the cap over the head with its fringe and, behind the face line, the locks."""
    c = look["c"]
    hi = light(c, 0.35)
    inner = _cap_inner(fringe)
    back = []
    if style == "long":
        side = [(3.05, 8.45), (3.25, 6.5), (3.4, length + 0.3), (3.05, length), (2.7, length + 0.4), (2.75, 6.0),
                (2.55, 7.6)]
        for s in (1, -1):
            d.piece([(s * p[0], p[1], *p[2:]) for p in side], c)
            d.line([(s * 2.95, 7.2), (s * 3.05, 5.6), (s * 2.95, length + 0.5)], shade(c), 0.06)
    elif style == "waves":
        side = [(3.05, 8.45), (3.45, 7.2), (3.2, 6.3), (3.55, 5.3), (3.3, length + 0.2), (2.75, length + 0.05),
                (2.85, 5.2), (2.6, 6.3), (2.75, 7.0), (2.55, 7.6)]
        for s in (1, -1):
            d.piece([(s * p[0], p[1], *p[2:]) for p in side], c)
            d.line([(s * 3.0, 7.6), (s * 3.15, 6.5), (s * 2.95, 5.6), (s * 3.2, length + 0.4)], shade(c), 0.06)
    elif style == "curls":
        for s in (1, -1):
            for (x, y, r) in ((3.05, 8.0, 0.55), (3.25, 7.0, 0.55), (3.15, 6.0, 0.55), (3.35, 5.1, 0.5),
                              (3.0, 4.4, 0.45)):
                if y > length - 0.2:
                    d.piece(ellipse_pts(s * x, y, r, r * 0.95, 12), c)
                    d.line([(s * (x - 0.2), y + 0.1), (s * x, y - 0.2), (s * (x + 0.2), y + 0.05)], shade(c), 0.05)
    elif style == "bob":
        side = [(3.05, 8.45), (3.2, 7.1), (3.0, 6.15, "c"), (2.3, 6.2, "c"), (2.55, 7.6)]
        for s in (1, -1):
            d.piece([(s * p[0], p[1], *p[2:]) for p in side], c)
    elif style == "pony":
        tail = [(2.2, 10.9), (3.1, 11.1), (3.8, 10.2), (3.9, 8.7), (3.6, 7.0), (3.75, 5.6), (3.3, 6.2), (3.15, 7.5),
                (2.95, 9.2)]
        d.piece(tail, c)
        d.line([(3.1, 10.5), (3.5, 9.0), (3.35, 7.5)], shade(c), 0.06)
        d.piece(ellipse_pts(2.5, 10.75, 0.32, 0.26, 10), look.get("tie", "#F48FB1"))
    elif style == "braid":
        for s in (1, -1):
            if s < 0 and look.get("one_braid"):
                continue
            d.piece([(s * 3.05, 8.45), (s * 3.1, 7.3), (s * 2.6, 7.4)], c)
            for i, y in enumerate((7.1, 6.45, 5.8, 5.15)):
                d.piece(ellipse_pts(s * (3.0 + 0.05 * (i % 2)), y, 0.42, 0.38, 12), c)
                d.line([(s * 2.7, y + 0.05), (s * 3.3, y - 0.1)], shade(c), 0.05)
            d.piece(ellipse_pts(s * 3.05, 4.6, 0.2, 0.18, 8), look.get("tie", "#F48FB1"))
            d.piece([(s * 3.0, 4.45), (s * 3.35, 3.9), (s * 2.75, 3.9)], c)
    elif style == "space":
        for s in (1, -1):
            d.piece(ellipse_pts(s * 2.05, 11.3, 0.95, 0.9, 16), c, edge=True)
            d.line([(s * 1.5, 11.6), (s * 2.05, 11.0), (s * 2.55, 11.5)], shade(c), 0.06)
    elif style == "bun":
        d.piece(ellipse_pts(0.0, 11.85, 1.05, 0.85, 16), c)
        d.line([(-0.6, 11.9), (0.0, 11.5), (0.6, 11.95)], shade(c), 0.06)
        d.piece([(-1.0, 11.25, "c"), (1.0, 11.25, "c"), (0.95, 11.05, "c"), (-0.95, 11.05, "c")],
                look.get("tie", "#F48FB1"), smooth_it=False, edge=False)
    elif style == "lowbun":
        d.piece(ellipse_pts(2.85, 7.2, 0.75, 0.7, 14), c)
        d.line([(2.5, 7.4), (2.9, 7.0), (3.3, 7.35)], shade(c), 0.06)
    elif style == "spiky":
        side = [(3.05, 8.45), (3.6, 7.8, "c"), (3.15, 7.2), (3.5, 6.3, "c"), (2.95, 6.1), (3.25, 5.1, "c"),
                (2.7, 5.5), (2.55, 7.6)]
        for s in (1, -1):
            d.piece([(s * p[0], p[1], *p[2:]) for p in side], c, smooth_it=True)
    # the cap last, so it sits over the locks' tops
    d.piece(CAP + inner, c)
    d.fill([(-2.6, 9.6), (-1.5, 10.9), (0.2, 11.35), (-1.2, 10.6), (-2.0, 9.7)], hi)
    d.line([(1.0, 11.1), (0.5, 10.2), (0.35, 9.5)], shade(c), 0.06)
    d.line([(-0.3, 11.3), (-0.9, 10.3), (-1.0, 9.6)], shade(c), 0.06)
    if look.get("streak"):
        d.fill([(0.9, 11.35), (1.6, 10.95), (1.4, 9.8), (0.9, 10.3)], look["streak"])
    if accessory:
        kind, colour = accessory
        if kind == "clip":
            d.piece(star_pts(-2.05, 9.85, 0.4, 0.45), colour, smooth_it=False)
        elif kind == "pearls":
            for i in range(5):
                d.circle(-2.35 + i * 0.32, 9.55 + i * 0.35, 0.13, colour, outline(colour), width=0.03)
        elif kind == "flower":
            motif(d, "flower", -2.3, 9.6, 0.6, colour)


# ---------------------------------------------------------------------------------- HAND

def hand_item(d, look, kind):
    c = look["c"]
    if kind == "clutch":
        d.line([(2.95, 0.2), (3.3, 1.0), (3.65, 0.2)], look.get("t", "#FFE08A"), 0.08)
        d.piece([(2.2, 0.1, "c"), (4.4, 0.1, "c"), (4.3, -1.5, "c"), (2.3, -1.5, "c")], c, smooth_it=False)
        d.fill([(2.2, 0.1, "c"), (4.4, 0.1, "c"), (3.3, -0.75, "c")], shade(c), smooth_it=False)
        d.circle(3.3, -0.65, 0.16, look.get("gem", "#F48FB1"), outline(c), width=0.05)
    elif kind == "tote":
        d.line([(2.7, 0.25), (3.3, 1.4), (3.9, 0.25)], shade(c, 0.7), 0.12)
        d.piece([(2.1, 0.2, "c"), (4.5, 0.2, "c"), (4.7, -2.8, "c"), (1.9, -2.8, "c")], c, smooth_it=False)
        d.fill([(2.1, -0.4, "c"), (4.55, -0.4, "c"), (4.6, -0.8, "c"), (2.05, -0.8, "c")], look.get("t", shade(c)),
               smooth_it=False)
    elif kind == "wand":
        d.piece([(3.15, -1.8, "c"), (3.35, -1.8, "c"), (3.55, 1.6, "c"), (3.35, 1.6, "c")], look.get("t", WHITE),
                smooth_it=False)
        shape = look.get("tip", "star")
        if shape == "heart":
            d.piece(heart_pts(3.45, 2.1, 0.75), c)
        elif shape == "flower":
            for i in range(5):
                a = math.radians(90 + 72 * i)
                d.piece(ellipse_pts(3.45 + math.cos(a) * 0.42, 2.1 + math.sin(a) * 0.42, 0.32, 0.32, 10), c)
            d.circle(3.45, 2.1, 0.26, "#FFE08A", outline("#FFE08A"), width=0.05)
        elif shape == "moon":
            d.piece([(3.6, 2.9), (2.95, 2.4), (3.0, 1.6), (3.65, 1.35), (3.3, 1.9), (3.35, 2.45)], c)
            d.piece(star_pts(3.9, 2.4, 0.3), "#FFE08A", smooth_it=False)
        else:
            d.piece(star_pts(3.5, 2.05, 0.7, 0.45), c, smooth_it=False)
        for y in (-0.8, 0.2, 1.0):
            d.line([(3.17, y), (3.45, y + 0.15)], look.get("stripe", "#F48FB1"), 0.06, smooth_it=False)
    elif kind == "fan":
        pts = [(3.3, 0.1)]
        for i in range(9):
            a = math.radians(30 + i * 15)
            r = 2.0 if i % 2 == 0 else 1.85
            pts.append((3.3 + math.cos(a) * r, 0.1 + math.sin(a) * r))
        d.piece(pts, c, corners=(0,))
        for i in range(1, 8):
            a = math.radians(30 + i * 15)
            d.line([(3.3, 0.1), (3.3 + math.cos(a) * 1.8, 0.1 + math.sin(a) * 1.8)], shade(c), 0.05,
                   smooth_it=False)
        d.fill([(3.3 + math.cos(math.radians(a)) * r, 0.1 + math.sin(math.radians(a)) * r)
                for a, r in ((30, 1.95), (60, 1.85), (90, 2.0), (120, 1.85), (150, 1.95), (150, 1.55), (90, 1.6),
                             (30, 1.55))], look.get("t", light(c)))
    elif kind == "mic":
        d.piece([(3.15, -1.4, "c"), (3.5, -1.4, "c"), (3.6, 1.0, "c"), (3.05, 1.0, "c")], look.get("t", INK),
                smooth_it=False)
        d.piece(ellipse_pts(3.33, 1.45, 0.55, 0.58, 14), c)
        for x in (3.1, 3.33, 3.56):
            d.line([(x, 1.85), (x, 1.05)], shade(c), 0.05, smooth_it=False)
    elif kind == "guitar":
        d.piece([(3.05, 2.6, "c"), (3.45, 2.6, "c"), (3.45, -0.6, "c"), (3.05, -0.6, "c")], "#A86A4E", smooth_it=False)
        d.piece([(2.85, 3.2, "c"), (3.65, 3.2, "c"), (3.55, 2.55, "c"), (2.95, 2.55, "c")], look.get("t", INK),
                smooth_it=False)
        d.piece([(3.25, -0.3), (4.35, -0.7, "c"), (4.45, -1.5), (4.0, -2.0), (4.55, -2.7), (4.0, -3.5),
                 (3.25, -3.45, "c"), (2.5, -3.5), (1.95, -2.7), (2.5, -2.0), (2.05, -1.5), (2.15, -0.7, "c")], c)
        d.circle(3.25, -1.9, 0.32, INK)
        d.line([(3.2, 2.5), (3.2, -3.0)], WHITE, 0.03, smooth_it=False)
        d.line([(3.3, 2.5), (3.3, -3.0)], WHITE, 0.03, smooth_it=False)
    elif kind == "icecream":
        d.piece([(2.65, 0.9, "c"), (3.95, 0.9, "c"), (3.3, -1.6, "c")], look.get("cone", "#E8B86A"), smooth_it=False)
        d.line([(2.9, 0.5), (3.65, -0.3)], shade("#E8B86A"), 0.05, smooth_it=False)
        d.line([(3.7, 0.5), (2.95, -0.3)], shade("#E8B86A"), 0.05, smooth_it=False)
        d.piece(ellipse_pts(3.3, 1.25, 0.75, 0.6, 14), c)
        d.piece(ellipse_pts(3.3, 2.05, 0.6, 0.5, 12), look.get("a", "#F7A8C4"))
        d.circle(3.35, 2.6, 0.17, "#E4572E", outline("#E4572E"), width=0.04)
    elif kind == "mug":
        d.piece([(2.5, 1.2, "c"), (4.0, 1.2, "c"), (3.9, -0.6, "c"), (2.6, -0.6, "c")], c, smooth_it=False)
        d.line([(4.0, 0.8), (4.55, 0.5), (4.5, -0.1), (3.95, -0.2)], shade(c, 0.75), 0.14)
        d.fill([(2.55, 1.15, "c"), (3.95, 1.15, "c"), (3.92, 0.9, "c"), (2.58, 0.9, "c")], "#A86A4E", smooth_it=False)
        for i, x in enumerate((2.9, 3.3, 3.7)):
            d.line([(x, 1.5), (x + 0.15, 1.9), (x - 0.05, 2.3)], light("#C9B6E4", 0.4), 0.07)
        if look.get("print"):
            motif(d, look["print"], 3.25, 0.25, 0.35, look.get("t", WHITE))
    elif kind == "racket":
        d.piece([(3.15, -1.6, "c"), (3.5, -1.6, "c"), (3.45, 0.9, "c"), (3.2, 0.9, "c")], look.get("t", INK),
                smooth_it=False)
        d.piece(ellipse_pts(3.33, 2.0, 0.95, 1.2, 18), c)
        d.fill(ellipse_pts(3.33, 2.0, 0.72, 0.95, 18), light(c, 0.7))
        for x in (-0.4, 0.0, 0.4):
            d.line([(3.33 + x, 2.9), (3.33 + x, 1.1)], shade(c), 0.03, smooth_it=False)
        for y in (1.5, 2.0, 2.5):
            d.line([(2.7, y), (3.95, y)], shade(c), 0.03, smooth_it=False)
    elif kind == "ball":
        d.piece(ellipse_pts(3.3, -0.95, 1.05, 1.05, 18), c)
        d.line([(2.3, -0.7), (3.3, -1.0), (4.3, -0.7)], look.get("t", WHITE), 0.08)
        d.line([(3.0, 0.05), (3.25, -0.95), (3.0, -1.95)], look.get("t", WHITE), 0.08)
    elif kind == "coffee":
        d.piece([(2.7, 1.3, "c"), (3.9, 1.3, "c"), (3.75, -0.9, "c"), (2.85, -0.9, "c")], c, smooth_it=False)
        d.piece([(2.6, 1.55, "c"), (4.0, 1.55, "c"), (3.95, 1.25, "c"), (2.65, 1.25, "c")], look.get("t", WHITE),
                smooth_it=False)
        d.fill([(2.78, 0.6, "c"), (3.82, 0.6, "c"), (3.8, 0.0, "c"), (2.8, 0.0, "c")], look.get("band", "#A86A4E"),
               smooth_it=False)
    elif kind == "folder":
        d.piece([(2.1, 1.6, "c"), (4.3, 1.6, "c"), (4.3, -1.3, "c"), (2.1, -1.3, "c")], c, smooth_it=False)
        d.fill([(2.35, 1.35, "c"), (4.05, 1.35, "c"), (4.05, -1.05, "c"), (2.35, -1.05, "c")], WHITE, smooth_it=False)
        for y in (0.9, 0.45, 0.0, -0.45):
            d.line([(2.6, y), (3.8, y)], look.get("t", "#C9B6E4"), 0.08, smooth_it=False)
        d.piece([(2.9, 1.85, "c"), (3.5, 1.85, "c"), (3.5, 1.45, "c"), (2.9, 1.45, "c")], "#D9D9D9", smooth_it=False)
    elif kind == "lantern":
        d.line([(3.3, 0.15), (3.3, -0.6)], look.get("t", INK), 0.06, smooth_it=False)
        d.piece(ellipse_pts(3.3, -1.45, 0.85, 0.9, 16), c)
        d.fill(ellipse_pts(3.3, -1.45, 0.5, 0.55, 12), light(c, 0.6))
        d.piece(star_pts(3.3, -1.45, 0.35), "#FFE08A", smooth_it=False)
    elif kind == "planet":
        d.line([(3.3, 0.15), (3.6, 2.0), (3.5, 2.8)], look.get("t", "#7A6A82"), 0.05)
        d.piece(ellipse_pts(3.5, 3.6, 0.95, 0.95, 18), c)
        d.piece([(2.2, 3.25), (3.5, 3.75), (4.8, 3.95), (4.85, 3.75), (3.5, 3.45), (2.15, 3.05)], look.get("a",
                                                                                                        "#FFE08A"))
    elif kind == "bucket":
        d.line([(2.55, 0.55), (3.3, 0.2), (4.05, 0.55)], shade(c, 0.7), 0.1)
        d.piece([(2.45, 0.6, "c"), (4.15, 0.6, "c"), (3.95, -1.6, "c"), (2.65, -1.6, "c")], c, smooth_it=False)
        d.fill([(2.5, 0.35, "c"), (4.1, 0.35, "c"), (4.08, 0.05, "c"), (2.52, 0.05, "c")], look.get("t", WHITE),
               smooth_it=False)
        d.piece([(3.9, 0.3), (4.6, 1.6), (4.85, 1.5), (4.2, 0.2)], look.get("a", "#FFE08A"))
    elif kind == "butterfly":
        d.line([(3.3, 0.1), (3.5, 1.6), (3.4, 2.4)], "#8FC4B0", 0.07)
        for s in (1, -1):
            d.piece(ellipse_pts(3.4 + s * 0.55, 2.85, 0.55, 0.48, 12), c)
            d.piece(ellipse_pts(3.4 + s * 0.45, 2.25, 0.4, 0.35, 10), look.get("a", "#A0D8F1"))
        d.piece(ellipse_pts(3.4, 2.55, 0.12, 0.5, 8), INK, edge=False)
    elif kind == "snowglobe":
        d.piece(ellipse_pts(3.3, 0.95, 1.0, 1.0, 18), light(c, 0.6))
        d.fill([(2.75, 0.45), (3.3, 1.35, "c"), (3.85, 0.45)], "#8FC4B0")
        scatter(d, "dot", [(2.8, 1.4), (3.6, 1.55), (3.1, 1.75), (3.75, 1.05)], 0.15, WHITE)
        d.piece([(2.4, 0.2, "c"), (4.2, 0.2, "c"), (4.0, -0.5, "c"), (2.6, -0.5, "c")], c, smooth_it=False)


# ---------------------------------------------------------------------------------- PROPS

def prop(d, look, kind):
    """A companion or object standing on the ground, drawn around its own bottom centre."""
    c = look["c"]
    if kind == "sandcastle":
        d.piece([(-1.7, 0.0, "c"), (1.7, 0.0, "c"), (1.55, 1.6, "c"), (-1.55, 1.6, "c")], c, smooth_it=False)
        for x in (-1.15, 1.15):
            d.piece([(x - 0.5, 1.5, "c"), (x + 0.5, 1.5, "c"), (x + 0.5, 2.8, "c"), (x - 0.5, 2.8, "c")], c,
                    smooth_it=False)
        d.piece([(-0.6, 1.5, "c"), (0.6, 1.5, "c"), (0.55, 3.3, "c"), (-0.55, 3.3, "c")], light(c, 0.15),
                smooth_it=False)
        d.piece([(0.0, 3.3, "c"), (0.0, 4.2, "c"), (0.8, 3.95, "c"), (0.0, 3.75, "c")], look.get("flag", "#E4572E"),
                smooth_it=False)
        d.piece([(-0.35, 0.0, "c"), (0.35, 0.0, "c"), (0.35, 0.8), (0.0, 1.05), (-0.35, 0.8)], shade(c, 0.75),
                edge=False)
        scatter(d, "shell", [(-1.1, 0.6), (1.1, 0.5)], 0.35, "#F7A8C4")
    elif kind == "amp":
        d.piece([(-1.6, 0.0, "c"), (1.6, 0.0, "c"), (1.6, 3.2, "c"), (-1.6, 3.2, "c")], c, smooth_it=False)
        d.piece(ellipse_pts(0.0, 1.35, 1.05, 1.05, 18), shade(c, 0.7))
        d.piece(ellipse_pts(0.0, 1.35, 0.45, 0.45, 12), outline(c))
        for x in (-1.0, -0.5, 0.0, 0.5, 1.0):
            d.circle(x, 2.75, 0.12, look.get("t", "#FFE08A"))
        motif(d, "bolt", 1.15, 0.45, 0.35, look.get("t", "#FFE08A"))
    elif kind == "snowman":
        d.piece(ellipse_pts(0.0, 1.05, 1.35, 1.05, 18), WHITE)
        d.piece(ellipse_pts(0.0, 2.75, 0.95, 0.85, 16), WHITE)
        d.circle(-0.3, 2.95, 0.1, INK)
        d.circle(0.3, 2.95, 0.1, INK)
        d.piece([(0.0, 2.75, "c"), (0.8, 2.6, "c"), (0.0, 2.5, "c")], "#FF9A8B", smooth_it=False)
        d.piece([(-1.0, 2.2, "c"), (1.0, 2.2, "c"), (1.0, 1.9, "c"), (-1.0, 1.9, "c")], c, smooth_it=False)
        d.piece([(0.55, 2.1, "c"), (0.95, 2.05, "c"), (1.05, 1.2, "c"), (0.7, 1.2, "c")], c, smooth_it=False)
        d.piece([(-0.75, 3.45), (0.75, 3.45), (0.6, 4.2), (-0.6, 4.2)], look.get("hat", "#4A3B52"))
        for y in (1.3, 0.8):
            d.circle(0.0, y, 0.1, INK)
    elif kind == "trophy":
        d.piece([(-1.1, 0.0, "c"), (1.1, 0.0, "c"), (1.1, 0.5, "c"), (-1.1, 0.5, "c")], look.get("t", "#A86A4E"),
                smooth_it=False)
        d.piece([(-0.25, 0.5, "c"), (0.25, 0.5, "c"), (0.25, 1.5, "c"), (-0.25, 1.5, "c")], c, smooth_it=False)
        d.line([(-1.0, 3.0), (-1.5, 2.7), (-1.3, 2.1), (-0.7, 2.0)], shade(c), 0.16)
        d.line([(1.0, 3.0), (1.5, 2.7), (1.3, 2.1), (0.7, 2.0)], shade(c), 0.16)
        d.piece([(-1.1, 3.3, "c"), (1.1, 3.3, "c"), (0.8, 1.9), (0.0, 1.45, "c"), (-0.8, 1.9)], c)
        d.piece(star_pts(0.0, 2.5, 0.42), WHITE, smooth_it=False)
    elif kind == "plant":
        for a, l in ((-35, 2.0), (-12, 2.6), (10, 2.4), (32, 1.9)):
            r = math.radians(90 + a)
            x1, y1 = math.cos(r) * l, 1.45 + math.sin(r) * l
            d.piece([(0.0, 1.45, "c"), (x1 * 0.5 - 0.35, (1.45 + y1) / 2), (x1, y1, "c"), (x1 * 0.5 + 0.35,
                                                                                           (1.45 + y1) / 2)],
                    look.get("leaf", "#8FC4B0"))
        d.piece([(-1.0, 1.6, "c"), (1.0, 1.6, "c"), (0.75, 0.0, "c"), (-0.75, 0.0, "c")], c, smooth_it=False)
        d.fill([(-1.0, 1.6, "c"), (1.0, 1.6, "c"), (0.97, 1.35, "c"), (-0.97, 1.35, "c")], shade(c), smooth_it=False)
    elif kind == "mushroom":
        d.piece([(-0.55, 0.0, "c"), (0.55, 0.0, "c"), (0.45, 2.0), (-0.45, 2.0)], look.get("stem", "#FFF6E9"))
        d.piece([(-1.75, 1.9), (-1.3, 2.9), (0.0, 3.45), (1.3, 2.9), (1.75, 1.9), (0.0, 1.75)], c)
        scatter(d, "dot", [(-0.9, 2.5), (0.1, 3.0), (0.95, 2.4), (-0.2, 2.15)], 0.35, WHITE)
        d.circle(-0.18, 1.05, 0.07, INK)
        d.circle(0.18, 1.05, 0.07, INK)
        d.line([(-0.12, 0.8), (0.0, 0.72), (0.12, 0.8)], INK, 0.05)
    elif kind == "rocket":
        d.piece([(-1.3, 0.0, "c"), (-0.55, 1.4), (-0.55, 0.7, "c")], look.get("t", "#E4572E"), smooth_it=False)
        d.piece([(1.3, 0.0, "c"), (0.55, 1.4), (0.55, 0.7, "c")], look.get("t", "#E4572E"), smooth_it=False)
        d.piece([(-0.6, 0.35, "c"), (0.6, 0.35, "c"), (0.75, 2.2), (0.0, 4.2, "c"), (-0.75, 2.2)], c)
        d.piece(ellipse_pts(0.0, 2.3, 0.35, 0.35, 12), "#A0D8F1")
        d.piece([(-0.35, 0.35, "c"), (0.35, 0.35, "c"), (0.0, 0.0, "c")], "#FFE08A", smooth_it=False)
        d.piece([(0.0, 4.2, "c"), (0.42, 3.5), (-0.42, 3.5)], look.get("t", "#E4572E"))
    elif kind == "swan":
        d.piece([(-1.6, 0.2), (-1.7, 1.1), (-0.8, 1.55), (0.9, 1.45), (1.5, 0.9), (1.3, 0.15), (0.0, 0.0)], c)
        d.line([(0.9, 1.3), (1.2, 2.3), (0.95, 3.1), (0.55, 3.1), (0.5, 2.75)], outline(c), 0.34)
        d.line([(0.9, 1.3), (1.2, 2.3), (0.95, 3.1), (0.55, 3.1), (0.5, 2.75)], c, 0.2)
        d.piece([(0.45, 3.05, "c"), (0.05, 2.9, "c"), (0.45, 2.85, "c")], "#FF9A8B", smooth_it=False)
        d.line([(-1.2, 1.0), (-0.4, 0.7), (0.6, 0.95)], shade(c), 0.06)
        d.piece(star_pts(-0.9, 2.1, 0.35, 0.45), "#FFE08A", smooth_it=False)
    elif kind == "robot":
        d.piece([(-1.0, 0.0, "c"), (1.0, 0.0, "c"), (1.0, 1.8, "c"), (-1.0, 1.8, "c")], c, smooth_it=False)
        d.piece([(-0.85, 1.9, "c"), (0.85, 1.9, "c"), (0.85, 3.2, "c"), (-0.85, 3.2, "c")], light(c, 0.2),
                smooth_it=False)
        d.circle(-0.35, 2.55, 0.16, "#A0D8F1", outline("#A0D8F1"), width=0.04)
        d.circle(0.35, 2.55, 0.16, "#A0D8F1", outline("#A0D8F1"), width=0.04)
        d.line([(0.0, 3.2), (0.0, 3.7)], outline(c), 0.07, smooth_it=False)
        d.circle(0.0, 3.8, 0.15, look.get("t", "#F48FB1"))
        d.piece(heart_pts(0.0, 0.9, 0.45), look.get("t", "#F48FB1"))
    elif kind == "puppy_winter":
        d.piece(ellipse_pts(0.0, 0.9, 1.3, 0.85, 16), "#F1C7A5")
        d.piece(ellipse_pts(0.05, 2.3, 1.0, 0.9, 16), "#F1C7A5")
        for s in (1, -1):
            d.piece(ellipse_pts(s * 1.0, 2.25, 0.35, 0.62, 10), "#A86A4E")
            d.circle(s * 0.55, 0.1, 0.3, "#F1C7A5", outline("#F1C7A5"))
        d.circle(-0.35, 2.4, 0.11, INK)
        d.circle(0.4, 2.4, 0.11, INK)
        d.piece(ellipse_pts(0.05, 2.0, 0.18, 0.12, 8), INK, edge=False)
        d.piece([(-1.0, 1.75), (1.05, 1.75), (1.0, 1.4), (-0.95, 1.4)], c)
        d.piece([(0.6, 1.55), (0.95, 0.6, "c"), (0.55, 0.6, "c")], c)
