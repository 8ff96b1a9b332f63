#!/usr/bin/python3
"""Writes every picture of the show into data/ (or the directory given), the same bytes on every run.

Usage: tools/assets/build.py [OUT_DIR]   (OUT_DIR defaults to the repository's data/)
"""

import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from assets import sprites  # noqa: E402


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "data")
    out_dir = os.path.normpath(out_dir)
    sprites.build(out_dir)
    # The 3D textures come from their own package once it is there.
    if importlib.util.find_spec("assets.textures") is not None:
        from assets import textures

        textures.build(out_dir)


if __name__ == "__main__":
    main()
