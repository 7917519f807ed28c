-- Game rules the item windows ask the built-in interface about.
--
-- Forged equipment: the forge number is written in decimal as H SSL SSL SSL:
-- H the number of holes (0 to 3), then for gem places 1 to 3 a stone id of
-- two digits (0 for an empty place) and its level of one digit. So
-- 2011020000 reads: 2 holes, place 1 stone 1 at level 1, place 2 stone 2 at
-- level 0, place 3 empty.

local function Digits(number, from, count)
	return math.floor(number / 10 ^ from) % 10 ^ count
end

-- The three digits of gem place n: stone id and level.
local function GemPlace(forge, n)
	local place = Digits(forge, 9 - 3 * n, 3)
	return math.floor(place / 10), place % 10
end

function Get_HoleNum(forge)
	return math.floor(forge / 1000000000)
end

function Get_Stone_1(forge) local stone = GemPlace(forge, 1) return stone end
function Get_Stone_2(forge) local stone = GemPlace(forge, 2) return stone end
function Get_Stone_3(forge) local stone = GemPlace(forge, 3) return stone end

function Get_StoneLv_1(forge) local _, level = GemPlace(forge, 1) return level end
function Get_StoneLv_2(forge) local _, level = GemPlace(forge, 2) return level end
function Get_StoneLv_3(forge) local _, level = GemPlace(forge, 3) return level end

-- The glow of a forged item from the kinds of its three stones (0 for an
-- empty place): 1 to 14, or 0 for none.
function Item_Stoneeffect(kind1, kind2, kind3)
	return math.min(kind1 + kind2 + kind3, 14)
end

-- The texts of the stones of the stone table, by level.
function Stone_RedHint(level)
	return string.format("Red gem Lv%d: attack +%d", level, level * 3)
end

function Stone_BlueHint(level)
	return string.format("Blue gem Lv%d: defence +%d", level, level * 2)
end

-- A pet's three skills from its skill number, written in decimal as
-- SSL SSL SSL: a skill id of two digits and its level of one digit.
function GetElfSkill(number)
	local skills = {}
	for n = 1, 3 do
		local place = Digits(number, 9 - 3 * n, 3)
		skills[#skills + 1] = math.floor(place / 10)
		skills[#skills + 1] = place % 10
	end
	return unpack(skills)
end
