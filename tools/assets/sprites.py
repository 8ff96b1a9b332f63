"""The pixel-art pictures of the sprite scenes."""

from . import finding, jumphero, mushroom, titles


def build(out_dir):
    """Writes the sprite scenes' pictures under out_dir."""
    for scene in (mushroom, jumphero, titles, finding):
        scene.build(out_dir)
