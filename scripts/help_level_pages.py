"""The Info window's level pages: the page of a level stands at the level
plus 27 in the topic list, where the window row's "Lv" button finds it.
A character of the sample world sees "Lv" at level 1 only (a character
just created: the harbour gives no experience), so the list reaches the
first level's page. Each page is four panels, each a heading and its lines.
"""

# The row of the first level's page.
FIRST_LEVEL_ROW = 28

# (level, title, [panels]), one a level from 1 on.
LEVEL_PAGES = [
    (1, "Level 1", [
        ["Level 1: welcome aboard",
         "You have just come into the",
         "harbour. \"Lv\" on the window row",
         "opened this page; it rests until",
         "your next level.",
         "",
         "\"Info\" opens these pages again:",
         "this one is the list's last row."],
        ["What to do first",
         "The Harbour Keeper stands in sight",
         "of the start: a left click on him",
         "shows his page.",
         "",
         "Take \"A Letter for the Harbour",
         "Master\" and hand it in for 200 in",
         "money: your first money."],
        ["Your kit",
         "Your bag (Alt+E) holds a short",
         "sword, five apples and a bag lock.",
         "Drag the sword onto your character",
         "to wear it.",
         "",
         "Three apples hand in \"The",
         "Lighthouse Keeper\": 300 in money",
         "or a sailor shirt."],
        ["What your level shows",
         "A monster's name line shows its",
         "level while it is at most ten",
         "levels above yours: \"Lv5 Forest",
         "Wolf\". The Sea Serpent (level 40)",
         "shows \"???\": keep away from it."],
    ]),
]
