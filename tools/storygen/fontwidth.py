"""Widths of text in a TrueType/OpenType font (advance widths only), to wrap narration lines."""

import struct


class Font:
    def __init__(self, path):
        with open(path, "rb") as fh:
            self.data = fh.read()
        num = struct.unpack(">H", self.data[4:6])[0]
        self.tables = {}
        for i in range(num):
            tag, _, off, length = struct.unpack(">4sIII", self.data[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = (off, length)
        off = self.tables["head"][0]
        self.units = struct.unpack(">H", self.data[off + 18:off + 20])[0]
        off = self.tables["hhea"][0]
        self.metrics = struct.unpack(">H", self.data[off + 34:off + 36])[0]
        self.cmap = self._cmap()

    def _cmap(self):
        base = self.tables["cmap"][0]
        n = struct.unpack(">H", self.data[base + 2:base + 4])[0]
        best = None
        for i in range(n):
            pid, eid, off = struct.unpack(">HHI", self.data[base + 4 + 8 * i:base + 12 + 8 * i])
            fmt = struct.unpack(">H", self.data[base + off:base + off + 2])[0]
            if pid == 3 and fmt in (4, 12) and (best is None or fmt == 12):
                best = (base + off, fmt)
        table = {}
        start, fmt = best
        d = self.data
        if fmt == 4:
            segs = struct.unpack(">H", d[start + 6:start + 8])[0] // 2
            ends = struct.unpack(">%dH" % segs, d[start + 14:start + 14 + 2 * segs])
            p = start + 16 + 2 * segs
            starts = struct.unpack(">%dH" % segs, d[p:p + 2 * segs])
            deltas = struct.unpack(">%dh" % segs, d[p + 2 * segs:p + 4 * segs])
            ro_pos = p + 4 * segs
            ros = struct.unpack(">%dH" % segs, d[ro_pos:ro_pos + 2 * segs])
            for s in range(segs):
                for c in range(starts[s], ends[s] + 1):
                    if c == 0xFFFF:
                        continue
                    if ros[s] == 0:
                        g = (c + deltas[s]) & 0xFFFF
                    else:
                        a = ro_pos + 2 * s + ros[s] + 2 * (c - starts[s])
                        g = struct.unpack(">H", d[a:a + 2])[0]
                        if g:
                            g = (g + deltas[s]) & 0xFFFF
                    table[c] = g
        else:
            groups = struct.unpack(">I", d[start + 12:start + 16])[0]
            for k in range(groups):
                s, e, g = struct.unpack(">III", d[start + 16 + 12 * k:start + 28 + 12 * k])
                for c in range(s, e + 1):
                    table[c] = g + c - s
        return table

    def advance(self, glyph):
        off = self.tables["hmtx"][0]
        i = min(glyph, self.metrics - 1)
        return struct.unpack(">H", self.data[off + 4 * i:off + 4 * i + 2])[0]

    def width(self, text, size):
        return sum(self.advance(self.cmap.get(ord(ch), 0)) for ch in text) * size / self.units
