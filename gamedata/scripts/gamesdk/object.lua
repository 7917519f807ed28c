-- Helpers beside the [object] functions of the built-in interface.

-- Walks the character by an offset from where it stands (centimetres).
function chaWalkBy(cha, dx, dy)
	local x, y = objGetPos(cha)
	if x ~= nil then
		chaMoveTo(cha, x + dx, y + dy)
	end
end

sysAddHelpString("chaWalkBy(cha, dx, dy)")
