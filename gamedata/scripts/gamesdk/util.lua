-- Helpers beside the [util] functions of the built-in interface.

-- A whole number from low to high, both included.
function RandRange(low, high)
	return low + Rand(high - low + 1)
end

-- Writes the values on the channel "lua_trace".
function Trace(...)
	LG("lua_trace", "trace", ...)
end

sysAddHelpString("RandRange(low, high)")
sysAddHelpString("Trace(...)")
