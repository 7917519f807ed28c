#pragma once
// The services the application object starts, drives and stops that belong
// to subsystems not built yet: GUI, network, scenes, tools.
// A hook left empty is skipped; a skipped step that reports a result counts
// as a success.
//
// This table is a bridge only: as each subsystem arrives, the application
// object calls it directly and that subsystem's hooks are deleted here. The
// file goes with the last hook.
#include "platform/MessageQueue.h"
#include "platform/Window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

struct GameModules {
    // Frames.
    std::function<void(uint32_t tick)> frameMoveAfterScene;  // keys
};

extern GameModules g_GameModules;

// Runs a hook when one is installed.
template <typename Hook, typename... Args>
void CallHook(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

// Runs a hook that reports success; a missing hook counts as done.
template <typename Hook, typename... Args>
bool HookSucceeds(const Hook& hook, Args&&... args)
{
    return !hook || hook(std::forward<Args>(args)...);
}
