#pragma once
// The start and the end of the script layer: the handle table, the script
// library with every function the scripts may call, and the start-up
// scripts. A member of the application object; main thread only.
class CGameScript {
public:
    CGameScript() = default;
    ~CGameScript();
    CGameScript(const CGameScript&) = delete;
    CGameScript& operator=(const CGameScript&) = delete;

    // False when the handle table cannot start; a missing or broken start-up
    // script is only reported in "lua_err.txt".
    bool Init();
    bool Exit();

private:
    static void _RegisterFunctions();
};
