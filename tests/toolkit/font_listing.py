"""Lists the outlines of some characters of a font as fontTools reads them
from the font file, for the text-outline tests to compare with.

    font_listing.py PATTERN CODEPOINT...

PATTERN is a fontconfig pattern (the file is chosen by fc-match, as the
library chooses it); each CODEPOINT is hexadecimal. Prints, in font units:

    file PATH
    cell WINASCENT+WINDESCENT
    glyph CODEPOINT ADVANCE
    M x y | L x y | Q x y ... (control points, then the point on the curve)
    C x y x y x y | Z      (one line per pen command; Z closes a contour)

Exits with 3 when fontTools or fc-match is missing."""
import subprocess
import sys

try:
    from fontTools.pens.recordingPen import DecomposingRecordingPen
    from fontTools.ttLib import TTFont
except ImportError:
    print("fontTools is not installed (Debian package python3-fonttools)")
    sys.exit(3)


def main():
    pattern = sys.argv[1]
    try:
        path = subprocess.run(["fc-match", "--format=%{file}", pattern], check=True,
                              capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        print("fc-match is not installed (Debian package fontconfig)")
        sys.exit(3)
    font = TTFont(path)
    os2 = font["OS/2"]
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    print("file", path)
    print("cell", os2.usWinAscent + os2.usWinDescent)
    for code in sys.argv[2:]:
        name = cmap[int(code, 16)]
        print("glyph", code, font["hmtx"][name][0])
        pen = DecomposingRecordingPen(glyphs)  # accents and the like: their parts
        glyphs[name].draw(pen)
        for command, points in pen.value:
            letter = {"moveTo": "M", "lineTo": "L", "qCurveTo": "Q", "curveTo": "C",
                      "closePath": "Z", "endPath": "Z"}[command]
            print(letter, *[f"{v}" for p in points for v in p])


main()
