-- The sample world of the test gate.
gate = {
  keepalive_ms = 2000,
  schedule_ms = 5000,
  challenge = true,
  -- The accounts of the login service and the login request: name =
  -- password, or a table with the account's second password, cipher level,
  -- refusal code and characters (gm: the GM level, 0 by default). A
  -- character enters with the job it names from the game's job table, an
  -- Explorer without one.
  -- The other people of the world have the jobs of tools/gate/GatePeople.h.
  accounts = {
    -- The account a new player tries: one character, and a second password
    -- already set, so the selection scene lets it create and play at once.
    -- Second passwords are digits, as the forms that take them accept.
    sailor = {
      password = "sailor",
      second_password = "135790",
      cipher_level = 1,
      characters = {
        { name = "Marin", job = "Explorer", level = 10, type = 1, hair = 2000 },
      },
    },
    captain = {
      password = "captain",
      second_password = "246810",
      characters = {
        { name = "Anna", job = "Explorer", level = 10, type = 1, hair = 2000 },
        { name = "Bosun", job = "Explorer", level = 12, type = 2, hair = 2062 },
      },
    },
    -- The bag lock's account: its second password is digits, as the pad
    -- types them.
    purser = {
      password = "purser",
      second_password = "123456",
      characters = {
        { name = "Ines", job = "Explorer", level = 11, type = 1, hair = 2000 },
      },
    },
    -- The account that deletes a character with its second password, typed
    -- on the digit pad.
    steward = {
      password = "steward",
      second_password = "123456",
      characters = {
        { name = "Odile", job = "Explorer", level = 10, type = 1, hair = 2000 },
        { name = "Pascal", job = "Explorer", level = 12, type = 2, hair = 2062 },
      },
    },
    admiral = {
      password = "admiral",
      characters = {
        { name = "Admiral", job = "Explorer", level = 30, type = 1, hair = 2000, gm = 1 },
      },
    },
  },
  -- A local say of one of these texts is followed by its lines: local says
  -- (501) of the characters in sight, the second player's lines on the
  -- channels (5401 trade, 5402 world, 5403 private, 5404 team, 5405 guild),
  -- GM lines (5400), notices (517), and the server texts and broadcasts
  -- that the value completes.
  chat_triggers = {
    lines = {
      { cmd = 501, speaker = "Marco", text = "Fair weather today" },
      { cmd = 501, speaker = "Marco", text = "***3" },
      { cmd = 5402, text = "Hello, world" },
      { cmd = 5401, text = "Selling apples" },
      { cmd = 5403, text = "A word in private" },
      { cmd = 5404, text = "Hold the line" },
      { cmd = 5405, text = "Gulls, gather" },
      { cmd = 5400, speaker = "GM", text = "The harbour closes at dusk" },
      { cmd = 517, text = "The tide is turning" },
    },
    -- The second player in the newest private chat session with the player:
    -- a line (5407), and leaving it (5409). A hidden session he was the only
    -- partner of closes; an open window keeps him listed, its session no
    -- longer made, and the next line typed there starts a new one with him.
    psst = {
      { cmd = 5407, text = "Are you there?" },
    },
    farewell = {
      { cmd = 5409 },
    },
    -- The server's own texts and broadcasts: the harbour keeper's say, the
    -- notices of the sample notify table's four kinds by id (521), a text
    -- across the screen (860); an expression (525, its number) and an item
    -- effect (550, the item whose record names the effect: the lantern's
    -- glow) on a character in sight, away from the notice box in the
    -- middle of the screen; a message box (503).
    news = {
      { cmd = 501, speaker = "Harbour Keeper", text = "Mind the nets" },
      { cmd = 521, value = 1 },
      { cmd = 521, value = 2 },
      { cmd = 521, value = 3 },
      { cmd = 521, value = 4 },
      { cmd = 860, text = "Fog over the harbour" },
    },
    smile = {
      { cmd = 525, speaker = "Marco", value = 3 },
      { cmd = 550, speaker = "Marco", value = 3702 },
    },
    message = {
      { cmd = 503, text = "The harbour master wants a word" },
    },
    -- The server's notices and state broadcasts (GateBroadcast.h). The
    -- player falls (its HP to 0), the fight's notices follow (526: the
    -- speaker, of the level of the third value, beat the text, or the
    -- character playing when it has none, who lost the first two as gold
    -- and experience; 534: the text gained the value as experience) and the
    -- relive question of kind 2 (535). The fall takes no money, so the
    -- notice says none was lost. Either answer brings the character back
    -- into the map, alive.
    fall = {
      { cmd = 509, value = 0 },
      { cmd = 526, speaker = "Forest Wolf", values = { 0, 35, 5 } },
      { cmd = 534, text = "Forest Wolf", value = 35 },
      { cmd = 535, text = "Rise at the harbour?", value = 2 },
    },
    -- The player's cell burns (state 3) and the ping value (536) arrives;
    -- the cell is swept clean.
    burn = {
      { cmd = 522, value = 3 },
      { cmd = 536, value = 42 },
    },
    sweep = {
      { cmd = 523 },
    },
    -- The harbour keeper's event takes a name; Marco changes side and
    -- wears an appended look: the harbour's colours, a red band round his body.
    colours = {
      { cmd = 541, speaker = "Harbour Keeper", text = "Harbour gate", value = 1 },
      { cmd = 542, speaker = "Marco", value = 2 },
      { cmd = 547, speaker = "Marco", value = 3710 },
    },
    -- The barber opens (answered by 20), the team PK challenge (answered by
    -- 22), the yes/no question (answered by 24), the repair mode.
    barber = {
      { cmd = 539 },
    },
    challenge = {
      { cmd = 543 },
    },
    question = {
      { cmd = 544, text = "Harbour Keeper", value = 300 },
    },
    repair = {
      { cmd = 546 },
    },
  },
}
