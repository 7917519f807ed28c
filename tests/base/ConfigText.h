#pragma once
// A configuration read from a text: the text becomes the file "gix.cfg" of a
// working folder that lives only while it is read.
#include "base/GameConfig.h"

#include "support/ScopedWorkDir.h"

#include <string>

inline GameConfig LoadConfigText(const std::string& text)
{
    const testsupport::ScopedWorkDir dir;
    testsupport::WriteFile("gix.cfg", text);
    GameConfig config;
    config.Load("gix.cfg");
    return config;
}
