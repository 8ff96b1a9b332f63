"""The hero: a small traveller in a coral hood with a green scarf and a pack, 12 x 16 art pixels.

Frame 1 stands (and starts the run), frame 2 strides (and rises), frame 3 tucks its feet one art pixel up
(the run's airborne step, and the fall that ends on a landing). Left-facing frames are mirror images.
"""

from .pixelart import from_rows

KEY = {
    "k": "ink",
    "R": "coral",
    "r": "berry",
    "S": "apricot",
    "W": "cream",
    "L": "leaf",
    "M": "moss",
    "B": "sea",
    "b": "dusk",
    "D": "slate",
    "P": "plum",
    "A": "apricot",
}

HEAD = [
    "....kkkk....",
    "..kkRRRRkk..",
    ".kRRRRRRWRk.",
    ".kRRRRRRRRRk",
    ".krRRkSSSSSk",
    ".krRkSSSSkSk",
    ".krRkSSSSkSk",
    "..krkSSWSSk.",
]

BODY_STAND = [
    ".kkkLLLLLkk.",
    "kAAkLLMBBBk.",
    "kAAkBBBBBSk.",
    "kAbkBBBBBkk.",
]

BODY_REACH = [
    ".kkkLLLLLkkk",
    "kAAkLLMBBSSk",
    "kAAkBBBBBkk.",
    "kAbkBBBBBk..",
]

LEGS = {
    "stand": [
        "..kDDDDDDk..",
        "..kDDkkDDk..",
        "..kPPk.kPPk.",
        "..kkkk.kkkk.",
    ],
    "stride": [
        "..kDDDDDDk..",
        ".kDDkkkDDDk.",
        "kPPk...kPPk.",
        "kkk.....kkk.",
    ],
    "tuck": [
        "..kDDDDDDk..",
        "..kPPkkPPk..",
        "..kkkkkkkk..",
        "............",
    ],
}

FRAMES = {
    1: HEAD + BODY_STAND + LEGS["stand"],
    2: HEAD + BODY_REACH + LEGS["stride"],
    3: HEAD + BODY_STAND + LEGS["tuck"],
}


def frame(n, facing="right"):
    """Frame n (1 to 3) as a canvas, facing right or left."""
    cv = from_rows(FRAMES[n], KEY)
    if facing == "left":
        cv.px = cv.px[:, ::-1].copy()
    return cv
