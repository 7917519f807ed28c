-- The mission table and the answer the mission log asks for.
-- missioninfo.lua fills the table through AddMission.

MissionInfo = {}

-- Kinds of missions as the mission log groups them.
MISSION_KIND_OTHER = 0
MISSION_KIND_MAIN = 1
MISSION_KIND_SIDE = 2
MISSION_KIND_TRADE = 3

function AddMission(id, kind, name)
	MissionInfo[id] = { kind = kind, name = name }
end

-- GetMisData(id) answers 1, the kind and the name of a known mission,
-- and 0 for any other id.
function GetMisData(id)
	local mission = MissionInfo[id]
	if mission == nil then
		return 0
	end
	return 1, mission.kind, mission.name
end
