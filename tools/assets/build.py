#!/usr/bin/python3
"""Writes every picture of the show into data/ (or the directory given), and the icon into
tools/release/icons/ (or the second directory given) for the release packages and src/driver/web/icons/
for the page, the same bytes on every run.

Usage: tools/assets/build.py [OUT_DIR [ICON_DIR]]
       tools/assets/build.py --check     (builds into a temporary directory and compares with all three)
"""

import filecmp
import importlib.util
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data"))
ICONS = os.path.normpath(os.path.join(HERE, "..", "release", "icons"))
PAGE_ICONS = os.path.normpath(os.path.join(HERE, "..", "..", "src", "driver", "web", "icons"))
sys.path.insert(0, os.path.dirname(HERE))

from assets import icon, sprites  # noqa: E402


def build(out_dir, icon_dir, page_icon_dir=PAGE_ICONS):
    icon.build(icon_dir)
    icon.build(page_icon_dir, icon.PAGE_SIZES)
    sprites.build(out_dir)
    # The 3D textures come from their own package once it is there.
    if importlib.util.find_spec("assets.textures") is not None:
        from assets import textures

        textures.build(out_dir)


def differing(made_dir, committed_dir):
    """The files made into made_dir, and those of them not in committed_dir with the same bytes."""
    made = sorted(os.path.relpath(os.path.join(d, f), made_dir) for d, _, fs in os.walk(made_dir) for f in fs)
    bad = [rel for rel in made if not os.path.isfile(os.path.join(committed_dir, rel))
           or not filecmp.cmp(os.path.join(made_dir, rel), os.path.join(committed_dir, rel), shallow=False)]
    return made, bad


def check():
    """Rebuilds into a fresh directory; every file must be there in data/ (icons: tools/release/icons/ and
    src/driver/web/icons/) with the same bytes."""
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        made_dirs = {DATA: os.path.join(tmp, "data"), ICONS: os.path.join(tmp, "icons"),
                     PAGE_ICONS: os.path.join(tmp, "page-icons")}
        build(made_dirs[DATA], made_dirs[ICONS], made_dirs[PAGE_ICONS])
        for committed, made_dir in made_dirs.items():
            name = os.path.relpath(committed, os.path.dirname(os.path.dirname(HERE)))
            made, bad = differing(made_dir, committed)
            for rel in bad:
                print(f"{name}/{rel} differs from what the generator makes (run make assets)")
            print(f"{len(made) - len(bad)} of {len(made)} pictures match {name}/")
            failed = failed or bool(bad) or not made
    return 1 if failed else 0


def main():
    if sys.argv[1:] == ["--check"]:
        sys.exit(check())
    out_dir = os.path.normpath(sys.argv[1]) if len(sys.argv) > 1 else DATA
    build(out_dir, os.path.normpath(sys.argv[2]) if len(sys.argv) > 2 else ICONS)


if __name__ == "__main__":
    main()
