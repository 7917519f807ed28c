#pragma once
// The program's built-in Lua state, apart from the script library's: it runs
// the game-rule scripts the item windows and console commands ask
// (CGameScript::CallFunc) and offers developer scripts a small game
// interface, each function listed in the help list that the script console
// shows. Main thread only.
//
// Scripts run here only from the game folder; they load one another with
// dofile (no package library is opened).
#include <string>
#include <vector>

struct lua_State;

// Creates the state with the libraries base (with coroutine), io, os,
// string, table and math, registers the game functions group by group and
// runs each group's helper script from "scripts/gamesdk". Run once at
// start-up; a second run starts a fresh state and help list (a
// CGameScript::LoadTableScript taken before must then be run again).
void InitGameSDK();

// Null before InitGameSDK.
lua_State* GetGameSDKState();

// Group headings, function names and "\r" separators, in registration
// order, then what scripts added with sysAddHelpString.
const std::vector<std::string>& GetGameSDKHelpList();

// Runs a script file in the state (relative path, '/' or '\' separators).
// Its error goes to the script error file and false comes back.
bool GameSDKDoFile(lua_State* state, const char* path);
