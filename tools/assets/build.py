#!/usr/bin/python3
"""Writes every picture of the show into data/ (or the directory given), the same bytes on every run.

Usage: tools/assets/build.py [OUT_DIR]   (OUT_DIR defaults to the repository's data/)
       tools/assets/build.py --check     (builds into a temporary directory and compares with data/)
"""

import filecmp
import importlib.util
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data"))
sys.path.insert(0, os.path.dirname(HERE))

from assets import sprites  # noqa: E402


def build(out_dir):
    sprites.build(out_dir)
    # The 3D textures come from their own package once it is there.
    if importlib.util.find_spec("assets.textures") is not None:
        from assets import textures

        textures.build(out_dir)


def check():
    """Rebuilds into a fresh directory; every file must be there in data/ with the same bytes."""
    with tempfile.TemporaryDirectory() as tmp:
        build(tmp)
        made = sorted(os.path.relpath(os.path.join(d, f), tmp) for d, _, fs in os.walk(tmp) for f in fs)
        bad = [rel for rel in made if not os.path.isfile(os.path.join(DATA, rel))
               or not filecmp.cmp(os.path.join(tmp, rel), os.path.join(DATA, rel), shallow=False)]
    for rel in bad:
        print(f"data/{rel} differs from what the generator makes (run make assets)")
    print(f"{len(made) - len(bad)} of {len(made)} pictures match data/")
    return 1 if bad or not made else 0


def main():
    if sys.argv[1:] == ["--check"]:
        sys.exit(check())
    build(os.path.normpath(sys.argv[1]) if len(sys.argv) > 1 else DATA)


if __name__ == "__main__":
    main()
