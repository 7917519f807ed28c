"""The pages of the Info window (the "Info" button of the window row).

Each row of the window's list is one page of four pictures, laid out two
by two: top left, top right, bottom left, bottom right. The four pictures
of a page are the quarters of one file, "texture/ui/help/<n>.tga" for the
n-th row from 1, which the form script cuts into the page's pictures.
Each quarter is a panel of text: a heading and the lines under it, written
for a player of the sample world; a page of fewer panels leaves the rest
as blank paper. The UI script lists the rows in the order of PAGES, by
their titles: the topics, then the level pages from the row the "Lv"
button finds the first level at.

The files are 8-bit colour-mapped TGAs with run-length packets, so a page
of text stays a few kilobytes.
"""
import struct

import help_level_pages
import help_more_topics
import pixel_font

PANEL = (220, 160)
PANELS_PER_PAGE = 4
MARGIN = 5
LINE_HEIGHT = 11
COLUMNS = (PANEL[0] - 2 * MARGIN) // pixel_font.ADVANCE
ROWS = (PANEL[1] - MARGIN) // LINE_HEIGHT

# The paper of the light pages, its dark ink, the headings' brown.
PAPER, INK, HEADING = 0, 1, 2
PALETTE = [0xEEE6D2, 0x202848, 0x8A3A10]

# (title, [four panels, each a heading and its lines])
TOPICS = [
    ("Moving", [
        ["Walking",
         "A left click on the ground walks",
         "your character there.",
         "",
         "A left click on an item lying on",
         "the ground walks to it and picks",
         "it up. Ctrl+A picks up every item",
         "nearby; Ctrl+Shift+A switches the",
         "automatic pick-up on or off.",
         "",
         "A broad sword lies on the grass",
         "just above the roof of the house",
         "beside the start."],
        ["The camera",
         "Hold the right button and drag to",
         "turn the camera; the mouse wheel",
         "zooms it.",
         "",
         "Shift+Up / Shift+Down: zoom out",
         "and in.",
         "Shift+Left / Shift+Right: turn.",
         "Home: the camera back behind your",
         "character."],
        ["The minimap",
         "The minimap at the top right shows",
         "the harbour around you; Alt+M",
         "hides and shows it.",
         "",
         "Ctrl+L puts your position into the",
         "say line, to tell others where you",
         "stand."],
        ["The screen",
         "Top left: your life and skill",
         "points. Bottom left: the chat box",
         "and the say line. Bottom: the fast",
         "bar and, above it, the window row.",
         "",
         "PrintScreen saves a screenshot",
         "into the folder screenshot/ of the",
         "game folder."],
    ]),
    ("The window row", [
        ["The row of buttons",
         "Above the fast bar stand the",
         "buttons of the game's windows.",
         "\"Menu\" at the bottom right hides",
         "and shows the row.",
         "",
         "State: your character's values.",
         "Bag: items, equipment, money",
         "(Alt+E).",
         "Skill: your skills (Alt+S).",
         "Quest: the mission log (Alt+Q)."],
        ["More buttons",
         "Guild: your guild, its members and",
         "applicants.",
         "Friend: friends, teams and private",
         "chats.",
         "Help: the newcomer's guide.",
         "Menu: the system menu.",
         "Ship: your ship's window.",
         "Info: these pages.",
         "Lv: blinks after a level up; it",
         "opens these pages."],
        ["Closing windows",
         "Each window closes by its own",
         "Close, Cancel or x button.",
         "",
         "Escape closes the thing in front",
         "first: a pop-up menu, then a list",
         "or grid of the chat, then a window.",
         "With nothing open, Escape opens",
         "the system menu."],
        ["Quarry",
         "\"Quarry\", above the chat box at",
         "its right, readies the skill",
         "Quarry for your next click: the",
         "mouse takes the skill's cursor.",
         "",
         "Nothing in the harbour can be",
         "quarried."],
    ]),
    ("The Harbour Keeper", [
        ["Talking to him",
         "The Harbour Keeper stands in sight",
         "of the start. A left click on him",
         "walks to him and shows his page.",
         "",
         "A click on a row of the page",
         "answers him. The page closes with",
         "its own button or Escape."],
        ["His rows",
         "His rows open: a web page (only",
         "when the game folder's gix.cfg",
         "names a browser), your storage,",
         "the guild list with the challenge",
         "board, his shop, sea trade for the",
         "sloop, the ship building form, the",
         "forge and make-equip."],
        ["The storage",
         "Your storage keeps items you do",
         "not carry. Drag an item from the",
         "bag into it, or back.",
         "",
         "The gate keeps your bag, storage",
         "and money while it runs: what you",
         "store is there when you come",
         "back."],
        ["His shop",
         "Drag a good of the shop into your",
         "bag to buy it with your money.",
         "",
         "A purchase your money does not",
         "cover is refused: \"You do not",
         "have enough money\"."],
    ]),
    ("Missions", [
        ["The mission log",
         "Quest on the window row, or Alt+Q,",
         "opens the mission log: the",
         "missions you took and what each",
         "still needs.",
         "",
         "When you have accepted one of his",
         "missions, the Harbour Keeper's",
         "mark turns yellow."],
        ["Harbour Letter",
         "Accept it on the Harbour Keeper's",
         "page: it goes into the mission",
         "log. Talk to him again and hand it",
         "in for 200 in money."],
        ["The Lighthouse",
         "Hand it in while your bag holds",
         "three apples. You choose the",
         "reward: 300 in money or a sailor",
         "shirt.",
         "",
         "Marin starts with five apples."],
        ["Done missions",
         "A mission handed in is named in a",
         "notice and is not offered again."],
    ]),
    ("Fighting", [
        ["Attacking",
         "A left click on a monster attacks",
         "it with the skill that is ready.",
         "",
         "The Forest Wolf (level 5) strikes",
         "back. When its life is gone it",
         "drops an item: click it to pick",
         "it up."],
        ["Take care",
         "The Sea Serpent on the sand at the",
         "water's edge, a few steps below",
         "Marco's booth, is far above your",
         "level: its name line hides its",
         "level."],
        ["Skills",
         "Skill on the window row, or Alt+S,",
         "shows your skills. Drag a skill",
         "onto the fast bar to use it with a",
         "key (F1 to F9).",
         "",
         "Hold the mouse over a skill to",
         "read what it does."],
        ["Falling",
         "When your life is gone you fall,",
         "and a question asks where to rise.",
         "Either answer brings you back",
         "where you entered, able to walk.",
         "",
         "Say \"fall\" in the say line to see",
         "it happen."],
    ]),
    ("The bag", [
        ["Your bag",
         "Bag on the window row, or Alt+E,",
         "opens your bag: items, the",
         "equipment you wear and your money.",
         "",
         "Marin starts with a sloop of its",
         "own, a short sword, five apples",
         "and a bag lock, and no money."],
        ["Equipment",
         "Drag a weapon or a piece of",
         "clothing onto its place on your",
         "character to wear it.",
],
        ["The bag lock",
         "With the bag lock item in the bag,",
         "the bag's lock button locks it.",
         "The account's second password",
         "opens it again.",
         "",
         "Marin's second password is",
         "135790."],
        ["The fast bar",
         "The fast bar at the bottom holds",
         "skills and items: F1 to F9 use",
         "what it holds in that place.",
         "F12, Ctrl+] and Ctrl+[ turn its",
         "pages. Alt+F hides and shows it.",
         "",
         "Drag a skill or an item onto it."],
    ]),
    ("Trading", [
        ["Trading with a player",
         "A right click on a player opens",
         "his menu; \"Request trade\" asks",
         "him to trade.",
         "",
         "Marco accepts at once: he puts a",
         "sword, a ship licence and money on",
         "his side and locks his offer."],
        ["Ending a trade",
         "Drag what you give from your bag",
         "onto your side. Lock your offer,",
         "then confirm it.",
         "",
         "When both sides have confirmed,",
         "his side comes into your bag."],
        ["Booths",
         "Marco keeps the booth \"Marco's",
         "Wares\". A right click on that name",
         "over his head opens it, and so",
         "does \"View stall\" in his menu.",
         "",
         "Drag a good of the booth into your",
         "bag to buy it with your money."],
        ["Money",
         "Missions, sales and trades bring",
         "money. The bag shows how much you",
         "have.",
         "",
         "Marco declines \"Invite to team\"",
         "and \"Add as friend\"."],
    ]),
    ("Chat", [
        ["The say line",
         "Click the say line at the bottom",
         "left, type and press Return: the",
         "line goes out on the channel that",
         "the combo beside it shows. The",
         "first one is the local channel,",
         "heard by those near you.",
         "",
         "Up / Down: the lines you said",
         "before. PageUp / PageDown: scroll",
         "the chat box."],
        ["Private chats",
         "\"Whisper\" in a player's menu",
         "starts a private line to him.",
         "",
         "A line typed into the field of a",
         "private chat window goes only to",
         "that chat.",
         "",
         "Marlin answers private lines and",
         "joins a private chat when",
         "invited."],
        ["Faces and actions",
         "The buttons beside the say line:",
         "# puts a face into the line,",
         "* an expression over your head,",
         "! an action: rest, lie or stand.",
         "",
         "Ctrl+0 to Ctrl+9 show an",
         "expression at once."],
        ["The gate's words",
         "The test gate answers some words",
         "said on the local channel; the",
         "next page lists them. Every other",
         "line comes back as it was said."],
    ]),
    ("Words the gate answers", [
        ["Lines and notices",
         "lines: a line on every channel.",
         "news: the Harbour Keeper's say,",
         "  the four kinds of notice and a",
         "  text across the screen.",
         "message: a message box.",
         "question: a yes/no question.",
         "smile: Marco's expression, and his",
         "  lantern glows."],
        ["Private and team",
         "psst: Marlin speaks in the newest",
         "  private chat.",
         "farewell: Marlin leaves it.",
         "team up: Marlin invites you to a",
         "  team.",
         "deckhand on: the deckhand does.",
         "be my friend: they ask you as a",
         "  friend.",
         "hp: your teammates' life, lower",
         "  each time.",
         "deckhand off: she leaves again."],
        ["You and Marco",
         "fall: you fall, and the question",
         "  where to rise.",
         "burn / sweep: your cell burns /",
         "  is swept clean.",
         "colours: Marco changes side: a",
         "  ring round his feet.",
         "challenge: a team fight",
         "  challenge."],
        ["Windows and modes",
         "barber: the barber's window.",
         "repair: the repair mode. The bag",
         "  opens with the repair cursor; a",
         "  click on an item asks for its",
         "  repair, which the gate leaves",
         "  unanswered.",
         "  Escape or a quick right click",
         "  leaves the mode."],
    ]),
    ("Friends and teams", [
        ["Friends",
         "Friend on the window row opens",
         "the social window.",
         "",
         "Marlin, the second player, is",
         "online and on your friend list.",
         "Gull and Wren are friends who are",
         "offline. Tern becomes one when",
         "you add him."],
        ["Adding a friend",
         "\"Add as friend\" in a player's",
         "menu asks him.",
         "",
         "Say \"be my friend\" and the",
         "deckhand asks you."],
        ["Teams",
         "\"Invite to team\" in a player's",
         "menu asks him into your team.",
         "",
         "Marlin is not in sight: say",
         "\"team up\" and he asks you. The",
         "team's frames show your mates'",
         "life."],
        ["Leaving a team",
         "\"Leave team\" in a player's",
         "menu leaves it.",
         "",
         "The team channel of the say line's",
         "combo talks to your team only."],
    ]),
    ("Guilds", [
        ["Your guild",
         "Marin leads the guild Gulls.",
         "Guild on the window row shows it:",
         "its roster and two applicants.",
         "",
         "Marco is a sailor of the Gulls,",
         "with a title and the motto",
         "\"Old salt\"."],
        ["Applicants",
         "As the leader you answer the",
         "applicants in the guild window:",
         "\"Accept\" takes one in, \"Refuse\"",
         "turns him away."],
        ["Other guilds",
         "The Harbour Keeper's row \"The",
         "guilds of the harbour\" shows the",
         "guild list with the challenge",
         "board over it."],
        ["Guild chat",
         "The guild channel of the say",
         "line's combo talks to your guild",
         "only."],
    ]),
    ("Ships", [
        ["Your sloop",
         "Marin owns a sloop. Ship on the",
         "window row asks for your ship's",
         "window.",
         "",
         "The Tern, another player's ship,",
         "lies near the shore."],
        ["Sea trade",
         "The Harbour Keeper's sea trade",
         "row trades goods for your sloop."],
        ["Building a ship",
         "The Harbour Keeper's ship building",
         "row opens the ship building form.",
         "A ship licence with its hull is",
         "sold in Marco's booth."],
        ["Ship trade",
         "\"Ship trade\" in a player's menu",
         "trades between two ships: both of",
         "you must be on board."],
    ]),
    ("Options and leaving", [
        ["The system menu",
         "Menu on the window row, or Escape",
         "with no window open, opens the",
         "system menu:",
         "",
         "Game options, Video, Audio,",
         "Change character, Log in again,",
         "Quit the game, and Back."],
        ["Options",
         "Game options, Video and Audio set",
         "what the game shows and plays."],
        ["Changing character",
         "\"Change character\" brings you",
         "back to the character selection.",
         "\"Log in again\" goes back to the",
         "login."],
        ["Leaving",
         "\"Quit the game\" asks \"Quit the",
         "game?\" first.",
         "",
         "The gate keeps what your",
         "character owns while it runs."],
    ]),
]



def _pages():
    topics = TOPICS + help_more_topics.MORE_TOPICS
    if len(topics) != help_level_pages.FIRST_LEVEL_ROW:
        raise ValueError("%d help topics stand before the level pages, not %d"
                         % (len(topics), help_level_pages.FIRST_LEVEL_ROW))
    levels = help_level_pages.LEVEL_PAGES
    for n, (level, _, _) in enumerate(levels):
        if level != n + 1:
            raise ValueError("the level page of level %d stands where level %d's belongs" % (level, n + 1))
    return topics + [(title, panels) for _, title, panels in levels]


# (title, [panels]) of every row of the list, in order.
PAGES = _pages()


def file_name(page):
    """The picture of the page of index `page` from 0."""
    return "texture/ui/help/%d.tga" % (page + 1)


def _panel_lines(panel):
    if len(panel) > ROWS:
        raise ValueError("a help panel holds %d lines, more than %d: %r" % (len(panel), ROWS, panel[0]))
    for line in panel:
        if len(line) > COLUMNS:
            raise ValueError("a help line is longer than %d characters: %r" % (COLUMNS, line))
    return panel


def _page_texels(panels):
    """The page's colour indices, row by row: its four panels two by two."""
    width, height = PANEL[0] * 2, PANEL[1] * 2
    texels = [bytearray(width) for _ in range(height)]
    for k, panel in enumerate(panels):
        left, top = k % 2 * PANEL[0] + MARGIN, k // 2 * PANEL[1] + MARGIN
        for row, line in enumerate(_panel_lines(panel)):
            colour = HEADING if row == 0 else INK
            for column, char in enumerate(line):
                for y in range(pixel_font.HEIGHT):
                    for x in range(pixel_font.WIDTH):
                        if pixel_font.inked(char, x, y):
                            texels[top + row * LINE_HEIGHT + y][left + column * pixel_font.ADVANCE + x] = colour
    return texels


def _run_length(row):
    """A row's TGA packets: a repeat packet for a run of two or more equal
    texels, a raw packet for the others, none longer than 128."""
    out = bytearray()
    raw = bytearray()
    i = 0
    while i < len(row):
        run = 1
        while i + run < len(row) and run < 128 and row[i + run] == row[i]:
            run += 1
        if run >= 2:
            if raw:
                out += bytes([len(raw) - 1]) + raw
                raw = bytearray()
            out += bytes([0x80 | (run - 1), row[i]])
        else:
            raw.append(row[i])
            if len(raw) == 128:
                out += bytes([127]) + raw
                raw = bytearray()
        i += run
    if raw:
        out += bytes([len(raw) - 1]) + raw
    return out


def indexed_tga(rows, palette):
    """An 8-bit colour-mapped TGA with run-length packets, top row first."""
    width, height = len(rows[0]), len(rows)
    header = struct.pack("<BBBHHBHHHHBB", 0, 1, 9, 0, len(palette), 24, 0, 0, width, height, 8, 0x20)
    colours = b"".join(struct.pack("<BBB", c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF) for c in palette)
    return header + colours + b"".join(_run_length(row) for row in rows)


def page_picture(page):
    def make():
        return indexed_tga(_page_texels(PAGES[page][1]), PALETTE)
    return make


def pictures():
    """Every page's file name and the function that makes its bytes."""
    for title, panels in PAGES:
        if not 1 <= len(panels) <= PANELS_PER_PAGE:
            raise ValueError("the help page %r has %d panels, not 1 to %d" % (title, len(panels), PANELS_PER_PAGE))
    return {file_name(page): page_picture(page) for page in range(len(PAGES))}
