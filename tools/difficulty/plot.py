"""Draws the win-rate plot of the difficulty table as a PNG with the standard library alone
(zlib and struct): one line per player over the levels, the boss levels shaded."""
import struct
import zlib

# A 3x5 pixel font for the few words and numbers the plot writes.
_FONT = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111", "%": "101001010100101", " ": "000000000000000",
    "-": "000000111000000", "A": "010101111101101", "B": "110101110101110", "C": "111100100100111",
    "D": "110101101101110", "E": "111100110100111", "F": "111100110100100", "G": "111100101101111",
    "I": "111010010010111", "L": "100100100100111", "N": "101111111111101", "O": "111101101101111",
    "P": "111101111100100", "R": "110101110101101", "S": "111100111001111", "T": "111010010010010",
    "U": "101101101101111", "V": "101101101101010", "W": "101101111111101", "X": "101101010101101",
    "Y": "101101010010010", "H": "101101111101101", "M": "101111111101101", "K": "101101110101101",
}

COLOURS = [(46, 134, 222), (230, 126, 34), (192, 57, 43), (39, 174, 96), (142, 68, 173)]


class Canvas:
    def __init__(self, width, height, background=(255, 255, 255)):
        self.width, self.height = width, height
        self.pixels = bytearray(bytes(background) * (width * height))

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            i = (y * self.width + x) * 3
            self.pixels[i:i + 3] = bytes(colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.dot(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, thick=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            self.rect(x - thick // 2, y - thick // 2, x - thick // 2 + thick, y - thick // 2 + thick, colour)

    def text(self, x, y, words, colour, scale=2):
        for ch in words.upper():
            glyph = _FONT.get(ch, _FONT[" "])
            for row in range(5):
                for col in range(3):
                    if glyph[row * 3 + col] == "1":
                        self.rect(x + col * scale, y + row * scale, x + (col + 1) * scale, y + (row + 1) * scale, colour)
            x += 4 * scale

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.pixels[y * self.width * 3:(y + 1) * self.width * 3])
                       for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def write_plot(path, levels, series, bosses=()):
    """levels: the level numbers; series: [(name, [rate 0-1 or None per level])]; bosses: levels shaded."""
    width, height = 960, 420
    left, right, top, bottom = 70, 20, 50, 50
    c = Canvas(width, height)
    plot_w, plot_h = width - left - right, height - top - bottom
    first, last = levels[0], levels[-1]
    span = max(last - first, 1)

    def x_of(level):
        return left + round((level - first) * plot_w / span)

    def y_of(rate):
        return top + round((1.0 - rate) * plot_h)

    for level in bosses:
        x = x_of(level)
        c.rect(x - 6, top, x + 7, top + plot_h + 1, (238, 232, 250))
        c.text(min(x - 14, width - 34), top - 14, "BOSS", (120, 90, 170))
    for pct in (0, 25, 50, 75, 100):
        y = y_of(pct / 100)
        c.line(left, y, left + plot_w, y, (220, 220, 220))
        label = f"{pct}%"
        c.text(left - 10 - 8 * len(label), y - 5, label, (80, 80, 80))
    c.line(left, top, left, top + plot_h, (60, 60, 60))
    c.line(left, top + plot_h, left + plot_w, top + plot_h, (60, 60, 60))
    tick = 1 if span <= 30 else 5 if span <= 100 else 10
    for level in levels:
        if level % tick == 0 or level == first:
            x = x_of(level)
            c.line(x, top + plot_h, x, top + plot_h + 4, (60, 60, 60))
            if level % (tick * (5 if tick == 1 else 2)) == 0 or level == first:
                c.text(x - 4 * len(str(level)), top + plot_h + 8, str(level), (80, 80, 80))
    c.text(left + plot_w // 2 - 20, height - 20, "LEVEL", (60, 60, 60))
    c.text(8, 8, "FIRST-TRY WIN RATE", (60, 60, 60), scale=3)
    lx = left + plot_w - 10
    for i, (name, rates) in enumerate(reversed(series)):
        colour = COLOURS[(len(series) - 1 - i) % len(COLOURS)]
        lx -= 8 * len(name) + 34
        c.rect(lx, 14, lx + 16, 20, colour)
        c.text(lx + 22, 12, name, colour)
    for i, (name, rates) in enumerate(series):
        colour = COLOURS[i % len(COLOURS)]
        prev = None
        for level, rate in zip(levels, rates):
            if rate is None:
                prev = None
                continue
            point = (x_of(level), y_of(rate))
            if prev:
                c.line(prev[0], prev[1], point[0], point[1], colour, thick=2)
            c.rect(point[0] - 2, point[1] - 2, point[0] + 3, point[1] + 3, colour)
            prev = point
    with open(path, "wb") as f:
        f.write(c.png())
