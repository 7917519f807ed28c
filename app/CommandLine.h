#pragma once
// The words of the program's command line and the two launch records it
// fills. A mode word counts only as a whole blank-separated word, and never
// inside the value of "vuk:" or "/login:", so an account name such as
// "editorman" switches nothing on. Only "startgame" also counts after
// "/login:", where the launcher may put it.
#include <cstdint>
#include <string>

// Direct server address, from "vuk:host,port,account,password".
struct SDirectLoginInfo {
    std::string host;
    int32_t port = 0;
    std::string account;
    std::string password;
    std::string ticket = "vuk";
    uint8_t given = 0;
};

// Web login, from "/login:group&text&account&hexpassword" (the rest of the line).
struct SWebLoginInfo {
    int32_t kind = 0;  // the server group; 1001 and 1002 mean a web login
    std::string text;
    std::string account;
    std::string password;  // decoded
};

extern SDirectLoginInfo DirectLoginInfo;
extern SWebLoginInfo WebLoginInfo;
// Set at start-up when the launcher gave the account on the command line
// ("/login:"): the game then cannot log in again by itself.
extern bool g_bCmdLineLogin;
// Set by the login scene when the program should start again after it ends.
extern uint8_t g_RunLauncherOnExit;

struct CommandLine {
    std::string raw;
    bool editor = false;
    bool objTrim = false;
    bool objTrimBackup = false;
    bool pack = false;
    std::string packMap;
    bool startGame = false;
    bool tableBin = false;
    bool hasDirect = false;
    std::string directValue;  // text after "vuk:" up to its first blank
    bool hasLogin = false;
    std::string loginValue;  // the whole rest of the line after "/login:"
    std::string inputScript;  // the file after "input:" (app/InputScript.h)
};

// argv[1..] joined with blanks; argv[0] is never part of the line.
std::string JoinArguments(int argc, char** argv);

CommandLine ParseCommandLine(const std::string& line);

// Fills a direct-address record from the value of "vuk:".
SDirectLoginInfo ParseDirectLogin(const std::string& value);

// Fills a web-login record from the value of "/login:"; the password field
// is decoded with the given key.
SWebLoginInfo ParseWebLogin(const std::string& value, const uint8_t key[8]);

// Overwrites the characters of the password field of "/login:" and "vuk:" in
// the process arguments, so they cannot be read from the process list.
void ScrubPasswordArguments(int argc, char** argv);
