"""The smooth pictures of the 3D and screen-quad scenes: zoom, credits, tunnel and metaballs."""

from assets.textures import credits, metavrolp, tunnel, zoom


def build(out_dir):
    """Writes the zoom, credits, tunnel and metaballs pictures under out_dir."""
    zoom.build(out_dir)
    credits.build(out_dir)
    tunnel.build(out_dir)
    metavrolp.build(out_dir)
