#pragma once
// Inside the script library: the one state and the conversions every
// operation shares.
#include "tulua/TuLuaBinding.h"

#include <lua.hpp>

#include <string>

namespace tulua {

// The state TLU_Init made, or null before the first TLU_Init.
lua_State* CurrentState();

// The error message on top of the stack; pops it.
std::string PopErrorMessage(lua_State* state);

// Script numbers to the program's types. A number outside the 64-bit range
// (or not a number) gives 0; inside it wraps to 32 bits.
int32_t NumberToInt(double value);
// Beyond the float range the result is an infinity of the same sign.
float NumberToFloat(double value);

const char* TypeName(Type type);

} // namespace tulua
