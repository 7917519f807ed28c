-- The missions of the sample world: id, kind, name.

AddMission(1, MISSION_KIND_MAIN, "Harbour Letter")
AddMission(2, MISSION_KIND_MAIN, "The Lighthouse")
AddMission(3, MISSION_KIND_SIDE, "Wolf Hunt")
AddMission(4, MISSION_KIND_TRADE, "North Quay Salt")
AddMission(5, MISSION_KIND_OTHER, "A Sea Song")
