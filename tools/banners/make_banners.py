#!/usr/bin/python3
"""Draws the battle-rank banners, one per language and rank, as SVG.

The words are turned into outlines from the interface font (Comfortaa Bold), so the pictures need
no font at run time. Needs python3-fonttools and fonts-comfortaa.

    /usr/bin/python3 tools/banners/make_banners.py
"""
import os
import unicodedata

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.ttLib import TTFont

FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "localization", "banners")

# Rank 0 draw, 1 win, 2 lose; languages in id order.
WORDS = {
    "en": ["Draw!", "You Win!", "Nice Try!"],
    "vi": ["Hòa rồi!", "Chiến thắng!", "Cố lên nhé!"],
    "ru": ["Ничья!", "Победа!", "Почти!"],
    "es": ["¡Empate!", "¡Ganaste!", "¡Casi!"],
}
RANK_NAMES = ["Draw", "Win", "Lose"]

# band, band shade, band outline, tails, tails shade, tails outline, sticker
COLOURS = [
    ("#C9B6E4", "#AB9BC2", "#7E6F96", "#A0D8F1", "#88B8CD", "#5F8597", "#F7A8C4"),  # draw: lavender and sky
    ("#FFE08A", "#D9BE75", "#A08A4F", "#FF9A8B", "#D98376", "#A05E55", "#F48FB1"),  # win: butter and coral
    ("#A8E6CF", "#8FC4B0", "#5F8F7E", "#C9B6E4", "#AB9BC2", "#7E6F96", "#A0D8F1"),  # lose: mint and lavender
]
INK = "#4A3B52"
WIDTH, HEIGHT = 800, 300
TEXT_MAX_W, TEXT_MAX_H = 500, 92


def text_outline(font, text):
    """The text's outline as SVG path data in font units (y up), and its advance width."""
    cmap = font.getBestCmap()
    glyphs = font.getGlyphSet()
    hmtx = font["hmtx"]
    parts, x = [], 0
    for ch in unicodedata.normalize("NFC", text):
        name = cmap.get(ord(ch))
        if name is None:
            raise SystemExit(f"{FONT} has no glyph for {ch!r}")
        pen = SVGPathPen(glyphs)
        glyphs[name].draw(pen)
        d = pen.getCommands()
        if d:
            parts.append(f'<path transform="translate({x} 0)" d="{d}"/>')
        x += hmtx[name][0]
    return "".join(parts), x


def ribbon(c):
    band, band_shade, band_line, tail, tail_shade, tail_line, sticker = c
    w = 12  # outline
    return f"""
  <g stroke-linejoin="round" stroke-linecap="round">
    <g stroke="#FFFFFF" stroke-width="{w + 16}" fill="#FFFFFF">
      <path d="M40 118 L150 118 L150 238 L40 238 L78 178 Z"/>
      <path d="M760 118 L650 118 L650 238 L760 238 L722 178 Z"/>
      <rect x="110" y="70" width="580" height="150" rx="34"/>
    </g>
    <g stroke="{tail_line}" stroke-width="{w}">
      <path fill="{tail}" d="M40 118 L150 118 L150 238 L40 238 L78 178 Z"/>
      <path fill="{tail}" d="M760 118 L650 118 L650 238 L760 238 L722 178 Z"/>
    </g>
    <path fill="{tail_shade}" d="M150 206 L150 238 L112 238 Z"/>
    <path fill="{tail_shade}" d="M650 206 L650 238 L688 238 Z"/>
    <rect x="110" y="70" width="580" height="150" rx="34" fill="{band}" stroke="{band_line}" stroke-width="{w}"/>
    <path fill="{band_shade}" d="M116 176 L684 176 L684 188 Q684 214 658 214 L142 214 Q116 214 116 188 Z"/>
    <rect x="330" y="46" width="140" height="44" rx="6" fill="{sticker}" opacity="0.85" transform="rotate(-4 400 68)"/>
  </g>"""


def banner(font, text, colours):
    outline, advance = text_outline(font, text)
    upm = font["head"].unitsPerEm
    cap = font["OS/2"].sCapHeight or int(upm * 0.7)
    scale = min(TEXT_MAX_W / advance, TEXT_MAX_H / (cap * 1.35))
    x = (WIDTH - advance * scale) / 2
    baseline = 150 + cap * scale / 2
    glyphs = f'transform="translate({x:.1f} {baseline:.1f}) scale({scale:.5f} {-scale:.5f})"'
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" viewBox="0 0 {WIDTH} {HEIGHT}">{ribbon(colours)}
  <g {glyphs} fill="#FFFFFF" stroke="#FFFFFF" stroke-width="{14 / scale:.1f}" stroke-linejoin="round">{outline}</g>
  <g {glyphs} fill="{INK}">{outline}</g>
</svg>
"""


def main():
    font = TTFont(FONT)
    for lang, words in WORDS.items():
        folder = os.path.join(OUT, lang)
        os.makedirs(folder, exist_ok=True)
        for rank, text in enumerate(words):
            with open(os.path.join(folder, RANK_NAMES[rank] + ".svg"), "w", encoding="utf-8") as f:
                f.write(banner(font, text, COLOURS[rank]))


if __name__ == "__main__":
    main()
