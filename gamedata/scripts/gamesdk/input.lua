-- Key numbers for IsKeyDown: the keyboard's scan codes.
KEY_ESCAPE = 1
KEY_W = 17
KEY_A = 30
KEY_S = 31
KEY_D = 32
KEY_SPACE = 57

-- 1 while every key named is held.
function AreKeysDown(...)
	for _, key in ipairs({...}) do
		if IsKeyDown(key) == 0 then
			return 0
		end
	end
	return 1
end

sysAddHelpString("AreKeysDown(key, ...)")
