#!/usr/bin/env python3
"""The page's 8 x 16 PC font: one glyph for each of the 256 CP437 codes, taken from Debian's VGA
console fonts (PSF files with a Unicode table) through the game's own CP437 table, written as a
script that hands the page its glyph rows and the code point of each code (for the screen as text).

usage: font_atlas.py CP437_CPP OUTPUT_JS FONT.psf[.gz]...
The fonts are searched in the order given; a code none of them has fails the build, so that no cell
ever shows a wrong or empty glyph by accident."""
import base64
import gzip
import re
import struct
import sys

# Other code points that are drawn the same as the PC's (filled pointers).
LOOK_ALIKES = {0x25BA: 0x25B6, 0x25C4: 0x25C0}
BLANKS = (0, 32, 255)  # blank cells on the PC


def cp437_table(source_path):
    """The code point of each CP437 code, read from the game's table so that there is one owner."""
    text = open(source_path, encoding="utf-8").read()

    def array(name, count):
        match = re.search(name + r"\s*=\s*\{(.*?)\};", text, re.S)
        values = [int(v, 16) for v in re.findall(r"0x([0-9A-Fa-f]{4})", match.group(1))] if match else []
        if len(values) != count:
            sys.exit(f"font_atlas: {name} in {source_path} holds {len(values)} entries, not {count}")
        return values

    low = array("kLow", 32)
    house = int(re.search(r"kHouse\s*=\s*0x([0-9A-Fa-f]+)", text).group(1), 16)
    high = array("kHigh", 128)
    return [low[c] if c < 32 else house if c == 127 else c if c < 128 else high[c - 128] for c in range(256)]


def load_psf(path):
    """(glyphs, {code point: glyph index}) of an 8 x 16 PSF 1 or PSF 2 font."""
    data = open(path, "rb").read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    mapping = {}
    if data[:2] == b"\x36\x04":  # PSF 1
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        width, offset, size = 8, 4, height
        glyphs = [data[offset + i * size: offset + (i + 1) * size] for i in range(count)]
        if mode & 2:
            table = data[offset + count * size:]
            glyph = 0
            for i in range(0, len(table) - 1, 2):
                (u,) = struct.unpack("<H", table[i:i + 2])
                if u == 0xFFFF:
                    glyph += 1
                elif u != 0xFFFE and glyph < count:
                    mapping.setdefault(u, glyph)
    elif data[:4] == b"\x72\xb5\x4a\x86":  # PSF 2
        _, _, header, flags, count, size, height, width = struct.unpack("<8I", data[:32])
        glyphs = [data[header + i * size: header + (i + 1) * size] for i in range(count)]
        if flags & 1:
            for glyph, entry in enumerate(data[header + count * size:].split(b"\xff")[:count]):
                for ch in entry.split(b"\xfe")[0].decode("utf-8", "replace"):
                    mapping.setdefault(ord(ch), glyph)
    else:
        sys.exit(f"font_atlas: {path} is not a PSF font")
    if width != 8 or height != 16:
        sys.exit(f"font_atlas: {path} is {width} x {height}, not 8 x 16")
    return glyphs, mapping


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    table = cp437_table(sys.argv[1])
    fonts = [load_psf(path) for path in sys.argv[3:]]
    rows = bytearray()
    for code, point in enumerate(table):
        if code in BLANKS:
            rows += bytes(16)
            continue
        found = None
        for wanted in (point, LOOK_ALIKES.get(point)):
            for glyphs, mapping in fonts:
                if wanted is not None and wanted in mapping:
                    found = glyphs[mapping[wanted]]
                    break
            if found:
                break
        if found is None:
            sys.exit(f"font_atlas: no font given has U+{point:04X} (CP437 code {code})")
        rows += found
    with open(sys.argv[2], "w", encoding="ascii") as out:
        out.write("// Made at build time by font_atlas.py: 256 glyphs of 16 rows, one byte a row, "
                  "the leftmost pixel in the top bit.\n")
        out.write('var QUENDAR_FONT = "' + base64.b64encode(bytes(rows)).decode("ascii") + '";\n')
        out.write("var QUENDAR_UNICODE = [" + ",".join(str(point) for point in table) + "];\n")


main()
