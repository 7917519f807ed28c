-- The sample world of the test gate.
gate = {
  keepalive_ms = 2000,
  schedule_ms = 5000,
  challenge = true,
  -- The accounts of the login service and the login request: name =
  -- password, or a table with the account's second password, cipher level,
  -- refusal code and characters (gm: the GM level, 0 by default; motto and
  -- icon: what its friends and team see). A
  -- character enters with the job it names from the game's job table, an
  -- Explorer without one. The other people of the world have the jobs of
  -- world.people below.
  accounts = {
    -- The account a new player tries: one character, and a second password
    -- already set, so the selection scene lets it create and play at once.
    -- Second passwords are digits, as the forms that take them accept.
    sailor = {
      password = "sailor",
      second_password = "135790",
      cipher_level = 1,
      characters = {
        { name = "Marin", job = "Explorer", level = 10, type = 1, hair = 2000, motto = "Ahoy", icon = 1 },
      },
    },
    captain = {
      password = "captain",
      second_password = "246810",
      characters = {
        { name = "Anna", job = "Explorer", level = 10, type = 1, hair = 2000, motto = "Ahoy", icon = 1 },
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
    -- player falls (its HP to 0), the fight's notice to the one who fell
    -- follows (526: the speaker, of the level of the third value, beat the
    -- text, or the character playing when it has none, who lost the first
    -- two as gold and experience) and the relive question of kind 2 (535).
    -- The fall takes neither money nor experience, so the notice says none
    -- was lost; a wolf gains nothing, so no notice of a gain (534) follows.
    -- Either answer brings the character back into the map, alive.
    fall = {
      { cmd = 509, value = 0 },
      { cmd = 526, speaker = "Forest Wolf", values = { 0, 0, 5 } },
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

-- The facts of the sample world: who lives in it and what the player finds
-- where. The gate's services answer with these; a test's gate reads this
-- table alone.
world = {
  -- The people besides the accounts' characters. id: the CommID of the
  -- group service and the friend list (a person in sight of the start has
  -- it as his world id too). job: the number in the job table. guild: a
  -- "member" of the world's guild Gulls, or an "applicant" to it. shore:
  -- "listed" on the friend list of the characters of shore_friends_of at
  -- their first entry, or "addable" by the player. role: what a service of the gate finds him by. booth: the name
  -- of the booth he keeps. type, hair and wears: how he looks as the
  -- player's teammate, his body type, his hair and the items he wears,
  -- each { slot = 0 to 9, item = its record in the item table, endure =
  -- its durability, forge_level }.
  people = {
    -- The sailor in sight of the start: he keeps a booth, trades with the
    -- player, and declines a team or a friendship.
    { name = "Marco", id = 2001, job = 3, level = 8, motto = "Old salt", icon = 1, -- Sailor
      guild = "member", online = true, role = "booth keeper", booth = "Marco's Wares" },
    -- The second player of the group service: on the friend list, answers
    -- on every channel, invites the player to a team.
    -- He wears a shirt forged twice.
    { name = "Marlin", id = 9002, job = 3, level = 12, motto = "Fair winds", icon = 2, -- Sailor
      guild = "member", online = true, role = "mate", type = 2, hair = 2062,
      wears = { { slot = 0, item = 1, endure = 100, forge_level = 2 } } },
    -- The harbour's deckhand, who invites the player to a team and as a
    -- friend when asked.
    { name = "Coral", id = 9003, job = 4, level = 14, motto = "Sea legs", icon = 3, -- Explorer
      online = true, role = "deckhand", type = 1, hair = 2000 },
    -- The friends on shore: Gull and Wren on the list, Tern one to add.
    { name = "Gull", id = 9011, job = 2, level = 15, motto = "Gone fishing", icon = 3, -- Hunter
      guild = "member", shore = "listed" },
    { name = "Wren", id = 9012, job = 5, level = 10, motto = "", icon = 4, -- Herbalist
      guild = "member", shore = "listed" },
    { name = "Tern", id = 9013, job = 7, level = 11, motto = "New in port", icon = 3, -- Merchant
      guild = "member", online = true, shore = "addable" },
    -- Two more of the guild.
    { name = "Skua", id = 9021, job = 4, level = 30, -- Explorer
      motto = "First to the wreck and last to leave", icon = 2, guild = "member", online = true },
    { name = "Petrel", id = 9022, job = 5, level = 22, motto = "", icon = 1, -- Herbalist
      guild = "member" },
    -- The two who applied to join the guild.
    { name = "Puffin", id = 9031, job = 1, level = 11, motto = "", icon = 1, -- Swordsman
      guild = "applicant", online = true },
    { name = "Auk", id = 9032, job = 6, level = 14, motto = "", icon = 1, -- Artisan
      guild = "applicant", online = true },
  },
  -- The characters whose friend list starts with the people "listed" on
  -- shore; any other character's starts with the mate alone.
  shore_friends_of = { "Marin" },
  -- The world's guild, Gulls, led by the character Marin; its members and
  -- applicants are the people marked so above, and no other character is
  -- in it. motto: letters and digits only, as the guild window checks it.
  -- password: the one the leader's "Leave" takes to disband it (the README
  -- names it). crew: the crew line of its guild window. exp and money:
  -- what the guild has gathered. founded_id: the first id the gate gives a
  -- guild a character founds.
  guild = {
    id = 12, name = "Gulls", leader = "Marin", motto = "Together", password = "anchor",
    crew = "Sea dogs", exp = 12480, money = 250000, founded_id = 500,
    -- The other guilds of the guild list, 43 of them: Crew A to Crew Z and
    -- Crew AA to Crew AQ, ids from 101, each led by its captain, with the
    -- four mottos in turn, five members and more by one each, and a
    -- thousand more experience each.
    others = (function()
      local mottos = { "Fair winds", "Steady hands", "First to sail", "Salt and iron" }
      local list = {}
      for i = 0, 42 do
        local letters = string.char(65 + i % 26)
        if i >= 26 then
          letters = string.char(65 + math.floor(i / 26) - 1) .. letters
        end
        list[#list + 1] = { id = 101 + i, name = "Crew " .. letters, leader = "Captain " .. letters,
                            motto = mottos[i % #mottos + 1], members = 5 + i, exp = 1000 * i }
      end
      return list
    end)(),
    -- The challenge board (three slots): the first is taken, Crew C
    -- challenging Crew B with a bid of 5,000,000.
    board = {
      { guild = "Crew B", challenger = "Crew C", money = 5000000 },
    },
  },
  -- The rivals of the team fight challenge, by the names of the accounts'
  -- characters, the first leading; the character playing is never among them.
  team_fight_rivals = { "Bosun", "Admiral" },
  -- The harbour the player enters (a map of the map table), in centimetres.
  map = {
    name = "harbor",
    -- Where the player's character stands.
    start = { x = 22000, y = 18000 },
    -- Out at sea, where the sloop lies on the water when the player boards
    -- it at the quay (far enough north-east of the tender that the quay's
    -- name over the tender stays clear of the sloop).
    sea = { x = 23600, y = 16400 },
    -- On the grass near the quay, where the player steps ashore when the
    -- sloop sails up to it.
    shore = { x = 22100, y = 17750 },
    -- Who is in sight of the start, in this order. person: one of the
    -- people above, who gives the name, world id, level, motto, job and
    -- booth; otherwise id (the world id) and name. record: the character
    -- table's record; kind: "player", "npc" or "monster"; type and hair:
    -- the look (a ship has the sloop's parts instead); level: 5 unless
    -- given (a person who is a member of the player's guild wears its
    -- line); title: the title item; leads_team: the leader's flag of a team of his own;
    -- event and event_name: the map event it carries; captain: the name its
    -- label carries first; role: what a service of the gate finds it by.
    sight = {
      -- Marco keeps his booth and wears a title.
      { person = "Marco", record = 2, kind = "player", x = 22400, y = 18200, angle = 180,
        type = 2, hair = 2062, title = 3936, leads_team = true },
      { id = 2002, name = "Harbour Keeper", record = 201, kind = "npc", x = 21700, y = 18300, angle = 90,
        type = 201 },
      -- On the open grass south of the start, between the Harbour Keeper
      -- and the sand, where the player walks up to it. It drops a short
      -- sword as it dies (drop: the ground id and the item, one with a
      -- model to lie on the ground).
      { id = 2003, name = "Forest Wolf", record = 103, kind = "monster", x = 21950, y = 18700, angle = 270,
        type = 103, drop = { id = 950, item = 1 } },
      -- Far above the player's level: its name line hides the level. On
      -- the sand at the water's edge, in sight of the start: in the water
      -- the sea would hide it.
      { id = 2004, name = "Sea Serpent", record = 103, kind = "monster", x = 22250, y = 18650, angle = 200,
        type = 103, level = 40 },
      -- Tern's ship near the player, which trades with the player's: east
      -- of the tender, just off the shallows, so that out at sea the name
      -- it shows under the mouse stands clear of the tender's. Its cargo:
      -- what its hold holds when the world starts, from the first cell
      -- (item: the record in the item table), five grey fangs.
      { id = 2005, name = "Tern", kind = "player", x = 23600, y = 17100, angle = 90, ship = true,
        role = "ship at sea", cargo = { { item = 3, count = 5 } } },
      -- The harbour's tender, moored in the shallows within the quay's
      -- reach from the sand, away from Marco, the wolf and the start; it
      -- carries the quay's event (record 4 of the event table).
      { id = 2006, name = "Harbour tender", kind = "npc", x = 22550, y = 17400, angle = 0, ship = true,
        event = 4, event_name = "Quay", captain = "Harbour Keeper", role = "tender" },
    },
    -- What lies on the ground as the player enters: a broad sword on the
    -- open grass just north of the house beside the start (the house would
    -- hide it any closer). id: its world id; item: its record in the item
    -- table.
    ground = {
      { id = 951, item = 3603, x = 21900, y = 17500 },
    },
  },
  -- The ships. sloop: the boat every character owns and the one the
  -- shipyard builds. name, kind and crew: the ship form's texts; record and
  -- parts: its record in the character table and its seven part ids (pose,
  -- boat, header, body, engine, cannon, equipment), which the ships in sight
  -- share; price: what the building takes. Its values show in the ship form
  -- and as the sloop's attributes: the sailing speed is the sloop's move
  -- speed in the sample character table; firing_rate, at least 1, gives its
  -- attack interval. capacity: the cells of its hold. The shipyard's parts,
  -- by their model number and name in the sample ship part table: one body,
  -- the heads and powers to choose from, the rig's sub-parts (the canvas
  -- sail and the pennant), and flags and guns, of which the table holds no
  -- models.
  ships = {
    sloop = {
      name = "Sloop", kind = "A quick boat for the coast", crew = "14/20",
      record = 301, parts = { 301, 1, 2, 0, 3, 0, 0 },
      price = 2000, attack_from = 30, attack_to = 40, hull = 500, hull_most = 600, speed = 600,
      defence = 8, supply = 9, supply_most = 10, range = 11, firing_rate = 400, capacity = 24,
      body = { model = 1001, name = "Oak hull" },
      heads = { { model = 2001, name = "Carved prow" }, { model = 2002, name = "Iron prow" } },
      powers = { { model = 3001, name = "Sail rig" } },
      rig = { 4001, 5001, 0, 0 },
      signs = { "Gull flag" },
      cannons = { "Light guns" },
    },
  },
  -- What a character new to the gate carries: its money, a bag of
  -- bag_cells and the sloop's hold. cell: the place, from 0; item: the
  -- record in the item table; count: 1 unless given; energy: a trade
  -- licence's level.
  kit = {
    money = 0,
    bag_cells = 24,
    bag = {
      { cell = 0, item = 1, count = 1 }, -- a short sword
      { cell = 1, item = 2, count = 5 }, -- apples
      { cell = 2, item = 2440, count = 1 }, -- the bag lock
      -- The trade licence lies in the last cell the bag window shows
      -- without scrolling, out of the way of what comes in.
      { cell = 20, item = 3500, count = 1, energy = 1 },
    },
    hold = {
      { cell = 0, item = 3501, count = 10 }, -- sacks of sea salt
    },
  },
  -- The skills every character enters with, the first its default one:
  -- id, its record in the skill table; level; sp, what a cast costs; state,
  -- the state of the skill effects a cast puts on its caster (Iron Skin
  -- hardens its caster's skin). points and life_points: the skill points
  -- the gate gives after the entry. shortcuts: the fast bar, by slot from
  -- 0: an item, in the first cell of the kit's bag that holds it; a skill
  -- of the land list; or a life_skill, of the life list.
  skills = {
    points = 3,
    life_points = 2,
    known = {
      { id = 1, level = 1 },
      { id = 3, level = 1, sp = 30, state = 2 },
      { id = 4, level = 1 },
      { id = 5, level = 1 },
      { id = 6, level = 1 },
    },
    shortcuts = {
      { slot = 0, item = 2 }, -- apples
      { slot = 1, skill = 1 },
      { slot = 2, life_skill = 3 },
    },
  },
  -- The goods of the booth keeper's booth. kind: the good's kind, 43 a
  -- ship licence, which carries its boat (ship, ship_level) or none;
  -- endure, forge_level and attrs (none or five { id, value }): an item's
  -- instance values.
  booth = {
    { cell = 0, item = 1, count = 1, price = 120, kind = 1, endure = 50, forge_level = 2,
      attrs = { { id = 1, value = 5 }, { id = 2, value = 6 }, { id = 3, value = 7 }, { id = 4, value = 8 },
                { id = 5, value = 9 } } },
    { cell = 1, item = 2, count = 10, price = 5, kind = 2 },
    { cell = 2, item = 3100, count = 1, price = 9000, kind = 43, ship = "Swift Gull", ship_level = 3 },
    { cell = 3, item = 3100, count = 1, price = 8000, kind = 43 },
  },
  -- What the booth keeper puts on his side when he trades with the player:
  -- goods, one a trade cell from the first (item: the record in the item
  -- table; a ship licence names its boat: ship and ship_level), and money.
  trade = {
    money = 1234567,
    goods = {
      { item = 1 }, -- a short sword
      { item = 3100, ship = "Sea Swallow", ship_level = 2 },
    },
  },
  -- What the forge and the make-equip windows ask for their work.
  forge = { cost = 500 },
  -- The harbour keeper, whom every talk to an NPC shows. page: the talk
  -- page: id (the NPC id the ship list names him by; a talk shows the page
  -- under the id talked to), number and greeting ("_" breaks the line).
  -- welcome: the page a character's first entry shows ("_" breaks the
  -- line).
  keeper = {
    welcome = "Welcome to the harbour!_Left click on the ground to walk there; click a character to talk._"
      .. "The harbour keeper beside you has missions: Alt+Q opens the quest log with those you took._"
      .. "When in trouble, the Help button at the bottom of the window explains the game.",
    page = { id = 5001, number = 1, greeting = "Welcome to the harbour, sailor._What brings you here?" },
    -- The function rows in order, and what each opens: "web" (a page on
    -- the client, never asked of the gate), "storage" (or, where the
    -- gate keeps no storage, the line of says), "guilds" (the guild list
    -- and the challenge board), "shop", "sea market", "ship building",
    -- "forge" or "make equipment".
    functions = {
      { text = "@Harbour web page http://127.0.0.1/shop", opens = "web" },
      { text = "Open my storage", opens = "storage", says = "Your hull is sound, captain." },
      { text = "The guilds of the harbour", opens = "guilds" },
      { text = "Buy goods", opens = "shop" },
      { text = "Trade cargo", opens = "sea market" },
      { text = "Build a ship", opens = "ship building" },
      { text = "Forge", opens = "forge" },
      { text = "Make equipment", opens = "make equipment" },
    },
    -- The missions, by id as the client's mission scripts know them. The
    -- name fits the mission log: 15 bytes at most. role: "delivery" is
    -- offered and, once accepted, carries the item `carries` to its
    -- hand-in; "errand" is under way from the start and handed in with
    -- the items its need names; "hunt" is under way from the start and
    -- counts the monster its need names (a monster of world.map.sight) as
    -- the fight fells it; "story" is only told in the log's details. needs:
    -- { text } to read, { item, count } to bring, { monster, count } to
    -- fell. rewards: { money }, { item, count }, { fame } or
    -- { trade_points }; choose: the player picks one at the hand-in,
    -- otherwise he gets them all.
    missions = {
      { id = 1, role = "delivery", name = "Harbour Letter", carries = 4,
        text = "Carry the <bsealed letter> to the harbour master, who keeps the harbour.",
        needs = { { text = "Hand the letter to the harbour master" } },
        rewards = { { money = 200 } } },
      { id = 2, role = "errand", name = "The Lighthouse", choose = true,
        text = "The lighthouse keeper is hungry: bring him <b3 apples>. When you hand them in, choose your reward.",
        needs = { { item = 2, count = 3 } },
        rewards = { { money = 300 }, { item = 2554, count = 1 } } },
      { id = 3, role = "hunt", name = "Wolf Hunt",
        text = "Drive the forest wolf away from the town.",
        needs = { { monster = "Forest Wolf", count = 1 } },
        rewards = { { money = 100 } } },
      { id = 4, role = "story", name = "North Quay Salt",
        text = "Bring salt to the north quay.",
        needs = { { item = 2, count = 10 } },
        rewards = { { trade_points = 20 } } },
      { id = 5, role = "story", name = "A Sea Song",
        text = "Listen to the old sailor's song.",
        rewards = { { fame = 1 } } },
    },
    -- The shop: the goods of its window, each on a page from 0 to 3, and
    -- the price of each item the gate trades in; the shop buys back at
    -- half the price.
    shop = {
      goods = { { page = 0, item = 1 }, { page = 1, item = 2554 }, { page = 2, item = 2 } },
      prices = {
        { item = 1, price = 120 }, { item = 2, price = 5 }, { item = 3, price = 12 },
        { item = 1000, price = 3000 }, { item = 2554, price = 60 }, { item = 3100, price = 5000 },
        { item = 3500, price = 100 }, { item = 3501, price = 30 }, { item = 3603, price = 300 },
      },
    },
    -- The sea market as the world starts: what it sells and what it buys,
    -- how many, at what price each, from which trade licence level. Goods
    -- it does not list it buys at the shop's price.
    market = {
      sells = { { item = 2, amount = 20, price = 15, level = 1 } },
      buys = {
        { item = 3501, amount = 20, price = 35, level = 1 },
        { item = 3, amount = 5, price = 40, level = 1 },
      },
    },
    -- What he says when the bag has no cell for a mission's reward, or
    -- for the item a delivery carries.
    no_room = {
      reward = "The bag has no room for the reward",
      carried = "The bag has no room for the letter",
    },
  },
}
