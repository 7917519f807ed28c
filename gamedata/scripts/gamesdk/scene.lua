-- Helpers beside the [scene] functions of the built-in interface.

-- The main character of the current scene, or nil.
function sceMainCha()
	local scene = appGetCurScene()
	if scene == nil then
		return nil
	end
	return sceGetMainCha(scene)
end

sysAddHelpString("sceMainCha()")
