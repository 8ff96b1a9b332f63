"""The strip plot of flashes per second over the show: the picture a maker looks at (out/flashes.png)."""

from PIL import Image, ImageDraw

import flashes

WIDTH, HEIGHT = 1600, 320
LEFT, RIGHT, TOP, BOTTOM = 40, 10, 40, 30  # margins, pixels
INK, GRID, LIMIT_COLOUR = (27, 26, 46), (200, 200, 210), (226, 60, 60)
KIND_COLOURS = {"general": (47, 127, 154), "red": (200, 40, 40), "red-uv": (230, 140, 30)}


def draw(show, path):
    """Every tick's worst second up to it, general and red, with the limit and the scene cuts."""
    image = Image.new("RGB", (WIDTH, HEIGHT), (250, 250, 250))
    pen = ImageDraw.Draw(image)
    last_tick = max(show.ticks[-1], 1)
    top = max(flashes.LIMIT * 2, max(max(v) for v in show.worst.values()) + 1)
    plot_w, plot_h = WIDTH - LEFT - RIGHT, HEIGHT - TOP - BOTTOM

    def x_of(tick):
        return LEFT + tick / last_tick * plot_w

    def y_of(count):
        return TOP + plot_h - count / top * plot_h

    for count in range(0, int(top) + 1):
        pen.line([(LEFT, y_of(count)), (WIDTH - RIGHT, y_of(count))], fill=GRID)
        pen.text((LEFT - 20, y_of(count) - 6), str(count), fill=INK)
    for second in range(0, int(last_tick * flashes.TICK_MS / 1000) + 1, 10):
        x = x_of(second * 1000 / flashes.TICK_MS)
        pen.text((x - 8, HEIGHT - BOTTOM + 8), "%ds" % second, fill=INK)
    for tick, scene in show.cuts():
        pen.line([(x_of(tick), TOP - 16), (x_of(tick), HEIGHT - BOTTOM)], fill=INK)
        pen.text((x_of(tick) + 3, TOP - 16), show.scenes[scene], fill=INK)
    pen.line([(LEFT, y_of(flashes.LIMIT)), (WIDTH - RIGHT, y_of(flashes.LIMIT))], fill=LIMIT_COLOUR, width=2)
    for kind, colour in KIND_COLOURS.items():
        pen.line([(x_of(t), y_of(c)) for t, c in zip(show.ticks, show.worst[kind])], fill=colour, width=2)
    legend = "flashes in the second up to each tick (most in any 10-degree field or the whole frame);"
    legend += " blue general, red and orange red by the older and the current definition; the red line is the"
    legend += " limit of %d" % flashes.LIMIT
    pen.text((LEFT, 6), legend, fill=INK)
    image.save(path)
