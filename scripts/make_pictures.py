#!/usr/bin/env python3
"""Writes the pictures of the sample working folder gamedata/.

    make_pictures.py            write them into gamedata/
    make_pictures.py --check    exit 1 when a file in gamedata/ differs from
                                what this script writes
    make_pictures.py --help     this text; any other argument is refused

Every picture is an uncompressed 32-bit TGA (top row first) made here from
its description, so the folder holds nothing the project did not make; the
Info window's text pages (help_pages.py) are run-length coded TGAs. The
mouse cursors keep the game's ".ani" names and hold PNG pictures, whose
signature tells the reader the format whatever the extension; they are
stored without compression, so every zlib writes the same bytes.
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import help_pages  # noqa: E402
import pixel_font  # noqa: E402
import sample_maker  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gamedata")

WHITE = 0xFFFFFFFF
CLEAR = 0x00FFFFFF


def tga(width, height, texel):
    """The TGA bytes of a picture whose ARGB texel at (x, y) is texel(x, y)."""
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 0x28)
    body = bytearray()
    for y in range(height):
        for x in range(width):
            body += struct.pack("<I", texel(x, y))
    return header + bytes(body)


def frame():
    # Fills and outlines stretch the top-left texel, tinted by their colour.
    return tga(4, 4, lambda x, y: WHITE)


def outline():
    # A one-texel white border around a clear middle.
    return tga(16, 16, lambda x, y: WHITE if x in (0, 15) or y in (0, 15) else CLEAR)


# --- Mouse cursors ---------------------------------------------------------

def png(width, height, texel):
    """The PNG bytes of a picture whose ARGB texel at (x, y) is texel(x, y)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no row filter
        for x in range(width):
            argb = texel(x, y)
            raw += bytes(((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24))
    stream = bytearray(b"\x78\x01")
    for start in range(0, len(raw), 0xFFFF):
        block = raw[start:start + 0xFFFF]
        final = 1 if start + 0xFFFF >= len(raw) else 0
        stream += struct.pack("<BHH", final, len(block), len(block) ^ 0xFFFF) + block
    stream += struct.pack(">I", zlib.adler32(bytes(raw)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", bytes(stream)) + chunk(b"IEND", b"")


# The arrow, hot spot at its tip (the top-left pixel): X outline, . fill.
ARROW = [
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.....XXXXX",
    "X..X..X",
    "X.X X..X",
    "XX  X..X",
    "X    X..X",
    "     X..X",
    "      XX",
]
BLACK = 0xFF000000
CURSOR_SIZE = 32
BADGE_LEFT, BADGE_TOP, BADGE_SIZE = 14, 16, 12

# Each cursor is the arrow with a badge of its own colour; the normal one has none.
CURSOR_BADGES = {
    "normal": None,
    "mouseon": 0xFF40C0FF,
    "drag": 0xFFFFD040,
    "wait": 0xFF8080FF,
    "attack": 0xFFFF3030,
    "skill": 0xFFC040FF,
    "land": 0xFF40B040,
    "sail": 0xFF3070FF,
    "forbid": 0xFF900000,
    "pick": 0xFFFFA020,
    "camera": 0xFFB0B0B0,
    "chat": 0xFF60FF90,
    "mouseright": 0xFF20E0E0,
    "mouseclick": 0xFFFFFFFF,
    "hide": 0xFF404040,
    "search": 0xFFFFFF80,
    "block": 0xFFA06030,
    "repair": 0xFF808000,
    "feed": 0xFFFF80C0,
}


def cursor(badge):
    def texel(x, y):
        row = ARROW[y] if y < len(ARROW) else ""
        mark = row[x] if x < len(row) else " "
        if mark == "X":
            return BLACK
        if mark == ".":
            return WHITE
        if badge is not None and BADGE_LEFT <= x < BADGE_LEFT + BADGE_SIZE and BADGE_TOP <= y < BADGE_TOP + BADGE_SIZE:
            rim = x in (BADGE_LEFT, BADGE_LEFT + BADGE_SIZE - 1) or y in (BADGE_TOP, BADGE_TOP + BADGE_SIZE - 1)
            return BLACK if rim else badge
        return CLEAR
    return lambda: png(CURSOR_SIZE, CURSOR_SIZE, texel)


def inside_ellipse(x, y, centre_x, centre_y, radius_x, radius_y):
    """Whether the texel centre lies inside the ellipse."""
    dx = (x + 0.5 - centre_x) / radius_x
    dy = (y + 0.5 - centre_y) / radius_y
    return dx * dx + dy * dy <= 1.0


def shadow():
    # A soft dark blob: black, its alpha falling from the middle outwards.
    def texel(x, y):
        dx, dy = (x + 0.5 - 8) / 8.0, (y + 0.5 - 8) / 8.0
        alpha = max(0.0, 1.0 - (dx * dx + dy * dy)) * 255
        return int(alpha) << 24
    return tga(16, 16, texel)


def ring():
    # A white ring, clear inside and out; decals take their colour from it.
    def texel(x, y):
        return WHITE if inside_ellipse(x, y, 8, 8, 8, 8) and not inside_ellipse(x, y, 8, 8, 5.5, 5.5) else CLEAR
    return tga(16, 16, texel)


def footprint():
    # A sole: a dark oval, the heel apart from the ball of the foot.
    def texel(x, y):
        sole = inside_ellipse(x, y, 4, 5, 3.5, 4.5) or inside_ellipse(x, y, 4, 12.5, 2.5, 3)
        return 0xFF503C28 if sole else 0x00503C28
    return tga(8, 16, texel)


def arrow():
    # A white arrow pointing to the top of the picture (the decal's forward
    # direction): a head over the top half, a shaft below it.
    def texel(x, y):
        head = y < 8 and abs(x + 0.5 - 8) <= y + 0.5
        shaft = y >= 8 and 5 <= x < 11
        return WHITE if head or shaft else CLEAR
    return tga(16, 16, texel)


def ime_background():
    # The IME box's panel: dark blue with a lighter edge; the box stretches
    # it to 150 x 300 pixels and draws it translucent.
    edge, middle = 0xFF8090C0, 0xFF202848
    return tga(32, 32, lambda x, y: edge if x in (0, 31) or y in (0, 31) else middle)


def mix(a, b, t):
    """The ARGB colour t of the way from a to b."""
    return sum(int(((a >> s) & 0xFF) + (((b >> s) & 0xFF) - ((a >> s) & 0xFF)) * t) << s for s in (0, 8, 16, 24))


def loading():
    # The loading screen's picture, cut into its twelve tiles of 32 x 32
    # texels (four across, three down): a ship under sail on the horizon,
    # the sun high in the top-right tile.
    horizon = 56
    sky_top, sky_low = 0xFF2C5C9C, 0xFF9CC4E4
    sea_high, sea_low = 0xFF2A6A9A, 0xFF0C2848
    sun, hull, mast, sail = 0xFFF4D86A, 0xFF3A2818, 0xFF4A3420, 0xFFE8E0C8

    def texel(x, y):
        if inside_ellipse(x, y, 112, 18, 9, 9):
            return sun
        if 32 <= x < 60 and horizon - 6 <= y < horizon + 2 and abs(x + 0.5 - 46) <= 14 - (y - (horizon - 6)):
            return hull
        if x == 45 and 24 <= y < horizon - 6:
            return mast
        if 34 <= x < 45 and 26 <= y < horizon - 8 and 45 - x <= (y - 26) * 11 // 20 + 1:
            return sail
        if y < horizon:
            return mix(sky_top, sky_low, y / horizon)
        return mix(sea_high, sea_low, (y - horizon) / (95 - horizon))
    return tga(128, 96, texel)


PICTURES = {
    "texture/ui/frame.tga": frame,
    "texture/ui/outline.tga": outline,
    # Ground decals: the shade table's textures, footprints and the arrow
    # that points the way.
    "texture/effect/shadow.tga": shadow,
    "texture/effect/ring.tga": ring,
    "texture/effect/pug.tga": footprint,
    "texture/effect/inarraw.tga": arrow,
    "texture/ui/ime/background.tga": ime_background,
    "texture/ui/loading.tga": loading,
}
PICTURES.update({"cursor/%s.ani" % name: cursor(badge) for name, badge in CURSOR_BADGES.items()})
# The lit layers of the sample models (scripts/txt/lit.tx): the hair's base
# texture and two glows a part chooses between.
PICTURES.update({
    "texture/character/hair01.tga": lambda: tga(8, 8, lambda x, y: 0xFF6A4A2A),
    "texture/lit/glow_a.tga": lambda: tga(8, 8, lambda x, y: 0xFFFFE080 if (x + y) % 2 else 0xFFFFC040),
    "texture/lit/glow_b.tga": lambda: tga(8, 8, lambda x, y: 0xFF80E0FF if (x + y) % 2 else 0xFF40C0FF),
})


# --- Picture grid ----------------------------------------------------------

GRID_BUTTON = 16
# The page buttons' four states: normal, mouse over, pressed, disabled.
GRID_BUTTON_STATES = [(0xFF3A5A8A, WHITE), (0xFF5A80C0, WHITE), (0xFF203C68, 0xFFD0D0D0), (0xFF606060, 0xFF909090)]


def grid_buttons():
    # Row 0 the previous-page button (an arrow to the left), row 1 the
    # next-page button (to the right); the states side by side.
    def texel(x, y):
        face, mark = GRID_BUTTON_STATES[x // GRID_BUTTON]
        bx, by = x % GRID_BUTTON, y % GRID_BUTTON
        if bx in (0, GRID_BUTTON - 1) or by in (0, GRID_BUTTON - 1):
            return BLACK
        reach = abs(by + 0.5 - GRID_BUTTON / 2)
        tip = GRID_BUTTON - 5 - bx if y >= GRID_BUTTON else bx - 4
        return mark if 0 <= tip and reach <= tip * 0.8 and 4 <= bx <= GRID_BUTTON - 5 else face
    return tga(4 * GRID_BUTTON, 2 * GRID_BUTTON, texel)


def grid_size_handle():
    # Three diagonal ridges in the lower right corner, clear elsewhere.
    def texel(x, y):
        ridge = x + y >= 11 and (x + y) % 4 == 3
        return 0xFFE0E0E0 if ridge else CLEAR
    return tga(12, 12, texel)


PICTURES.update({
    "texture/ui/grid/button.tga": grid_buttons,
    "texture/ui/grid/size.tga": grid_size_handle,
})


# --- Tree views ------------------------------------------------------------

TREE_PREFIX = 16


def tree_prefix():
    # A boxed plus (collapsed) and a boxed minus (expanded) side by side.
    def texel(x, y):
        bx, by = x % TREE_PREFIX, y
        if bx in (2, TREE_PREFIX - 3) and 2 <= by <= TREE_PREFIX - 3 or \
                by in (2, TREE_PREFIX - 3) and 2 <= bx <= TREE_PREFIX - 3:
            return 0xFF404040
        if not (3 <= bx <= TREE_PREFIX - 4 and 3 <= by <= TREE_PREFIX - 4):
            return CLEAR
        across = by in (7, 8) and 5 <= bx <= TREE_PREFIX - 6
        down = x < TREE_PREFIX and bx in (7, 8) and 5 <= by <= TREE_PREFIX - 6
        return BLACK if across or down else WHITE
    return tga(2 * TREE_PREFIX, TREE_PREFIX, texel)


def cell_frame(colour, thickness):
    # The frame drawn over every cell of a grid node, or its selected cell.
    def texel(x, y):
        edge = min(x, y, 31 - x, 31 - y) < thickness
        return colour if edge else CLEAR
    return lambda: tga(32, 32, texel)


PICTURES.update({
    "texture/ui/tree/prefix.tga": tree_prefix,
    "texture/editor/frame01.tga": cell_frame(0xFF8090A0, 1),
    "texture/editor/frame02.tga": cell_frame(0xFFFFD020, 2),
})


# --- Quest pages -----------------------------------------------------------
# The reward frames: a plain one from (81, 0) and a gold one from (81, 39),
# 156 x 38 texels each, in a sheet whose left part stays clear.


def reward_frames():
    # Dark slots, on which the quest page's grey reward words read: plain
    # with a brown rim, chosen with a gold one on a dark gold ground.
    def texel(x, y):
        if x < 81:
            return CLEAR
        bx, by = x - 81, y % 39
        if by == 38:
            return CLEAR
        edge = min(bx, by, 155 - bx, 37 - by)
        if y < 39:
            return 0xFF8A7A5A if edge < 1 else 0xFF0A0A0A
        return 0xFFFFC020 if edge < 2 else 0xFF120C04
    return tga(237, 77, texel)


def error_icon():
    # A red square with a white cross: a picture that could not be found.
    def texel(x, y):
        if x in (0, 31) or y in (0, 31):
            return 0xFF600000
        return WHITE if abs(x - y) < 2 or abs(x + y - 31) < 2 else 0xFFC02020
    return tga(32, 32, texel)


def coin_icon(colour, rim):
    def texel(x, y):
        d = (x - 15.5) ** 2 + (y - 15.5) ** 2
        if d > 14 ** 2:
            return CLEAR
        return rim if d > 11 ** 2 else colour
    return lambda: tga(32, 32, texel)


PICTURES.update({
    "texture/ui/QQ2.tga": reward_frames,
    "texture/ui/system/error.tga": error_icon,
    "texture/icon/gold.tga": coin_icon(0xFFFFD040, 0xFFA07010),
    "texture/icon/points.tga": coin_icon(0xFF60A0FF, 0xFF204080),
})


# --- 3D ground cursors --------------------------------------------------------


def selection_cursor():
    # Four white corner brackets round a clear middle; the selection cursor
    # tints its decal blue.
    def texel(x, y):
        near_x, near_y = min(x, 15 - x), min(y, 15 - y)
        return WHITE if (near_x < 2 and near_y < 6) or (near_y < 2 and near_x < 6) else CLEAR
    return tga(16, 16, texel)


PICTURES["texture/effect/sel1.tga"] = selection_cursor


# --- Form controls ---------------------------------------------------------
# A button's four states side by side (normal, mouse over, pressed,
# disabled), 16 x 16 each, stretched to the button; a check box's two
# states (clear, ticked). The caption stands at the button's top left, so
# the face runs to the top and left edges, and the button stands out by a
# darker rim on its bottom and right only, which lie beyond the caption:
# no bevel passes under a caption's first letter however far the picture is
# stretched.


def button_states():
    # Face and darker rim of each state.
    shades = [(0xFF506C90, 0xFF2C3C54), (0xFF6A88B0, 0xFF3C5070),
              (0xFF3C5270, 0xFF5C789C), (0xFF707070, 0xFF4A4A4A)]

    def texel(x, y):
        face, rim = shades[x // 16]
        return rim if x % 16 == 15 or y == 15 else face
    return tga(64, 16, texel)


def check_states():
    # The check box is drawn as the item places are, their light rim round
    # their dark middle, like every ground the forms' light texts lie on;
    # ticked in the titles' gold by a two-texel stroke.
    def ticked(bx, y):
        short = 3 <= bx <= 6 and y - bx in (5, 6)
        long = 6 <= bx <= 12 and bx + y in (17, 18)
        return short or long

    def texel(x, y):
        bx = x % 16
        if bx in (0, 15) or y in (0, 15):
            return SLOT_RIM
        return 0xFFFFE070 if x >= 16 and ticked(bx, y) else SLOT_MIDDLE
    return tga(32, 16, texel)


def nine_cells(edge, middle):
    # A frame as a three-by-three atlas of 4 x 4 cells as the frame picture
    # lays its border pieces out, each with the edge on its own sides, and
    # the plain middle in the free cell at (2, 2).
    sides = {(0, 0): "tl", (1, 0): "bl", (2, 0): "br", (0, 1): "tr", (1, 1): "t", (2, 1): "l",
             (0, 2): "b", (1, 2): "r", (2, 2): ""}

    def texel(x, y):
        side, cx, cy = sides[(x // 4, y // 4)], x % 4, y % 4
        on_edge = ("t" in side and cy == 0 or "b" in side and cy == 3 or
                   "l" in side and cx == 0 or "r" in side and cx == 3)
        return edge if on_edge else middle
    return tga(12, 12, texel)


def panel():
    # The forms' frame: a solid dark middle, so nothing behind a window
    # shows through its texts.
    return nine_cells(0xFF8090C0, 0xFF202848)


def menu():
    # The pop-up menus' frame: a light middle under their dark entries.
    return nine_cells(0xFF404858, 0xFFEEE6D2)


def map_frame():
    # The minimap's frame: the panel's edge round a clear middle, through
    # which the minimap, drawn before the windows, shows.
    return nine_cells(0xFF8090C0, CLEAR)


def paper():
    # The white ground under the pages whose texts are dark (kPageGround of
    # the GUI): plain, so it stretches to any size.
    return tga(4, 4, lambda x, y: 0xFFFFFFFF)


def banner():
    # The area title's band across the screen, a third of the way down: its
    # left end, middle and right end are this one plain opaque column, the
    # middle stretched to the title's width. It is as high as two lines, so
    # that a text across the screen, drawn at the same height while the
    # title shows, stands in its upper half and the title in its lower half,
    # both on the dark ground and neither over the other.
    return tga(8, 48, lambda x, y: 0xFF080C18)


def slot_frame():
    # A fast bar slot: a 32 x 32 well, as dark as the sunken field, inside a
    # one-texel light rim. Slots stand 33 apart, so neighbours share a rim.
    def texel(x, y):
        return 0xFF8890A8 if x in (0, 33) or y in (0, 33) else 0xFF0C1228
    return tga(34, 34, texel)


PICTURES.update({
    "texture/ui/fastslot.tga": slot_frame,
    "texture/ui/button.tga": button_states,
    "texture/ui/check.tga": check_states,
    "texture/ui/panel.tga": panel,
    "texture/ui/menu.tga": menu,
    "texture/ui/mapframe.tga": map_frame,
    "texture/ui/paper.tga": paper,
    "texture/ui/banner.tga": banner,
})


# --- HUD -------------------------------------------------------------------
# The game windows' small pieces in one atlas: three bar fills of 64 x 8
# (life red, mana blue, experience gold) down the left, then the team
# leader's crown (12 x 12 at (64, 0)), the bag's closed and open locks
# (16 x 16 at (80, 0) and (96, 0)), the sunken field behind a text line
# (a plain dark 8 x 8 at (112, 0), stretched), the light blue bar under a
# pop-up menu's chosen entry (a plain 8 x 8 at (120, 0)), the chat lists'
# backing (a plain 8 x 8 at (112, 8)), dark enough that every channel's
# colour reads on it over the brightest ground, and still showing the world,
# a plain black 8 x 8 at (120, 8) and the pale blue bar under a chosen row
# on paper (a plain 8 x 8 at (112, 16)).


def hud():
    bars = [0xFFC03030, 0xFF3050C0, 0xFFD0A020]

    def crown(x, y):
        return 2 <= y <= 9 and (y >= 6 or x in (1, 2, 5, 6, 9, 10))

    # A padlock: a body with a keyhole under a two-pixel shackle. Closed,
    # both legs of the shackle reach the body; open, the shackle stands two
    # pixels higher and its right leg hangs short of the body.
    def lock(x, y, closed):
        top = 2 if closed else 0
        bow = y in (top, top + 1) and 4 <= x <= 11
        left_leg = top + 2 <= y <= 7 and x in (4, 5)
        right_leg = top + 2 <= y <= (7 if closed else 3) and x in (10, 11)
        body = 8 <= y <= 14 and 2 <= x <= 13 and not (x in (7, 8) and 10 <= y <= 12)
        return body or bow or left_leg or right_leg

    def texel(x, y):
        if x < 64:
            if y >= 24:
                return 0
            return 0xFF101010 if y % 8 in (0, 7) else bars[y // 8]
        if x < 76:
            return 0xFFE0C020 if y < 12 and crown(x - 64, y) else 0
        if 80 <= x < 112 and y < 16:
            return 0xFFB0B0B8 if lock(x % 16, y, x < 96) else 0
        if 112 <= x < 120 and y < 8:
            return 0xFF0C1228
        if 120 <= x < 128 and y < 8:
            return 0xFFA8C4EC
        if 112 <= x < 120 and 8 <= y < 16:
            return 0xE6080C18
        if 120 <= x < 128 and 8 <= y < 16:
            return 0xFF000000
        if 112 <= x < 120 and 16 <= y < 24:
            return 0xFFD8E4F4
        return 0
    return tga(128, 32, texel)


PICTURES.update({
    "texture/ui/hud.tga": hud,
})


# --- Item places -----------------------------------------------------------
# The frame of an item's place, 32 x 32: a light rim round a sunken middle,
# under the single slots of the bag, the forge and equipment making and
# under the cells of the item grids, so that an empty place shows where an
# item goes; an item's icon covers it whole. The atlas holds the plain frame
# first, then one frame for each equipment place with the place's name in
# its middle, quieter than the rim yet readable on the sunken middle.

SLOT = 32
SLOT_RIM = 0xFF8090C0
SLOT_MIDDLE = 0xFF101630
SLOT_WORD = 0xFF8C98BC
SLOT_WORDS = ["", "Head", "Neck", "Body", "Glove", "Feet", "Left", "Right", "Ring", "Bin"]
# The texels a word keeps clear of the rim on each side.
SLOT_WORD_MARGIN = 1


def _glyph_columns(char):
    # The first and the last inked column of a glyph (0 and 0 for a space).
    inked = [x for x in range(pixel_font.WIDTH)
             if any(pixel_font.inked(char, x, y) for y in range(pixel_font.HEIGHT))]
    return (inked[0], inked[-1]) if inked else (0, 0)


def _word_width(word):
    # A word set close, each glyph as wide as its ink and a texel apart,
    # so that a five-letter name fits inside a frame.
    return sum(last - first + 2 for first, last in map(_glyph_columns, word)) - 1


def _word_inked(word, x, y):
    # The word's glyphs set close and centred on the frame, their base line
    # a little below its middle.
    x -= (SLOT - _word_width(word) + 1) // 2
    y -= (SLOT - 7) // 2
    for char in word:
        first, last = _glyph_columns(char)
        if 0 <= x <= last - first:
            return 0 <= y < pixel_font.HEIGHT and pixel_font.inked(char, first + x, y)
        x -= last - first + 2
    return False


def _check_slot_words():
    for word in SLOT_WORDS:
        if _word_width(word) > SLOT - 2 - 2 * SLOT_WORD_MARGIN:
            raise ValueError("the place's name %r is wider than its frame" % word)


def _text_inked(text, x, y):
    # Whether texel (x, y) of the text, from its first glyph's top left, is
    # inked.
    if not 0 <= x < pixel_font.text_width(text) or not 0 <= y < pixel_font.HEIGHT:
        return False
    return pixel_font.inked(text[x // pixel_font.ADVANCE], x % pixel_font.ADVANCE, y)


def item_places():
    _check_slot_words()

    def texel(x, y):
        word, cx = SLOT_WORDS[x // SLOT], x % SLOT
        if cx in (0, SLOT - 1) or y in (0, SLOT - 1):
            return SLOT_RIM
        return SLOT_WORD if _word_inked(word, cx, y) else SLOT_MIDDLE
    return tga(SLOT * len(SLOT_WORDS), SLOT, texel)


# A stall's cell: as wide as a good's name, its icon in the middle, where
# the plain frame stands; the rest is clear for the name above and the
# price below.
STALL_CELL = 76


def stall_cell():
    left = (STALL_CELL - SLOT) // 2

    def texel(x, y):
        if not left <= x < left + SLOT:
            return CLEAR
        cx = x - left
        return SLOT_RIM if cx in (0, SLOT - 1) or y in (0, SLOT - 1) else SLOT_MIDDLE
    return tga(STALL_CELL, SLOT, texel)


# The forge's title while it mills: the word in the titles' gold on the
# forms' ground, laid over the forge's own title.
def milling_title():
    def texel(x, y):
        return 0xFFFFE070 if _text_inked("Milling", x, y - 3) else 0xFF202848
    return tga(48, 16, texel)


PICTURES.update({
    "texture/ui/slot.tga": item_places,
    "texture/ui/stallcell.tga": stall_cell,
    "texture/ui/milling.tga": milling_title,
})


# --- Item icons ------------------------------------------------------------
# A 32 x 32 tile in the item's colour with a darker rim and a light mark, so
# the sample items tell apart in the bag.


def item_icon(colour, mark):
    def texel(x, y):
        if x in (0, 31) or y in (0, 31):
            return 0xFF202020
        if mark(x, y):
            return 0xFFF0F0E0
        return colour
    return lambda: tga(32, 32, texel)


def diagonal(x, y):
    return abs(x - y) < 2 and 6 < x < 26


def round_mark(x, y):
    return (x - 15.5) ** 2 + (y - 15.5) ** 2 < 8 ** 2


def bar_mark(x, y):
    return 8 < x < 23 and 12 < y < 19


# The icons of things a player knows by their shape: each a tile of a plain
# ground with the thing's layers drawn over it, the last layer that covers a
# texel giving its colour.
def shape_icon(ground, *layers):
    def texel(x, y):
        if x in (0, 31) or y in (0, 31):
            return 0xFF202020
        colour = ground
        for covers, layer_colour in layers:
            if covers(x, y):
                colour = layer_colour
        return colour
    return lambda: tga(32, 32, texel)


ICON_GROUND = 0xFF3A4650


def sword_blade(x, y):
    # From the guard at the lower left up to the point at the upper right.
    return abs((x + y) - 31) <= 1 and 11 <= x <= 26


def sword_guard(x, y):
    # Across the blade where it meets the grip.
    return abs(x - y + 11) <= 1 and abs((x + y) - 31) <= 6


def sword_grip(x, y):
    return abs((x + y) - 31) <= 1 and 5 <= x <= 9


def apple_body(x, y):
    return (x - 15.5) ** 2 + (y - 18) ** 2 < 10 ** 2


def apple_stem(x, y):
    return 15 <= x <= 16 and 4 <= y <= 9


def apple_leaf(x, y):
    return (x - 20.5) ** 2 / 16 + (y - 6) ** 2 / 4 < 1


def apple_shine(x, y):
    return (x - 11) ** 2 + (y - 14) ** 2 < 2.5 ** 2


def shirt_cloth(x, y):
    body = 9 <= x <= 22 and 7 <= y <= 27
    sleeves = 3 <= x <= 28 and 7 <= y <= 14 and y - 7 <= 7 - abs(x - 15.5) / 3
    return body or sleeves


def shirt_collar(x, y):
    return 7 <= y <= 12 and abs(x - 15.5) <= 12 - y


def sack_cloth(x, y):
    belly = (x - 15.5) ** 2 / 11 ** 2 + (y - 19) ** 2 / 9.5 ** 2 < 1
    neck = 11 <= x <= 20 and 7 <= y <= 12
    return belly or neck


def sack_tie(x, y):
    return 10 <= x <= 21 and 11 <= y <= 12


def sack_salt(x, y):
    return (x - 15.5) ** 2 / 5 ** 2 + (y - 6) ** 2 / 2.5 ** 2 < 1


def licence_paper(x, y):
    return 6 <= x <= 25 and 4 <= y <= 27


def licence_lines(x, y):
    return 9 <= x <= 22 and y in (8, 11, 14, 17)


def licence_seal(x, y):
    return (x - 20) ** 2 + (y - 22) ** 2 < 3.5 ** 2


PICTURES.update({
    "texture/icon/error.tga": error_icon,
    "texture/icon/sword01.tga": shape_icon(ICON_GROUND, (sword_blade, 0xFFD8DDE4), (sword_guard, 0xFFC09030),
                                           (sword_grip, 0xFF6A4020)),
    "texture/icon/apple.tga": shape_icon(ICON_GROUND, (apple_body, 0xFFC02020), (apple_shine, 0xFFF08080),
                                         (apple_stem, 0xFF5A3A1A), (apple_leaf, 0xFF40A040)),
    "texture/icon/salt01.tga": shape_icon(ICON_GROUND, (sack_cloth, 0xFFC8B088), (sack_tie, 0xFF7A5A30),
                                          (sack_salt, 0xFFF8F8F8)),
    "texture/icon/fang.tga": item_icon(0xFF707070, diagonal),
    "texture/icon/hull01.tga": item_icon(0xFF805030, bar_mark),
    "texture/icon/sail01.tga": item_icon(0xFFC0B080, bar_mark),
    "texture/icon/cannon01.tga": item_icon(0xFF303030, round_mark),
    "texture/icon/shirt01.tga": shape_icon(ICON_GROUND, (shirt_cloth, 0xFF3A66C0), (shirt_collar, ICON_GROUND)),
    "texture/icon/glove01.tga": item_icon(0xFF806040, round_mark),
    "texture/icon/boot01.tga": item_icon(0xFF604020, bar_mark),
})


# The bag lock and the charged ring of the bag's samples.
PICTURES.update({
    "texture/icon/lock01.tga": item_icon(0xFFB09020, bar_mark),
    "texture/icon/ring01.tga": item_icon(0xFF20A0A0, round_mark),
})


# The sealed letter of the harbour keeper's first mission: a folded paper,
# its flap's edges drawn, held by a red seal.
def letter_icon():
    def texel(x, y):
        if x in (0, 31) or y in (0, 31):
            return 0xFF202020
        if (x - 15.5) ** 2 + (y - 17.5) ** 2 < 4 ** 2:
            return 0xFFB01818
        if 3 < x < 28 and abs(y - (6 + min(x - 4, 27 - x) * 11 // 12)) < 1:
            return 0xFF8A7A58
        return 0xFFE8DEC0
    return tga(32, 32, texel)


PICTURES.update({"texture/icon/letter01.tga": letter_icon})


# --- Skill icons -----------------------------------------------------------
# The sample skills' icons: the same tiles in the colours of fire, steel and
# sea.

PICTURES.update({
    "texture/icon/s0001.tga": item_icon(0xFF8090A0, diagonal),
    "texture/icon/s0002.tga": item_icon(0xFFD05010, round_mark),
    "texture/icon/s0003.tga": item_icon(0xFF707880, bar_mark),
    "texture/icon/s0004.tga": item_icon(0xFFA02060, round_mark),
    "texture/icon/s0005.tga": item_icon(0xFF2070B0, bar_mark),
})


# --- Faces and head texts -------------------------------------------------
# Ten faces of two frames each, one face per 16-texel row, the frames side by
# side (the chat's faces and the expressions over heads); and the head texts'
# sheet: the booth frame's left edge, middle and right edge (8 x 20 each)
# along the top, the life bar's background and fill (32 x 4 each) side by
# side from (0, 24).

FACE_COLOURS = [0xFFFFD040, 0xFF60C0FF, 0xFFFF8060, 0xFF80E080, 0xFFE080E0,
                0xFFFFFFFF, 0xFFFFA020, 0xFF40E0C0, 0xFFC0C0FF, 0xFFFF6090]


def faces():
    def texel(x, y):
        face, fx, fy = y // 16, x % 16, y % 16
        d = (fx - 7.5) ** 2 + (fy - 7.5) ** 2
        if d > 7 ** 2:
            return CLEAR
        blink = x >= 16
        eye = fy == 5 and fx in (5, 10) if blink else 4 <= fy <= 6 and fx in (5, 10)
        mouth = fy == 11 and 5 <= fx <= 10
        return BLACK if eye or mouth else FACE_COLOURS[face]
    return tga(32, 160, texel)


def head_say():
    def texel(x, y):
        if y < 20 and x < 24:
            edge = y in (0, 19) or (x == 0) or (x == 23)
            return 0xFF302010 if edge else 0xE0F0E0C0
        if 24 <= y < 28:
            return 0xFF400000 if x < 32 else 0xFFE02020
        return CLEAR
    return tga(64, 32, texel)


# The team leader's flag over the head: a red pennant on a dark pole.
def leader_flag():
    def texel(x, y):
        if x <= 1:
            return 0xFF402010
        if y < 7 and x - 2 < 9 - abs(y - 3) * 2:
            return 0xFFE02020
        return CLEAR
    return tga(12, 12, texel)


PICTURES.update({
    "texture/ui/face.tga": faces,
    "texture/ui/headsay.tga": head_say,
    "texture/ui/flag.tga": leader_flag,
})


# --- Item tooltip samples --------------------------------------------------
# Gems, a ship licence, a pet with its food, a skill book, a cap and a charm
# whose tooltips the sample items show.

PICTURES.update({
    "texture/icon/gem01.tga": item_icon(0xFFC02030, round_mark),
    "texture/icon/gem02.tga": item_icon(0xFF2040C0, round_mark),
    "texture/icon/licence01.tga": shape_icon(ICON_GROUND, (licence_paper, 0xFFEADFB8), (licence_lines, 0xFF8A7A58),
                                             (licence_seal, 0xFFB01818)),
    "texture/icon/sprite01.tga": item_icon(0xFF40B0A0, round_mark),
    "texture/icon/treat01.tga": item_icon(0xFFE0A040, round_mark),
    "texture/icon/book01.tga": item_icon(0xFF704020, bar_mark),
    "texture/icon/cap01.tga": item_icon(0xFF8C6040, bar_mark),
    "texture/icon/charm01.tga": item_icon(0xFF9060C0, diagonal),
})


# --- Minimap ---------------------------------------------------------------
# Icon 0 marks characters and is tinted by their side or team; icons 1 to 15
# are the NPC kinds (10 also stands for an NPC of no known kind), each a disc
# of its own colour with a dark rim; the shop is a gold coin. The arrow shows
# the main character's heading and points to the picture's foot, the way a
# character of yaw 180 faces on the map.

MINIMAP_NPC_COLOURS = [
    0xFFFFFFFF, 0xFFE04040, 0xFF40A0E0, 0xFFE0C040, 0xFF60C060, 0xFFC060E0, 0xFFE08030, 0xFF40D0C0,
    0xFFA0A0A0, 0xFFE070A0, 0xFFFFE060, 0xFF8080FF, 0xFFB08050, 0xFF80E080, 0xFFD0D0FF, 0xFFFF9090,
]


def minimap_disc(colour):
    def texel(x, y):
        d = ((x + 0.5 - 6) ** 2 + (y + 0.5 - 6) ** 2) ** 0.5
        if d > 5.5:
            return CLEAR
        return 0xFF202020 if d > 4.3 else colour
    return lambda: tga(12, 12, texel)


def minimap_arrow():
    # A head over the lower half pointing down, a shaft above it.
    def texel(x, y):
        head = y >= 10 and abs(x + 0.5 - 5) <= (19.5 - y) / 2
        shaft = y < 10 and 3 <= x < 7
        return 0xFFFFF060 if head or shaft else CLEAR
    return tga(10, 20, texel)


PICTURES.update({"texture/ui/minimap/%d.tga" % i: minimap_disc(c) for i, c in enumerate(MINIMAP_NPC_COLOURS)})
PICTURES.update({
    "texture/ui/minimap/arraw.tga": minimap_arrow,
    "texture/ui/minimap/shop.tga": minimap_disc(0xFFF0B020),
})


def login_background():
    # The login scene's background, 1024 x 768: a sea at dawn under a warm
    # sky, the sun rising on the horizon. SDL_image knows a PNG by its
    # signature, so the picture keeps the name the scene asks for.
    horizon = 470
    sky_top, sky_low = 0xFF1C2C5C, 0xFFE8A070
    sea_high, sea_low = 0xFF3A5A80, 0xFF08182C
    sun = 0xFFFFE8A0

    def texel(x, y):
        if y < horizon and inside_ellipse(x, y, 620, horizon, 60, 60):
            return sun
        if y < horizon:
            return mix(sky_top, sky_low, y / horizon)
        if abs(x - 620) < 40 - (y - horizon) // 12 and (y // 6) % 2 == 0:
            return mix(sun, sea_high, 0.5)
        return mix(sea_high, sea_low, (y - horizon) / (768 - horizon))
    return png(1024, 768, texel)


PICTURES["texture/ui/new_login.jpg"] = login_background


# --- World big map ------------------------------------------------------------

def bmp(width, height, texel):
    """The bytes of a 24-bit BMP whose RGB texel at (x, y), top row first, is texel(x, y)."""
    pad = b"\0" * ((4 - width * 3 % 4) % 4)
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            rgb = texel(x, y)
            row += bytes((rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF))
        rows.append(bytes(row) + pad)
    pixels = b"".join(reversed(rows))
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


# The world in 3 rows of 4 pictures ("01" to "24": row, then column from 1):
# a sea with a few islands across the picture edges.
BIGMAP_WIDTH, BIGMAP_HEIGHT = 64, 48
WORLD_ISLANDS = [(70, 40, 30, 18), (150, 95, 40, 26), (215, 30, 22, 14), (40, 115, 24, 16)]


def bigmap_part(row, column):
    def texel(x, y):
        wx, wy = column * BIGMAP_WIDTH + x, row * BIGMAP_HEIGHT + y
        for cx, cy, rx, ry in WORLD_ISLANDS:
            if inside_ellipse(wx, wy, cx, cy, rx * 0.7, ry * 0.7):
                return 0x4A8A3A
            if inside_ellipse(wx, wy, cx, cy, rx, ry):
                return 0xD8C890
        if wx % 32 == 0 or wy % 32 == 0:
            return 0x3C6C9C
        return mix(0xFF2A5A8C, 0xFF123A6A, wy / (3 * BIGMAP_HEIGHT)) & 0xFFFFFF
    return lambda: bmp(BIGMAP_WIDTH, BIGMAP_HEIGHT, texel)


PICTURES.update({"texture/bigmap/%d%d.bmp" % (row, column + 1): bigmap_part(row, column)
                 for row in range(3) for column in range(4)})


# --- Scene object photos -----------------------------------------------------
# The map editor's picture of each scene object type, named by the display
# name in the scene object table: a round badge in a tint of its own on the
# editor's dark ground.

SCENE_OBJECT_TABLE = os.path.join(ROOT, "scripts", "table", "sceneobjinfo.txt")
PHOTO_SIZE = 32


def scene_object_names():
    with open(SCENE_OBJECT_TABLE, encoding="gbk") as table:
        rows = [line.rstrip("\r\n").split("\t") for line in table if not line.startswith("//")]
    return [row[2] for row in rows if len(row) > 2 and row[2]]


def scene_object_photo(name):
    tint = 0x404040 | (sum(name.encode("gbk")) * 2654435761 & 0xBFBFBF)

    def texel(x, y):
        if inside_ellipse(x, y, PHOTO_SIZE / 2, PHOTO_SIZE / 2, PHOTO_SIZE * 0.4, PHOTO_SIZE * 0.4):
            return tint
        return 0x202830
    return lambda: bmp(PHOTO_SIZE, PHOTO_SIZE, texel)


PICTURES.update({"texture/photo/sceneobj/%s.bmp" % name: scene_object_photo(name) for name in scene_object_names()})


# --- NPC talk -----------------------------------------------------------------
# The mission state icons of the talk page, 7 x 15 each on row 119 of a
# button sheet: a yellow "!" (170) for a mission on offer, a grey "?" (177)
# for one under way and a gold "?" (184) for one to hand in. Each mark wears
# a dark outline, so that it stands out from the page's white paper.

MISSION_MARKS = {
    "!": [".......", "..XXX..", "..XXX..", "..XXX..", "..XXX..", "..XXX..", "..XXX..", "..XXX..",
          "..XXX..", ".......", "..XXX..", "..XXX..", ".......", ".......", "......."],
    "?": [".......", "..XXX..", ".XX.XX.", ".XX.XX.", "....XX.", "....XX.", "...XX..", "...XX..",
          "...XX..", ".......", "...XX..", "...XX..", ".......", ".......", "......."],
}
MISSION_ICONS = [(170, "!", 0xFFFFD800, 0xFF503000), (177, "?", 0xFFA0A0A0, 0xFF383838),
                 (184, "?", 0xFFFFB000, 0xFF503000)]


def mark_texel(rows, x, y, fill, outline):
    # The mark's own texels in its fill, those touching it in the outline.
    if rows[y][x] == "X":
        return fill
    for ny in range(max(y - 1, 0), min(y + 2, len(rows))):
        for nx in range(max(x - 1, 0), min(x + 2, len(rows[ny]))):
            if rows[ny][nx] == "X":
                return outline
    return CLEAR


def mission_icons():
    def texel(x, y):
        for left, mark, fill, outline in MISSION_ICONS:
            if left <= x < left + 7 and 119 <= y < 134:
                return mark_texel(MISSION_MARKS[mark], x - left, y - 119, fill, outline)
        return quit_button_face(x, y, GUILD_LEAVE_TOP, GUILD_LEAVE_COLOURS)
    return tga(192, GUILD_LEAVE_TOP + GUILD_BUTTON_HEIGHT, texel)


# --- Guild management ---------------------------------------------------------
# The guild window's quit button, two faces of 41 x 19 side by side (normal,
# then under the mouse): a member's leave button in blue on row 152 of the
# sheet above, the leader's disband button in red on row 76 of its own sheet.

GUILD_BUTTON_WIDTH = 41
GUILD_BUTTON_HEIGHT = 19
GUILD_LEAVE_TOP = 152
GUILD_DISBAND_TOP = 76
GUILD_LEAVE_COLOURS = (0xFF34587C, 0xFF4A78A8)
GUILD_DISBAND_COLOURS = (0xFF8C2A2A, 0xFFB84040)


def quit_button_face(x, y, top, colours):
    if not (top <= y < top + GUILD_BUTTON_HEIGHT and x < 2 * GUILD_BUTTON_WIDTH):
        return CLEAR
    face_x = x % GUILD_BUTTON_WIDTH
    if face_x in (0, GUILD_BUTTON_WIDTH - 1) or y in (top, top + GUILD_BUTTON_HEIGHT - 1):
        return 0xFFD0D0D0
    return colours[x // GUILD_BUTTON_WIDTH]


def disband_button():
    return tga(2 * GUILD_BUTTON_WIDTH, GUILD_DISBAND_TOP + GUILD_BUTTON_HEIGHT,
               lambda x, y: quit_button_face(x, y, GUILD_DISBAND_TOP, GUILD_DISBAND_COLOURS))


PICTURES["texture/ui/SystemBotton3.tga"] = mission_icons
PICTURES["texture/ui/SysBotton4.tga"] = disband_button


# --- Chat heads --------------------------------------------------------------
# The players' heads of the friends window, one per chat icon side by side:
# small ones of 16 x 16 in colour (online) and in grey (offline), and large
# ones of 32 x 32. Each is a round face under a hat in the icon's colour.

HEAD_HATS = [0xFF3060C0, 0xFFC03030, 0xFF30A040, 0xFF404040]


def grey(argb):
    r, g, b = (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF
    level = (r * 30 + g * 59 + b * 11) // 100
    return (argb & 0xFF000000) | level << 16 | level << 8 | level


def head_sheet(size, tint):
    def texel(x, y):
        hat = HEAD_HATS[x // size]
        fx, fy = (x % size) / size, y / size
        if (fx - 0.5) ** 2 + (fy - 0.55) ** 2 > 0.45 ** 2:
            return CLEAR
        if fy < 0.4:
            colour = hat
        elif fy > 0.5 and fy < 0.62 and (abs(fx - 0.35) < 0.07 or abs(fx - 0.65) < 0.07):
            colour = 0xFF202020
        else:
            colour = 0xFFF0C8A0
        return tint(colour)
    return lambda: tga(size * len(HEAD_HATS), size, texel)


PICTURES.update({
    "texture/ui/HEAD/head.tga": head_sheet(16, lambda c: c),
    "texture/ui/HEAD/headg.tga": head_sheet(16, grey),
    "texture/ui/HEAD/headb.tga": head_sheet(32, lambda c: c),
})


# --- Creation stage ----------------------------------------------------------
# The class pages' pictures in one atlas, a cell of 64 x 27 per page (six
# pages a row, stretched over the page): the body that page belongs to
# standing on a quay between sky and sea, dressed in the page's own colour
# and holding a tool up. The city map's three cities side by side, 50 x 50
# each: an island in the sea with the city's houses in its colours, over
# the city buttons' faces.

CLASS_CELL = (64, 27)
CLASS_PAGE_COUNT = 24
# The first page of each of the four bodies, and their heights and half
# widths in texels of a cell.
BODY_FIRST_PAGES = [0, 7, 10, 18]
BODY_SHAPES = [(16, 3), (18, 4), (15, 3), (13, 3)]


def page_colour(page):
    h = zlib.crc32(b"class page %d" % page)
    return 0xFF000000 | (64 + (h & 0xBF)) << 16 | (64 + (h >> 8 & 0xBF)) << 8 | (64 + (h >> 16 & 0xBF))


def class_cell(page, x, y):
    body = sum(1 for first in BODY_FIRST_PAGES if page >= first) - 1
    height, half = BODY_SHAPES[body]
    width, rows = CLASS_CELL
    feet, middle = rows - 5, width // 2
    if y >= feet:
        return 0xFF8A6A48 if y < feet + 2 else 0xFF2A5A8A
    top = feet - height
    if top <= y < top + 4 and abs(x - middle) <= 2:
        return 0xFFF0C8A0
    if top + 4 <= y < feet and abs(x - middle) <= half:
        return page_colour(page)
    tool = middle + half + 2
    if top - 2 <= y < feet - 4 and x == tool or y == top - 2 and abs(x - tool) <= page % 3:
        return 0xFFE0E0E0
    return mix(0xFF70B0E8, 0xFFC8E4F8, y / feet)


def class_pages():
    width, rows = CLASS_CELL
    columns = 6
    return tga(columns * width, CLASS_PAGE_COUNT // columns * rows,
               lambda x, y: class_cell(y // rows * columns + x // width, x % width, y % rows))


CITY_COLOURS = [(0xFFC8CCD4, 0xFF6A7280), (0xFF8A8078, 0xFFE0C030), (0xFFE8D29A, 0xFFB06A3A)]


def city_cell(city, x, y):
    walls, roofs = CITY_COLOURS[city]
    if not inside_ellipse(x, y, 25, 30, 22, 15):
        return 0xFF2A5A8A
    if not inside_ellipse(x, y, 25, 30, 18, 11):
        return 0xFFE8D8A0
    for house in range(4):
        left = 10 + house * 8 + city
        base = 34 - (house % 2) * 3
        if left <= x < left + 6 and base - 6 <= y < base:
            return walls
        if left + 1 <= x < left + 5 and base - 9 <= y < base - 6:
            return roofs
    return 0xFF4A8A3A


# Under the cities, the city buttons' four states of 16 x 16 stretched over
# the pictures: clear, so the city shows through, framed in white under the
# mouse and in gold while pressed.
CITY_BUTTON_FRAMES = [None, 0xFFFFFFFF, 0xFFFFD040, None]


def city_button(x, y):
    frame = CITY_BUTTON_FRAMES[x // 16] if x < 64 else None
    return frame if frame and (x % 16 in (0, 15) or y in (0, 15)) else CLEAR


def cities():
    return tga(150, 66, lambda x, y: city_cell(x // 50, x % 50, y) if y < 50 else city_button(x, y - 50))


PICTURES.update({
    "texture/ui/create/classes.tga": class_pages,
    "texture/ui/create/cities.tga": cities,
})

# The Info window's pages, a file of four panels per topic.
PICTURES.update(help_pages.pictures())


def main(argv):
    return sample_maker.write_or_check(argv, __doc__, ROOT, PICTURES)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
