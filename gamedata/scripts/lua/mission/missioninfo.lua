-- The missions of the sample world: id, kind, name.

AddMission(1, MISSION_KIND_MAIN, "A Letter for the Harbour Master")
AddMission(2, MISSION_KIND_MAIN, "The Lighthouse Keeper")
AddMission(3, MISSION_KIND_SIDE, "Wolves at the Edge of Town")
AddMission(4, MISSION_KIND_TRADE, "Salt for the North Quay")
AddMission(5, MISSION_KIND_OTHER, "A Song of the Sea")
