"""Where things stand in the sprite scenes, worked out from the scenes' scripted positions.

Pixel maps put an image's top-left corner at the scripted point and draw it 1:1, so a sprite placed at y
stands on ground at y + (its feet line). All values are design pixels, y down from the top of the screen.
"""

from . import palette

A = palette.ART_PIXEL

# The hero: 12 x 16 art pixels. Standing and rising frames have their feet on the image's bottom row;
# the falling (and third run) frame tucks its feet one art pixel up, so it lands 4 pixels higher.
HERO_W, HERO_H = 12 * A, 16 * A
FEET_STAND = HERO_H  # hero_*1 and hero_*2
FEET_FALL = HERO_H - A  # hero_*3

# Spawn frames: a column of light where the hero materialises, 18 x 16 art pixels; the hero's figure inside
# sits 3 art pixels from the left (the hero appears 11 pixels right of the spawn point).
SPAWN_W, SPAWN_H = 18 * A, 16 * A
SPAWN_HERO_X = 3 * A

# Every scene's ground: the hero walks with its top-left at y = 520.
WALK_Y = 520
GROUND_Y = WALK_Y + FEET_STAND  # 584

# First mushroom scene: the hero lands with heroRight3 at (872, 433); the cap's top is under its feet.
MUSHROOM_LANDING = (872, 433)
MUSHROOM_CAP_TOP = 492  # feet at 433 + 60 = 493
MUSHROOM_CAP_X = (808, 984)  # left edge clear of the rising path (row 6 reaches x 802 at its top)
MUSHROOM_SPAWN = (820, 424)

# Jump-hero platforms: (name, top y, left x, right x). The top is the landing frame's feet line rounded
# down to the art grid; x spans the landing and the take-off positions with some margin.
# Landing (falling frame) and take-off (rising frame) top-left corners per platform:
#   A (756, 359) / (766, 356)   B (417, 293) / (427, 290)   C (153, 337) / (159, 334)
#   D (183, 131) / (166, 125)   E (466, 59) / (448, 57)     F (728, 97) / stands at (718, 92)
PLATFORMS = [
    ("A", 420, 740, 832),
    ("B", 352, 400, 492),
    ("C", 396, 136, 228),
    ("D", 188, 156, 244),
    ("E", 120, 432, 528),
    ("F", 156, 700, 792),
]
JUMP_SPAWN = (35, 520)
JUMP_PERCH = (718, 92)
SHIP1_Y, SHIP2_Y = 30, 24
SHIP1_W, SHIP1_H = 48 * A, 18 * A  # narrower than its 1.37 s crossing (it leaves on the left)
# The second ship hides the hero at its perch when the hero vanishes (k = 1195 ms: ship's left edge at 495):
# its hull spans the hero's rows 92..156 (rows 68..132 of the ship image); it hides the whole figure for
# k = 1162..1402 ms.
SHIP2_W, SHIP2_H = 80 * A, 44 * A

# Finding scene (screen quads at 2.5 units, 370.8 pixels per unit, square pixels at 0.9656 for the strips).
FIND_HERO_FRAME = (96, 64)  # 4 frames: 384 x 64
FIND_SPAWN_FRAME = (48, 96)  # 8 frames: 384 x 96
FIND_GROUND_Y = 616  # running hero's centre at y 586.1, feet 30.9 below
FIND_LEDGE = (752, 512)  # left edge and top of the vrolp's ledge; the leap ends beside its lip
FIND_TARGET_CENTRE = (820, 469)
FIND_TARGET_ART = 6  # OO.png is drawn at 0.724: 6 image pixels per art pixel come out about 4.3 on screen

# Title and end words: 1024-wide strips placed at x 0 on rows 36, 256 and 356.
WORD_ROWS = {"top": 36, "middle": 256, "bottom": 356}
