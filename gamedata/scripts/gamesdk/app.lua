-- Helpers beside the [app] functions of the built-in interface.

-- The caption from a format and its values.
function appCaptionf(format, ...)
	appSetCaption(string.format(format, ...))
end

sysAddHelpString("appCaptionf(format, ...)")
