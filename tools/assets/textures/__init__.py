"""The smooth pictures of the 3D and screen-quad scenes: zoom, credits, tunnel and metaballs."""

from assets.textures import zoom


def build(out_dir):
    """Writes the zoom, credits, tunnel and metaballs pictures under out_dir."""
    zoom.build(out_dir)
