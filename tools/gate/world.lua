-- The sample world of the test gate.
gate = {
  keepalive_ms = 2000,
  schedule_ms = 5000,
  challenge = true,
  -- The accounts of the login service and the login request: name =
  -- password, or a table with the account's second password, cipher level,
  -- refusal code and characters.
  accounts = {
    -- The account a new player tries: one character, and a second password
    -- already set, so the selection scene lets it create and play at once.
    sailor = {
      password = "sailor",
      second_password = "sailor",
      cipher_level = 1,
      characters = {
        { name = "Marin", job = "Newbie", level = 1, type = 1, hair = 2000 },
      },
    },
    captain = {
      password = "captain",
      second_password = "harbour",
      characters = {
        { name = "Anna", job = "Newbie", level = 9, type = 1, hair = 2000 },
        { name = "Bosun", job = "Newbie", level = 12, type = 2, hair = 2062 },
      },
    },
  },
}
