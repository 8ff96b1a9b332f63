"""The pixel-art pictures of the sprite scenes."""


def build(out_dir):
    """Writes the sprite scenes' pictures under out_dir."""
