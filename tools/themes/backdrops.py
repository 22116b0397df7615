"""The eight theme backgrounds and reel pictures, in interface pixels (y down).

A background covers the 1080 x 1920 screen. It is drawn on a 1080 x 2400 sheet whose middle
(y 240 to 2160) is kept, so the scenery runs past the picture's edges; the ground line sits at
y = 1410 to 1520 of the picture, where the battle puts the dolls' feet. Scenery is flat paper: one
darker tone for shade, a soft outline, white cut-out edges on the loose pieces (not on the scene).
"""
import math

import garments as g
from paper import Drawing, INK, WHITE, light, outline, shade, smooth, sparkle_pts, star_pts, straight

W, H = 1080, 2400
SCREEN_H = 1920
GROUND = 1680


class Scene:
    def __init__(self, sky):
        self.parts = ['<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (W, H, sky)]

    def raw(self, text):
        self.parts.append(text)

    def rect(self, x, y, w, h, fill, rx=0, line=False, edge=False, opacity=None):
        op = ' opacity="%.2f"' % opacity if opacity is not None else ""
        if edge:
            self.parts.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s" stroke="%s" '
                              'stroke-width="14"/>' % (x, y, w, h, rx, WHITE, WHITE))
        stroke = ' stroke="%s" stroke-width="6"' % outline(fill) if line else ""
        self.parts.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s"%s%s/>'
                          % (x, y, w, h, rx, fill, stroke, op))

    def shape(self, pts, fill, line=False, edge=False, smooth_it=True, opacity=None):
        d = smooth(pts) if smooth_it else straight(pts)
        op = ' opacity="%.2f"' % opacity if opacity is not None else ""
        if edge:
            self.parts.append('<path d="%s" fill="%s" stroke="%s" stroke-width="14" stroke-linejoin="round"/>'
                              % (d, WHITE, WHITE))
        stroke = ' stroke="%s" stroke-width="6" stroke-linejoin="round"' % outline(fill) if line else ""
        self.parts.append('<path d="%s" fill="%s"%s%s/>' % (d, fill, stroke, op))

    def circle(self, x, y, r, fill, line=False, edge=False, opacity=None):
        op = ' opacity="%.2f"' % opacity if opacity is not None else ""
        if edge:
            self.parts.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (x, y, r + 7, WHITE))
        stroke = ' stroke="%s" stroke-width="6"' % outline(fill) if line else ""
        self.parts.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"%s%s/>' % (x, y, r, fill, stroke, op))

    def line(self, pts, colour, width, smooth_it=True, opacity=None):
        d = smooth(pts, closed=False) if smooth_it else straight(pts, closed=False)
        op = ' opacity="%.2f"' % opacity if opacity is not None else ""
        self.parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="%.1f" stroke-linecap="round" '
                          'stroke-linejoin="round"%s/>' % (d, colour, width, op))

    def drawing(self, d, x, y, scale):
        """A doll-unit drawing (y up) placed with its origin at (x, y)."""
        self.parts.append('<g transform="matrix(%.3f 0 0 %.3f %.1f %.1f)">%s</g>'
                          % (scale, -scale, x, y, "\n".join(d.body())))

    def svg(self, w=W, h=H, top=0):
        """The picture of the sheet's band from `top`, `h` high."""
        body = "\n".join(self.parts)
        if top:
            body = '<g transform="translate(0 %d)">\n%s\n</g>' % (-top, body)
        return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d">\n%s\n</svg>\n'
                % (w, h, w, h, body))

    def screen(self):
        return self.svg(W, SCREEN_H, (H - SCREEN_H) // 2)


def star(cx, cy, r, inner=0.45):
    """A five-point star, point up on the y-down sheet."""
    return star_pts(cx, cy, r, inner, rot=-90.0)


twinkle = sparkle_pts


def cloud(s, x, y, k=1.0, fill=WHITE):
    pts = [(x - 120 * k, y + 30 * k), (x - 95 * k, y - 20 * k), (x - 40 * k, y - 45 * k), (x + 15 * k, y - 65 * k),
           (x + 75 * k, y - 35 * k), (x + 125 * k, y + 5 * k), (x + 110 * k, y + 40 * k), (x, y + 48 * k)]
    s.shape(pts, fill, line=True)


def bunting(s, y, colours, sag=50, flag=70):
    s.line([(-20, y), (W / 2, y + sag), (W + 20, y)], shade("#C98B6B"), 6)
    n = 9
    for i in range(n):
        x = 60 + i * (W - 120) / (n - 1)
        t = x / W
        yy = y + 4 * sag * t * (1 - t)
        s.shape([(x - 38, yy, "c"), (x + 38, yy, "c"), (x, yy + flag, "c")], colours[i % len(colours)], line=True,
                smooth_it=False)


def floor_boards(s, top, fill, gap=120):
    s.rect(0, top, W, H - top, fill)
    s.rect(0, top, W, 26, shade(fill, 0.88))
    for y in range(top + 26 + gap, H, gap):
        s.line([(0, y), (W, y)], shade(fill), 5, smooth_it=False)
    for row, y in enumerate(range(top + 26, H, gap)):
        for x in range(140 + (row % 2) * 200, W, 400):
            s.line([(x, y), (x, y + gap)], shade(fill), 5, smooth_it=False)


# ---------------------------------------------------------------------------------- backgrounds

def royal():
    s = Scene("#F6DDEA")
    # wall panels
    for x in (40, 580):
        s.rect(x, 420, 460, 1160, "#F9E6EF", rx=30, line=True)
    # arched windows on a starry night
    for cx in (200, 540, 880):
        top = 560 if cx != 540 else 480
        pts = [(cx - 120, 1380, "c"), (cx - 120, top + 120), (cx, top), (cx + 120, top + 120), (cx + 120, 1380, "c")]
        s.shape(pts, "#FFFFFF", edge=False)
        inner = [(cx - 96, 1356, "c"), (cx - 96, top + 130), (cx, top + 28), (cx + 96, top + 130), (cx + 96, 1356, "c")]
        s.shape(inner, "#3C3A6E", line=True)
        s.line([(cx, top + 30), (cx, 1356)], "#FFFFFF", 10, smooth_it=False)
        s.line([(cx - 96, 1000), (cx + 96, 1000)], "#FFFFFF", 10, smooth_it=False)
        for (dx, dy, r) in ((-50, 260, 14), (45, 380, 10), (-30, 560, 12), (55, 720, 9), (-55, 860, 11)):
            s.shape(twinkle(cx + dx, top + dy, r * 1.6), "#FFE08A", smooth_it=False)
    s.circle(560, 640, 42, "#FFF6D6")
    # curtains
    for side in (-1, 1):
        x0 = 0 if side < 0 else W
        pts = [(x0, 300), (x0 + side * 260, 300), (x0 + side * 170, 900), (x0 + side * 230, 1520), (x0, 1560)]
        s.shape(pts, "#E98AAE", line=True, edge=True)
        for k in (60, 130, 200):
            s.line([(x0 + side * k, 330), (x0 + side * (k - 30), 950), (x0 + side * (k - 10), 1500)], "#D47398", 6)
        s.shape([(x0 + side * 150, 860), (x0 + side * 250, 900), (x0 + side * 150, 940)], "#F2C94C", line=True)
    s.rect(0, 270, W, 60, "#E98AAE", line=True)
    for i in range(12):
        x = 45 + i * 90
        s.shape([(x - 45, 330), (x + 45, 330), (x, 390)], "#D47398", line=True)
    # chandelier
    s.line([(540, 240), (540, 420)], "#C9A233", 8, smooth_it=False)
    s.shape([(400, 430), (680, 430), (620, 500), (460, 500)], "#F2C94C", line=True, edge=True)
    for x in (420, 480, 540, 600, 660):
        s.rect(x - 8, 380, 16, 50, WHITE, line=True)
        s.shape([(x, 340), (x + 12, 370), (x, 385), (x - 12, 370)], "#FFB347")
        s.circle(x, 520, 12, "#A0D8F1", line=True)
    # floor: cream and rose diamonds
    s.rect(0, GROUND - 80, W, H - GROUND + 80, "#FBE7EF")
    s.rect(0, GROUND - 80, W, 30, "#E7BCCF")
    size = 150
    for row in range(0, 6):
        y = GROUND - 50 + row * size / 2
        for col in range(-1, 9):
            x = col * size + (size / 2 if row % 2 else 0)
            if (row + col) % 2 == 0:
                s.shape([(x, y, "c"), (x + size / 2, y + size / 4, "c"), (x, y + size / 2, "c"),
                         (x - size / 2, y + size / 4, "c")], "#F3C6D8", smooth_it=False)
    # a carpet runner to the middle
    s.shape([(420, GROUND - 50, "c"), (660, GROUND - 50, "c"), (860, H, "c"), (220, H, "c")], "#D4607F",
            smooth_it=False)
    s.shape([(440, GROUND - 50, "c"), (640, GROUND - 50, "c"), (820, H, "c"), (260, H, "c")], "#E8789A",
            smooth_it=False)
    for y in range(GROUND + 40, H, 160):
        s.shape(twinkle(540 + (y - GROUND) * 0.0, y, 16), "#F2C94C", smooth_it=False)
    return s.screen()


def beach():
    s = Scene("#BFE7F6")
    s.circle(820, 560, 120, "#FFE08A", line=True)
    for i in range(12):
        a = math.radians(i * 30)
        s.line([(820 + math.cos(a) * 150, 560 + math.sin(a) * 150), (820 + math.cos(a) * 200,
                                                                      560 + math.sin(a) * 200)], "#FFD166", 14)
    cloud(s, 250, 520, 1.1)
    cloud(s, 560, 760, 0.8)
    # the sea
    s.rect(0, 1180, W, 500, "#7FCBE3")
    for y in (1230, 1320, 1420, 1520):
        pts = [(x, y + (14 if (x // 90) % 2 else -14)) for x in range(-30, W + 60, 90)]
        s.line(pts, "#D8F1F8", 8)
    s.shape([(880, 1180), (940, 1060), (990, 1180)], WHITE, line=True, edge=True, smooth_it=False)
    s.shape([(930, 1180, "c"), (1040, 1180, "c"), (1000, 1210), (920, 1205)], "#E4572E", line=True)
    # sand
    sand = "#F6DFA6"
    s.shape([(-20, GROUND - 40), (300, GROUND - 90), (700, GROUND - 60), (1100, GROUND - 100), (1100, H, "c"), (-20, H, "c")],
            sand, line=False, smooth_it=True)
    s.line([(-20, GROUND - 40), (300, GROUND - 90), (700, GROUND - 60), (1100, GROUND - 100)], WHITE, 18)
    for (x, y) in ((140, 1900), (900, 1980), (420, 2180), (760, 2300)):
        s.shape(star(x, y, 46, 0.5), "#FF9A8B", line=True, edge=True)
    for (x, y) in ((300, 2050), (620, 1880), (980, 2230)):
        s.shape([(x, y + 30, "c"), (x - 40, y - 10), (x - 20, y - 32), (x, y - 38), (x + 20, y - 32), (x + 40, y - 10)],
                "#F7A8C4", line=True)
    # parasol and towel
    s.line([(170, 1150), (230, 1900)], "#A86A4E", 14, smooth_it=False)
    pts = [(-40, 1240), (20, 1080), (170, 1010), (320, 1080), (370, 1230), (300, 1200), (240, 1230), (170, 1200),
           (100, 1235), (30, 1205)]
    s.shape(pts, "#FF9A8B", line=True, edge=True)
    for a, b in (((20, 1080), (100, 1235)), ((170, 1010), (170, 1200)), ((320, 1080), (240, 1230))):
        s.line([a, b], WHITE, 22, smooth_it=False)
    s.shape([(600, 2000, "c"), (1000, 1960, "c"), (1040, 2160, "c"), (640, 2200, "c")], "#A8E6CF", line=True,
            edge=True, smooth_it=False)
    for k in (0.25, 0.5, 0.75):
        s.line([(600 + 400 * k, 2000 - 40 * k), (640 + 400 * k, 2200 - 40 * k)], WHITE, 18, smooth_it=False)
    # palm
    s.shape([(930, GROUND - 80), (960, 1300), (1010, 980), (1040, 980), (1000, 1300), (985, GROUND - 90)], "#C98B6B",
            line=True)
    for ang in (200, 240, 290, 330, 20):
        a = math.radians(ang)
        tip = (1020 + math.cos(a) * 260, 960 + math.sin(a) * 170 + 60)
        mid = (1020 + math.cos(a) * 140, 960 + math.sin(a) * 100 - 30)
        s.shape([(1020, 960), mid, tip, (mid[0] + 30, mid[1] + 50)], "#8FC4B0", line=True)
    return s.screen()


def rock():
    s = Scene("#2E2A3A")
    # beams of light
    for x, col in ((200, "#C9B6E4"), (540, "#F7A8C4"), (880, "#A0D8F1")):
        s.shape([(x - 30, 260, "c"), (x + 30, 260, "c"), (x + 330, GROUND, "c"), (x - 330, GROUND, "c")], col,
                smooth_it=False, opacity=0.18)
        s.rect(x - 60, 240, 120, 70, "#4A4458", rx=14, line=True)
        s.circle(x, 305, 30, "#FFE08A")
    # marquee of bulbs
    s.rect(120, 420, 840, 380, "#3E3850", rx=40, line=True)
    for i in range(17):
        x = 150 + i * 49
        s.circle(x, 448, 11, "#FFE08A")
        s.circle(x, 772, 11, "#FFE08A")
    for j in range(6):
        y = 496 + j * 48
        s.circle(148, y, 11, "#FFE08A")
        s.circle(932, y, 11, "#FFE08A")
    bolt = [(560, 470, "c"), (700, 470, "c"), (610, 600, "c"), (690, 600, "c"), (470, 760, "c"), (540, 630, "c"),
            (450, 630, "c")]
    s.shape(bolt, "#FF6FA8", line=True, edge=True, smooth_it=False)
    for (x, y, r) in ((280, 560, 44), (820, 650, 36), (330, 700, 26), (760, 520, 24)):
        s.shape(star(x, y, r), "#FFE08A", smooth_it=False)
    # speaker stacks
    for x in (30, 830):
        for k, y in enumerate((1050, 1340)):
            s.rect(x, y, 220, 290, "#3A3346", rx=16, line=True, edge=True)
            s.circle(x + 110, y + 175, 72, "#24212E", line=True)
            s.circle(x + 110, y + 175, 28, "#4A4458")
            s.circle(x + 110, y + 62, 30, "#24212E", line=True)
    # stage
    floor_boards(s, GROUND - 60, "#4A3B52", gap=110)
    s.rect(0, GROUND - 60, W, 18, "#FF6FA8")
    for (x, y) in ((120, 1900), (940, 2050), (520, 2250)):
        s.shape(star(x, y, 40), "#C9B6E4", smooth_it=False, opacity=0.8)
    return s.screen()


def winter():
    s = Scene("#D6E8F4")
    s.circle(240, 560, 90, "#FFF6E9", line=True)
    for (x, y, r) in ((130, 380, 12), (560, 320, 16), (900, 460, 12), (760, 760, 14), (360, 900, 10), (980, 1000, 12),
                      (120, 1100, 14), (640, 1120, 10), (460, 620, 12)):
        for i in range(3):
            a = math.radians(90 + 60 * i)
            s.line([(x - math.cos(a) * r * 2, y - math.sin(a) * r * 2), (x + math.cos(a) * r * 2,
                                                                         y + math.sin(a) * r * 2)], WHITE, 5,
                   smooth_it=False)
    # hills
    s.shape([(-40, 1420), (260, 1230), (560, 1380), (820, 1220), (1120, 1360), (1120, 1700, "c"), (-40, 1700, "c")], "#F4F9FC",
            line=True)
    # pines
    for (x, base, k) in ((120, 1520, 1.0), (300, 1440, 0.75), (950, 1500, 1.1), (800, 1400, 0.7)):
        s.rect(x - 18 * k, base, 36 * k, 70 * k, "#A86A4E", line=True)
        for j in range(3):
            w = (150 - j * 35) * k
            top = base - (90 + j * 110) * k
            s.shape([(x - w, top + 150 * k, "c"), (x, top - 40 * k, "c"), (x + w, top + 150 * k, "c")], "#6FAE8E",
                    line=True, smooth_it=False)
            s.shape([(x - w * 0.45, top + 40 * k), (x, top - 38 * k, "c"), (x + w * 0.45, top + 40 * k),
                     (x, top + 60 * k)], WHITE)
    # cabin with a warm window
    s.rect(470, 1180, 300, 250, "#C98B6B", line=True, edge=True)
    for y in range(1210, 1430, 45):
        s.line([(470, y), (770, y)], shade("#C98B6B"), 5, smooth_it=False)
    s.shape([(440, 1190, "c"), (620, 1050, "c"), (800, 1190, "c")], "#E4675A", line=True, smooth_it=False)
    s.shape([(440, 1190), (620, 1040), (800, 1190), (620, 1100)], WHITE, line=False)
    s.rect(520, 1250, 90, 90, "#FFE08A", line=True)
    s.line([(565, 1250), (565, 1340)], "#C98B6B", 8, smooth_it=False)
    s.rect(650, 1300, 80, 130, "#8A5A44", line=True)
    s.rect(700, 1010, 44, 110, "#A86A4E", line=True)
    for i, (dx, dy) in enumerate(((0, 0), (20, -60), (-5, -120))):
        s.circle(722 + dx, 980 + dy, 24 + i * 6, WHITE, opacity=0.8)
    # snow ground
    s.shape([(-40, GROUND - 60), (400, GROUND - 110), (800, GROUND - 70), (1120, GROUND - 110), (1120, H, "c"), (-40, H, "c")],
            WHITE, line=True)
    for (x, y) in ((180, 1950), (700, 2080), (400, 2260), (940, 1900)):
        s.shape([(x - 70, y, "c"), (x + 70, y, "c"), (x + 40, y - 24), (x - 40, y - 24)], "#E6F0F7")
    return s.screen()


def sport():
    s = Scene("#C3E8F8")
    cloud(s, 220, 440, 0.9)
    cloud(s, 820, 560, 1.0)
    # stands
    s.rect(0, 760, W, 620, "#8FA8D8", line=True)
    colours = ["#FF9A8B", "#FFE08A", "#A8E6CF", "#F7A8C4", "#A0D8F1"]
    for row in range(5):
        y = 800 + row * 110
        s.rect(0, y + 70, W, 22, shade("#8FA8D8"))
        for i in range(14):
            x = 40 + i * 78 + (row % 2) * 39
            s.circle(x, y + 40, 24, colours[(i + row) % len(colours)])
            s.circle(x, y + 10, 16, "#F1C7A5" if (i + row) % 3 else "#C68B66")
    s.rect(0, 740, W, 40, "#E4572E", line=True)
    bunting(s, 680, ["#FFE08A", "#3F8EFC", "#FF9A8B", "#A8E6CF"])
    # scoreboard
    s.rect(390, 300, 300, 200, "#3A3346", rx=20, line=True, edge=True)
    for i, x in enumerate((440, 580)):
        s.rect(x, 340, 90, 120, "#24212E", rx=12)
        s.shape(star(x + 45, 400, 36), "#FFE08A" if i == 0 else "#A8E6CF", smooth_it=False)
    s.line([(450, 500), (420, 680)], "#7A6A82", 10, smooth_it=False)
    s.line([(630, 500), (660, 680)], "#7A6A82", 10, smooth_it=False)
    # field and track
    s.rect(0, 1380, W, GROUND - 1380 - 40, "#9ED9A6")
    for x in range(0, W, 180):
        s.rect(x, 1380, 90, GROUND - 1420, "#8BCB94")
    s.rect(0, GROUND - 40, W, H - GROUND + 40, "#F28B70")
    for y in (GROUND - 40, GROUND + 150, GROUND + 340, GROUND + 530):
        s.line([(0, y), (W, y)], WHITE, 10, smooth_it=False)
    s.line([(540, GROUND - 40), (540, H)], WHITE, 8, smooth_it=False, opacity=0.6)
    return s.screen()


def office():
    s = Scene("#F4EDE4")
    # the big window over the city
    s.rect(110, 330, 860, 1080, "#CFE6F7", rx=20, line=True, edge=True)
    for (x, w, h, col) in ((140, 150, 520, "#8FA8D8"), (290, 120, 700, "#B7A0DC"), (410, 170, 420, "#6F8FB8"),
                           (580, 130, 780, "#8FA8D8"), (710, 150, 560, "#C9B6E4"), (860, 100, 660, "#6F8FB8")):
        s.rect(x, 1390 - h, w, h, col, line=True)
        for yy in range(1390 - h + 40, 1360, 70):
            for xx in range(int(x) + 20, int(x + w) - 20, 40):
                s.rect(xx, yy, 20, 30, "#FFF6D6")
    cloud(s, 330, 480, 0.7)
    s.rect(110, 330, 860, 1080, "none", rx=20, line=False)
    for x in (395, 685):
        s.rect(x - 8, 330, 16, 1080, WHITE)
    s.rect(110, 860, 860, 16, WHITE)
    s.rect(80, 1400, 920, 40, "#E3C9A8", line=True)
    # shelf with books and a clock
    s.rect(60, 1520, 300, 24, "#A86A4E", line=True)
    for i, col in enumerate(("#FF9A8B", "#A0D8F1", "#FFE08A", "#C9B6E4", "#A8E6CF")):
        h = 110 + (i % 3) * 20
        s.rect(80 + i * 50, 1520 - h, 40, h, col, line=True)
    s.circle(860, 250, 70, WHITE, line=True, edge=True)
    s.line([(860, 250), (860, 205)], INK, 8, smooth_it=False)
    s.line([(860, 250), (895, 262)], INK, 8, smooth_it=False)
    # floor
    floor_boards(s, GROUND - 60, "#C98B6B", gap=100)
    # rug
    s.shape([(180, GROUND + 120, "c"), (900, GROUND + 120, "c"), (1000, GROUND + 420, "c"), (80, GROUND + 420, "c")],
            "#C9B6E4", line=True, smooth_it=False)
    s.shape([(230, GROUND + 160, "c"), (850, GROUND + 160, "c"), (930, GROUND + 380, "c"), (150, GROUND + 380, "c")],
            "#B7A0DC", smooth_it=False)
    return s.screen()


def fairy():
    s = Scene("#E2F5EA")
    for (x, y, r) in ((140, 420, 10), (420, 330, 8), (760, 420, 12), (960, 700, 9), (260, 820, 11), (620, 720, 8),
                      (880, 1060, 10), (180, 1160, 9)):
        s.circle(x, y, r * 2.2, "#FFF6B0", opacity=0.6)
        s.circle(x, y, r, "#FFE08A")
    # vines from the top
    for x0 in (80, 420, 760, 1010):
        pts = [(x0, 240), (x0 + 30, 420), (x0 - 20, 600), (x0 + 15, 760)]
        s.line(pts, "#79AA96", 10)
        for (lx, ly) in pts[1:]:
            s.shape([(lx, ly), (lx + 50, ly - 30), (lx + 70, ly + 10), (lx + 20, ly + 25)], "#8FC4B0", line=True)
    # giant flowers
    for (x, top, col, r) in ((150, 900, "#F7A8C4", 120), (930, 820, "#C9B6E4", 140), (560, 1080, "#FFE08A", 90)):
        s.line([(x, GROUND), (x + 30, top + 300), (x, top)], "#79AA96", 22)
        s.shape([(x + 10, top + 400), (x + 140, top + 330), (x + 170, top + 390), (x + 60, top + 440)], "#8FC4B0",
                line=True)
        for i in range(6):
            a = math.radians(i * 60)
            s.circle(x + math.cos(a) * r * 0.75, top + math.sin(a) * r * 0.75, r * 0.55, col, line=True)
        s.circle(x, top, r * 0.45, "#FFE08A" if col != "#FFE08A" else "#FF9A8B", line=True)
    # toadstools
    for (x, k, col) in ((360, 1.0, "#E4675A"), (760, 0.8, "#F48FB1")):
        base = GROUND - 40
        s.rect(x - 40 * k, base - 170 * k, 80 * k, 170 * k, "#FFF6E9", rx=20, line=True)
        s.shape([(x - 160 * k, base - 150 * k), (x - 120 * k, base - 260 * k), (x, base - 320 * k),
                 (x + 120 * k, base - 260 * k), (x + 160 * k, base - 150 * k), (x, base - 170 * k)], col, line=True,
                edge=True)
        for (dx, dy, r) in ((-70, -230, 24), (20, -280, 18), (90, -210, 20)):
            s.circle(x + dx * k, base + dy * k, r * k, WHITE)
        s.rect(x - 14 * k, base - 90 * k, 28 * k, 50 * k, "#A86A4E", rx=10)
    # grass and little flowers
    s.shape([(-40, GROUND - 40), (300, GROUND - 80), (700, GROUND - 50), (1120, GROUND - 90), (1120, H, "c"), (-40, H, "c")],
            "#A8DDB5", line=True)
    for (x, y, col) in ((120, 1860, "#F7A8C4"), (420, 1950, "#FFE08A"), (760, 1880, "#C9B6E4"), (980, 2020, "#F7A8C4"),
                        (260, 2150, "#C9B6E4"), (640, 2200, "#F7A8C4"), (880, 2300, "#FFE08A")):
        for i in range(5):
            a = math.radians(90 + 72 * i)
            s.circle(x + math.cos(a) * 22, y + math.sin(a) * 22, 16, col)
        s.circle(x, y, 12, WHITE)
    return s.screen()


def space():
    s = Scene("#2B2750")
    for i in range(60):
        x = (i * 167) % W
        y = 260 + (i * 311) % 1400
        r = 4 + (i * 7) % 6
        s.circle(x, y, r, "#FFF6D6" if i % 3 else "#C9B6E4")
    for (x, y, r) in ((180, 420, 26), (880, 360, 22), (620, 980, 18), (120, 1200, 20), (980, 1150, 24)):
        s.shape(twinkle(x, y, r * 1.6), "#FFE08A", smooth_it=False)
    # ringed planet and moon
    s.circle(790, 640, 150, "#F7A8C4", line=True, edge=True)
    s.shape([(560, 700), (790, 610), (1030, 560), (1040, 600), (790, 680), (560, 740)], "#FFE08A", line=True)
    s.circle(230, 780, 90, "#E8E4F4", line=True, edge=True)
    for (dx, dy, r) in ((-30, -20, 18), (30, 30, 14), (10, -45, 10)):
        s.circle(230 + dx, 780 + dy, r, "#CFC8E4")
    # a rocket far away
    s.shape([(470, 1320, "c"), (510, 1200), (550, 1320, "c")], WHITE, line=True, edge=True)
    s.shape([(490, 1320, "c"), (530, 1320, "c"), (510, 1380, "c")], "#FFB347", smooth_it=False)
    bunting(s, 300, ["#FFE08A", "#A0D8F1", "#F7A8C4", "#A8E6CF"], sag=60)
    # moon ground
    s.shape([(-40, GROUND - 50), (260, GROUND - 100), (640, GROUND - 60), (1120, GROUND - 110), (1120, H, "c"), (-40, H, "c")],
            "#B9B0D8", line=True)
    for (x, y, rx) in ((160, 1900, 90), (620, 1820, 60), (900, 2050, 110), (340, 2250, 80), (760, 2320, 60)):
        s.shape([(x - rx, y), (x, y - rx * 0.35), (x + rx, y), (x, y + rx * 0.35)], "#A39AC8")
        s.shape([(x - rx * 0.7, y + 4), (x, y - rx * 0.18), (x + rx * 0.7, y + 4), (x, y + rx * 0.25)], "#8F86B8")
    return s.screen()


BACKGROUNDS = {"RoyalBall": royal, "BeachDay": beach, "RockStar": rock, "WinterCozy": winter, "SportDay": sport,
               "OfficeChic": office, "FairyGarden": fairy, "SpaceParty": space}

# ---------------------------------------------------------------------------------- reel pictures

P = 400


def card(colour, pattern):
    s = Scene("none")
    s.parts = []
    s.rect(14, 14, P - 28, P - 28, colour, rx=40, line=True, edge=True)
    s.rect(30, 30, P - 60, P - 60, light(colour, 0.35), rx=30)
    for (x, y) in ((80, 80), (320, 90), (70, 320), (330, 320), (200, 60)):
        if pattern == "star":
            s.shape(star(x, y, 16), WHITE, smooth_it=False, opacity=0.8)
        elif pattern == "dot":
            s.circle(x, y, 12, WHITE, opacity=0.8)
        elif pattern == "snow":
            for i in range(3):
                a = math.radians(90 + 60 * i)
                s.line([(x - math.cos(a) * 16, y - math.sin(a) * 16), (x + math.cos(a) * 16, y + math.sin(a) * 16)],
                       WHITE, 4, smooth_it=False)
        elif pattern == "heart":
            s.shape([(x, y + 14, "c"), (x - 16, y), (x - 10, y - 12), (x, y - 6, "c"), (x + 10, y - 12), (x + 16, y)],
                    WHITE, opacity=0.8)
    s.shape([(150, 6, "c"), (250, 6, "c"), (246, 42, "c"), (154, 42, "c")], "#F7A8C4", smooth_it=False, opacity=0.85)
    return s


def _emblem(s, draw, cx, cy, scale):
    d = Drawing()
    draw(d)
    x0, y0, x1, y1 = d.bounds()
    ox, oy = (x0 + x1) / 2, (y0 + y1) / 2
    k = scale / max(x1 - x0, y1 - y0)
    s.raw('<g transform="matrix(%.3f 0 0 %.3f %.1f %.1f)">%s</g>' % (k, -k, cx - ox * k, cy + oy * k,
                                                                      "\n".join(d.body())))


def _pic(colour, pattern, draws):
    s = card(colour, pattern)
    for draw, cx, cy, size in draws:
        _emblem(s, draw, cx, cy, size)
    return s.svg(P, P)


PICTURES = {
    "RoyalBall": lambda: _pic("#F7A8C4", "star", [
        (lambda d: g.tiara(d, {"c": "#F2C94C", "gem": "#F48FB1"}, crown=True), 200, 210, 250)]),
    "BeachDay": lambda: _pic("#A0D8F1", "dot", [
        (lambda d: g.sunhat(d, {"c": "#F3D98B", "t": "#FF9A8B", "flower": "#F48FB1"}), 200, 170, 250),
        (lambda d: g.hand_item(d, {"c": "#A8E6CF", "a": "#F7A8C4"}, "icecream"), 290, 280, 120)]),
    "RockStar": lambda: _pic("#8E6FC1", "star", [
        (lambda d: g.hand_item(d, {"c": "#E4572E", "t": "#2E2A3A"}, "guitar"), 200, 210, 280)]),
    "WinterCozy": lambda: _pic("#A0D8F1", "snow", [
        (lambda d: g.prop(d, {"c": "#E4675A"}, "snowman"), 200, 210, 260)]),
    "SportDay": lambda: _pic("#A8E6CF", "dot", [
        (lambda d: g.prop(d, {"c": "#F2C94C"}, "trophy"), 200, 210, 250)]),
    "OfficeChic": lambda: _pic("#C9B6E4", "dot", [
        (lambda d: g.hand_item(d, {"c": "#FF9A8B", "t": "#E57F72"}, "tote"), 170, 215, 220),
        (lambda d: g.hand_item(d, {"c": "#FFFFFF", "t": "#C98B6B", "band": "#A86A4E"}, "coffee"), 285, 250, 140)]),
    "FairyGarden": lambda: _pic("#A8E6CF", "heart", [
        (lambda d: g.prop(d, {"c": "#E4675A"}, "mushroom"), 200, 215, 250)]),
    "SpaceParty": lambda: _pic("#3A3560", "star", [
        (lambda d: g.prop(d, {"c": "#FFFFFF", "t": "#E4572E"}, "rocket"), 200, 205, 270)]),
}
