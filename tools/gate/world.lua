-- The sample world of the test gate.
gate = {
  keepalive_ms = 2000,
  schedule_ms = 5000,
  challenge = true,
  -- The accounts of the web port's login service: name = password.
  accounts = { sailor = "sailor" },
}
