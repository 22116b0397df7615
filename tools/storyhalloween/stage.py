"""The Halloween party stage: background, friends and props, each a function of local units that
returns its SVG body, its box and its pivot, so the same drawing serves the prop file, the
story's picture and the stickers of its page."""

from paper import (PLUM, SOFT_INK, WHITE, cheeks, eyes, flat, group, mix, n, piece, shade, shape, smile, star,
                   stroke)

NIGHT = "#5B4E7A"
DUSK = "#8E7BB5"
LAVENDER = "#C9B6E4"
PUMPKIN = "#FFA65C"
BUTTER = "#FFE08A"
MINT = "#A8E6CF"
ROSE = "#F7A8C4"
GHOST = "#FDFBFF"
CAT = "#4B4360"


def background():
    b = [flat(shape("rect", x=-16, y=-9, width=32, height=18), NIGHT)]
    b.append(flat(shape("rect", x=-16, y=-2, width=32, height=11), DUSK, opacity="0.55"))
    b.append(flat(shape("rect", x=-16, y=1.5, width=32, height=7.5), LAVENDER, opacity="0.18"))
    # Stars and dots of the night sky.
    for (x, y, r) in [(-13.5, 7.6, 0.22), (-9.8, 6.2, 0.16), (-6.5, 8.1, 0.2), (-2.2, 7.0, 0.15), (1.8, 8.2, 0.22),
                      (4.6, 6.6, 0.14), (14.2, 7.8, 0.18), (12.0, 4.2, 0.13), (-11.6, 3.9, 0.13), (7.4, 8.4, 0.12)]:
        b.append(flat(star(x, y, r), BUTTER, opacity="0.9"))
    # A far hill with a friendly house on it.
    b.append(flat(shape("path", d="M-16 -1.5 C-11 1.8 -6 2.2 -1 0.4 C3 -1 8 -0.4 16 1.2 L16 -9 L-16 -9 Z"),
                  mix(NIGHT, LAVENDER, 0.35)))
    house = piece([shape("rect", x=-11.6, y=0.9, width=3.2, height=2.6),
                   shape("path", d="M-12 3.4 L-10 5.4 L-8 3.4 Z"),
                   shape("rect", x=-9.2, y=4.2, width=0.55, height=1.3)], mix(LAVENDER, NIGHT, 0.25), edge=0.12,
                  line=0.05)
    b += house
    for (x, y) in [(-11.1, 2.3), (-9.6, 2.3)]:
        b.append(flat(shape("rect", x=x, y=y, width=0.7, height=0.7, rx=0.1), BUTTER))
    b.append(flat(shape("rect", x=-10.45, y=0.9, width=0.7, height=1.1, rx=0.3), shade(BUTTER, 0.3)))
    # The pumpkin patch: the ground, a fence and the leafy vines.
    b.append(flat(shape("path", d="M-16 -5.2 C-9 -4.3 -3 -4.9 2 -4.6 C8 -4.3 12 -5.0 16 -4.6 L16 -9 L-16 -9 Z"),
                  "#7FB89B"))
    b.append(flat(shape("path", d="M-16 -6.6 C-9 -6.0 -2 -6.5 4 -6.2 C9 -6.0 13 -6.5 16 -6.2 L16 -9 L-16 -9 Z"),
                  "#6BA587"))
    for i in range(12):
        x = -15.2 + i * 2.7
        b += piece([shape("rect", x=x, y=-5.0, width=0.5, height=2.4, rx=0.2)], "#E8CFA9", edge=0.1, line=0.05)
    b += piece([shape("rect", x=-16, y=-3.6, width=32, height=0.35, rx=0.15)], "#E8CFA9", edge=0.08, line=0.05)
    for (x, y, s) in [(-14.6, -6.0, 0.6), (13.9, -6.3, 0.7), (-1.4, -6.8, 0.45), (9.6, -6.9, 0.5)]:
        b += group(pumpkin_body(s), "translate(%s %s)" % (n(x), n(y)))
    for (x, y) in [(-8.0, -7.3), (4.0, -7.6), (-12.0, -8.2), (11.8, -8.3)]:
        b.append(flat(shape("ellipse", cx=x, cy=y, rx=0.7, ry=0.28), "#5D9679"))
    # Paper bunting of little flags across the top.
    b.append(stroke(shape("path", d="M-16 6.6 Q-8 5.2 0 6.4 Q8 7.4 16 6.0"), SOFT_INK, 0.05))
    colours = [PUMPKIN, LAVENDER, MINT, BUTTER, ROSE]
    for i in range(13):
        x = -15 + i * 2.5
        y = 6.6 - 1.1 * (1 - ((x + 8) / 8) ** 2) if x < 0 else 6.4 + 0.9 * (1 - ((x - 8) / 8) ** 2) - 0.35
        b.append(flat(shape("path", d="M%s %s L%s %s L%s %s Z" % (n(x - 0.45), n(y), n(x + 0.45), n(y), n(x), n(y - 0.9))),
                      colours[i % len(colours)]))
    return b, (-16, -9, 16, 9), (0, 0)


def pumpkin_body(s=1.0, face=False):
    """A pumpkin standing on (0, 0), `s` times 2.4 units wide."""
    w, h = 1.2 * s, 1.7 * s
    parts = [shape("ellipse", cx=-0.55 * w, cy=h / 2, rx=0.55 * w, ry=h / 2),
             shape("ellipse", cx=0.55 * w, cy=h / 2, rx=0.55 * w, ry=h / 2),
             shape("ellipse", cx=0, cy=h / 2, rx=0.62 * w, ry=h / 2 * 1.04)]
    b = piece(parts, PUMPKIN, edge=0.18 * s + 0.04, line=0.06)
    b.append(flat(shape("ellipse", cx=-0.55 * w, cy=h / 2, rx=0.3 * w, ry=h / 2 * 0.85), shade(PUMPKIN, 0.08)))
    b.append(flat(shape("ellipse", cx=0.55 * w, cy=h / 2, rx=0.3 * w, ry=h / 2 * 0.85), shade(PUMPKIN, 0.08)))
    b += piece([shape("rect", x=-0.12 * s, y=h * 0.96, width=0.24 * s, height=0.45 * s, rx=0.08 * s)], "#8CBF7A",
               edge=0.1, line=0.05)
    if face:
        b.append(flat(shape("path", d="M%s %s L%s %s L%s %s Z" % (n(-0.55 * w), n(h * 0.62), n(-0.2 * w), n(h * 0.62),
                                                                  n(-0.38 * w), n(h * 0.82))), PLUM))
        b.append(flat(shape("path", d="M%s %s L%s %s L%s %s Z" % (n(0.2 * w), n(h * 0.62), n(0.55 * w), n(h * 0.62),
                                                                  n(0.38 * w), n(h * 0.82))), PLUM))
        b.append(flat(shape("path", d="M%s %s Q0 %s %s %s Q0 %s %s %s Z" % (
            n(-0.6 * w), n(h * 0.38), n(h * 0.08), n(0.6 * w), n(h * 0.38), n(h * 0.22), n(-0.6 * w), n(h * 0.38))),
            PLUM))
        b.append(flat(shape("ellipse", cx=0, cy=h * 0.33, rx=0.22 * w, ry=0.06 * h), BUTTER, opacity="0.8"))
    return b


def pumpkin():
    return pumpkin_body(1.3, face=True), (-1.8, -0.3, 1.8, 3.0), (0, 0)


def bat():
    wing = "M0 0 C-0.5 0.6 -1.2 0.9 -2.1 0.7 C-1.8 0.4 -1.85 0.1 -1.6 -0.15 C-1.3 0.05 -1.0 -0.1 -0.95 -0.35 " \
           "C-0.6 -0.1 -0.3 -0.25 0 0 Z"
    parts = [shape("path", d=wing), shape("path", d=_mirror_path(wing)), shape("ellipse", cx=0, cy=0.05, rx=0.55, ry=0.5),
             shape("path", d="M-0.42 0.35 L-0.5 0.85 L-0.15 0.5 Z"), shape("path", d="M0.42 0.35 L0.5 0.85 L0.15 0.5 Z")]
    b = piece(parts, "#6E5F8E", edge=0.16)
    b += eyes(0, 0.12, 0.36, 0.09)
    b.append(smile(0, -0.12, 0.22, 0.045))
    b += cheeks(0, -0.08, 0.62, ROSE)
    return b, (-2.3, -0.6, 2.3, 1.1), (0, 0)


def _mirror_path(d):
    """The path mirrored across x = 0 (numbers after M, C, L are x, y pairs)."""
    out, toks = [], d.replace(",", " ").split()
    i, is_x = 0, True
    for t in toks:
        if t[0].isalpha():
            out.append(t[0])
            t = t[1:]
            is_x = True
            if not t:
                continue
        try:
            v = float(t)
        except ValueError:
            out.append(t)
            continue
        out.append(n(-v) if is_x else n(v))
        is_x = not is_x
        i += 1
    return " ".join(out)


def ghost():
    body = "M-1.2 0 C-1.2 1.6 -1.0 2.7 0 2.8 C1.0 2.7 1.2 1.6 1.2 0 C0.9 0.25 0.65 -0.2 0.4 0.1 " \
           "C0.15 -0.25 -0.15 -0.25 -0.4 0.1 C-0.65 -0.2 -0.9 0.25 -1.2 0 Z"
    b = piece([shape("path", d=body)], GHOST, ink=SOFT_INK, edge=0.2)
    b.append(flat(shape("path", d="M0.55 0.6 C0.9 1.2 0.9 2.0 0.5 2.5 C1.05 2.1 1.1 1.2 0.9 0.4 Z"), "#ECE6F5"))
    b += eyes(0, 1.85, 0.6, 0.13)
    b.append(flat(shape("ellipse", cx=0, cy=1.45, rx=0.14, ry=0.1), PLUM))
    b += cheeks(0, 1.55, 1.05, ROSE)
    return b, (-1.5, -0.5, 1.5, 3.1), (0, 1.4)


def moon():
    b = piece([shape("circle", cx=0, cy=0, r=1.9)], "#FFF1B8", edge=0.2)
    for (x, y, r) in [(-0.6, 0.5, 0.35), (0.7, -0.3, 0.25), (0.1, -0.9, 0.18)]:
        b.append(flat(shape("circle", cx=x, cy=y, r=r), shade("#FFF1B8", 0.1)))
    b.append(flat(shape("circle", cx=0, cy=0, r=2.5), "#FFF1B8", opacity="0.18"))
    return b, (-2.7, -2.7, 2.7, 2.7), (0, 0)


def cat():
    parts = [shape("ellipse", cx=0, cy=0.8, rx=1.0, ry=0.85), shape("circle", cx=0.15, cy=1.95, r=0.7),
             shape("path", d="M-0.42 2.35 L-0.5 3.0 L-0.05 2.6 Z"), shape("path", d="M0.72 2.35 L0.8 3.0 L0.35 2.6 Z"),
             shape("path", d="M-0.8 0.6 C-1.8 0.8 -1.9 1.8 -1.4 2.3 C-1.5 1.7 -1.3 1.1 -0.7 1.0 Z")]
    b = piece(parts, CAT, edge=0.2)
    b.append(flat(shape("ellipse", cx=0.1, cy=0.55, rx=0.55, ry=0.45), mix(CAT, LAVENDER, 0.25)))
    b += eyes(0.15, 2.0, 0.46, 0.11)
    b.append(flat(shape("circle", cx=0.15, cy=1.75, r=0.07), ROSE))
    b.append(smile(0.15, 1.62, 0.24, 0.045))
    b.append(stroke(shape("path", d="M-0.25 0.05 L-0.25 0.35 M0.45 0.05 L0.45 0.35"), shade(CAT, 0.3), 0.06))
    b += piece([shape("rect", x=-0.45, y=1.28, width=1.2, height=0.22, rx=0.1)], PUMPKIN, edge=0.06, line=0.04)
    return b, (-2.2, -0.3, 1.6, 3.4), (0, 0)


def candy_bowl():
    bowl = "M-1.4 1.0 L1.4 1.0 C1.3 0.1 0.8 -0.1 0 -0.1 C-0.8 -0.1 -1.3 0.1 -1.4 1.0 Z"
    b = []
    for (x, y, c) in [(-0.7, 1.15, ROSE), (0.0, 1.3, MINT), (0.7, 1.12, BUTTER), (-0.3, 1.5, LAVENDER),
                      (0.4, 1.55, PUMPKIN)]:
        b += piece([shape("ellipse", cx=x, cy=y, rx=0.38, ry=0.26)], c, edge=0.08, line=0.04)
        b.append(stroke(shape("path", d="M%s %s L%s %s" % (n(x - 0.2), n(y - 0.15), n(x + 0.2), n(y + 0.15))), WHITE,
                        0.06))
    b += piece([shape("path", d=bowl)], PUMPKIN, edge=0.18)
    b += eyes(0, 0.6, 0.7, 0.1)
    b.append(smile(0, 0.38, 0.4, 0.05))
    return b, (-1.7, -0.4, 1.7, 2.0), (0, 0)


def luna():
    """Luna, a friend in a witch's hat and a lavender cape; feet on (0, 0)."""
    skin = "#F1C7A5"
    b = []
    b += piece([shape("path", d="M-1.3 1.2 L-1.6 4.6 L1.6 4.6 L1.3 1.2 Z")], "#A58BD0", edge=0.2)  # cape
    b += piece([shape("rect", x=-0.45, y=0.0, width=0.35, height=1.4, rx=0.15),
                shape("rect", x=0.1, y=0.0, width=0.35, height=1.4, rx=0.15)], "#FF9A8B", edge=0.12)  # tights
    b += piece([shape("ellipse", cx=-0.3, cy=0.05, rx=0.38, ry=0.18), shape("ellipse", cx=0.3, cy=0.05, rx=0.38,
                                                                             ry=0.18)], CAT, edge=0.1)
    b += piece([shape("path", d="M-0.9 4.2 L-1.5 1.2 L1.5 1.2 L0.9 4.2 Z")], PUMPKIN, edge=0.15)  # dress
    b.append(flat(shape("path", d="M-1.5 1.2 L1.5 1.2 L1.42 1.55 L-1.42 1.55 Z"), shade(PUMPKIN)))
    for x in (-0.8, 0.0, 0.8):
        b.append(flat(star(x, 2.2, 0.18), BUTTER))
    b += piece([shape("rect", x=-1.45, y=2.6, width=0.35, height=1.5, rx=0.17, transform="rotate(-12 -1.3 4)"),
                shape("rect", x=1.1, y=2.6, width=0.35, height=1.5, rx=0.17, transform="rotate(12 1.3 4)")], skin,
               edge=0.12)
    b += piece([shape("circle", cx=0, cy=5.4, r=1.05)], skin, edge=0.2)
    b += piece([shape("path", d="M-1.1 5.6 C-1.3 4.6 -1.0 4.2 -0.8 4.4 C-0.9 5.0 -0.7 5.5 -0.5 5.9 Z"),
                shape("path", d="M1.1 5.6 C1.3 4.6 1.0 4.2 0.8 4.4 C0.9 5.0 0.7 5.5 0.5 5.9 Z")], "#7A4E3A", edge=0.1)
    b += eyes(0, 5.45, 0.72, 0.13)
    b += cheeks(0, 5.15, 1.2, ROSE)
    b.append(smile(0, 5.02, 0.36, 0.06))
    b += piece([shape("ellipse", cx=0, cy=6.15, rx=1.65, ry=0.3),
                shape("path", d="M-0.85 6.2 L0.15 8.3 C0.5 8.2 0.7 8.0 0.9 7.7 C0.6 7.7 0.5 7.6 0.4 7.4 L0.85 6.2 Z")],
               "#5E4F86", edge=0.18)
    b.append(flat(shape("path", d="M-0.78 6.4 L0.78 6.4 L0.7 6.7 L-0.7 6.7 Z"), PUMPKIN))
    b.append(flat(star(0.0, 7.0, 0.18), BUTTER))
    return b, (-2.0, -0.3, 2.0, 8.6), (0, 0)


# name: (drawing, sorting order)
PROPS = {"Moon": (moon, 12), "Bat": (bat, 18), "Luna": (luna, 30), "Pumpkin": (pumpkin, 34), "Cat": (cat, 44),
         "Ghost": (ghost, 22), "CandyBowl": (candy_bowl, 46)}


def icon_goal():
    b = [flat(shape("circle", cx=0.04, cy=-0.05, r=0.74), PLUM, opacity="0.18")]
    b += piece([shape("circle", cx=0, cy=0, r=0.72)], "#FFF6E9", edge=0.09, line=0.06)
    b += group(pumpkin_body(0.42, face=True), "translate(0 -0.42)")
    return b, (-0.8, -0.8, 0.8, 0.8), (0, 0)
