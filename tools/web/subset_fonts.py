#!/usr/bin/env python3
"""Cuts the fonts the browser build carries down to the glyphs the game draws: printable ASCII
and every other character its code writes (found in the sources, as themselves or as \\u escapes).
The desktop build reads the whole fonts from the machine; the page has only these.

    tools/web/subset_fonts.py OUT_DIR SOURCE_ROOT FONT...
"""
import os
import re
import shutil
import subprocess
import sys

SOURCE_DIRS = ['app', 'art', 'bot', 'controls', 'engine', 'match', 'menu', 'player', 'scenery', 'scenes']
ESCAPE = re.compile(r'\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})')


def drawn_characters(root):
    found = set(range(0x20, 0x7f))
    for d in SOURCE_DIRS:
        for folder, _, files in os.walk(os.path.join(root, d)):
            for name in files:
                if not name.endswith(('.cpp', '.h')):
                    continue
                text = open(os.path.join(folder, name), encoding='utf-8').read()
                found.update(ord(c) for c in text if ord(c) > 0x7f)
                for m in ESCAPE.finditer(text):
                    found.add(int(m.group(1) or m.group(2), 16))
    return sorted(found)


def main():
    out, root, fonts = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(out, exist_ok=True)
    unicodes = ','.join('U+%04X' % c for c in drawn_characters(root))
    # Debian's fonttools (its pyftsubset runs the system's python, whichever python runs this).
    tool = [shutil.which('pyftsubset')] if shutil.which('pyftsubset') else [sys.executable, '-m', 'fontTools.subset']
    for font in fonts:
        target = os.path.join(out, os.path.basename(font))
        # Hinting and the kerning table are kept: the page's text is drawn as the desktop's is.
        subprocess.run(tool + [font, '--unicodes=' + unicodes,
                        '--notdef-outline', '--output-file=' + target], check=True,
                       stderr=subprocess.DEVNULL)
    return 0


if __name__ == '__main__':
    sys.exit(main())
