#pragma once
// The program's script library: one Lua 5.1 state that runs the UI, scene and
// mission scripts and reaches the program through the functions it
// registered. Main thread only.
//
// Script errors never stop the caller: every failure (a missing or broken
// file, a run-time error, a refused registration or call) leaves one line in
// the error file and the operation gives its failure value.
//
// Types named in the type texts and what a registered function receives:
//   "int"    int            a script number through a 64-bit integer wrapped
//                           to 32 bits, so 0xFF000000 arrives intact
//   "float"  float
//   "char*"  const char*    valid during the call; a number as its text,
//                           "" for any other value
//   "uchar"  unsigned char  wrapped like "int", low 8 bits
//   "ushort" unsigned short wrapped like "int", low 16 bits
// A missing or nil argument arrives as 0, 0.0f or "".
#include "tulua/TuLuaBinding.h"

#include <array>

// Creates a fresh script state (dropping any earlier one with everything
// registered in it) and returns the value to hand to TLU_LoadState.
void* TLU_Init();

// Opens the base, string, table and math libraries in the state TLU_Init
// made. Runs before any registration.
void TLU_LoadState(void* state);

// Makes `name` callable from the scripts. The result type is always "int";
// the parameter types are the comma-separated list above (blanks around the
// commas allowed, at most 12). The list must fit the function's own
// signature, else the registration is refused. `reserved` is always 0.
template <typename... Args>
bool TLU_RegisterFunction(const char* name, const char* resultType, const char* paramTypes, int reserved,
                          int (*function)(Args...))
{
    static_assert(sizeof...(Args) <= tulua::kMaxParams, "a registered function takes at most 12 parameters");
    static constexpr std::array<tulua::Type, sizeof...(Args)> kSignature = {tulua::TypeOf<Args>::value...};
    return tulua::RegisterBinding(name, resultType, paramTypes, reserved, kSignature,
                                  std::make_unique<tulua::FunctionBinding<Args...>>(function));
}

// Runs a script file (relative path, '/' or '\' separators, any letter case).
// False when it is missing, does not compile or fails while running.
bool TLU_LoadScript(const char* path);

// Calls the script function `name` with the arguments, converted to the
// parameter types, and returns a record of its results: each result of the
// list in order at its natural alignment ("uchar,uchar,char*" gives bytes 0
// and 1 and a text pointer at offset 8), texts copied into the record, a nil
// text as a null pointer and a nil number as 0. Null for a missing function,
// arguments that do not fit the list, a script error or a result of the
// wrong type. Every record goes back through TLU_DllFree.
template <typename... Args>
[[nodiscard]] void* TLU_CallScriptFunction(const char* name, const char* resultTypes, const char* paramTypes,
                                           Args... args)
{
    const std::array<tulua::Arg, sizeof...(Args)> list = {tulua::MakeArg(args)...};
    return tulua::CallScript(name, resultTypes, paramTypes, list);
}

// Releases a record of TLU_CallScriptFunction; null does nothing.
void TLU_DllFree(void* record);

// Errors go to this file from now on; it is created, or emptied when it
// exists. Null sends them to the standard error stream again.
void TLU_SetErrorFile(const char* path);

// Adds one line to the error file; the built-in interpreter reports there too.
void TLU_WriteError(const char* format, ...) __attribute__((format(printf, 1, 2)));
