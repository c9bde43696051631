#!/usr/bin/python3
"""Cuts the game's font down to the glyphs it can draw.

    subset_font.py FONT OUT SOURCE...

Keeps printable ASCII and every other character found in the SOURCE files
(the game's code and data files: the exit question, the level tips), so a
text the game draws never lacks a glyph. Runs Debian's fonttools
(pyftsubset) with the system Python; a .ttc gives its first face. The cut
font is marked for installable embedding (OS/2 fsType 0), as the font's
licence (Apache-2.0, or the GPL with the font exception) allows.
"""
import os
import subprocess
import sys
import tempfile


def game_characters(paths):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in paths:
        with open(path, encoding="utf-8", errors="ignore") as f:
            chars.update(c for c in f.read() if ord(c) > 0x7F)
    return "".join(sorted(chars))


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    font, out, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as text:
        text.write(game_characters(sources))
    try:
        subprocess.run(["/usr/bin/python3", "-m", "fontTools.subset", font, "--font-number=0",
                        "--text-file=" + text.name, "--output-file=" + out,
                        # Our text renderers read neither OpenType layout nor hinting
                        # instructions' worth (FreeType draws it as well unhinted at these
                        # sizes): 12 kB instead of 24 kB.
                        "--layout-features=", "--no-hinting"], check=True)
    finally:
        os.unlink(text.name)
    subprocess.run(["/usr/bin/python3", "-c", ALLOW_EMBEDDING, out], check=True)


ALLOW_EMBEDDING = """
import sys
from fontTools.ttLib import TTFont
font = TTFont(sys.argv[1])
font["OS/2"].fsType = 0
font.save(sys.argv[1])
"""


if __name__ == "__main__":
    main()
