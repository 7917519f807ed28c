#pragma once
// The login request to the gate (command 431): account, password and login
// ticket. Main thread.
#include <string>

// FIXME: the request is only kept here until the login road builds and
// sends its packet.
struct LoginRequestRecord {
    std::string account;
    std::string ticket;
    bool passwordGiven = false;
    int count = 0;
};
inline LoginRequestRecord g_LastLoginRequest;

inline void CS_Login(const char* account, const char* password, const char* ticket)
{
    g_LastLoginRequest.account = account ? account : "";
    g_LastLoginRequest.ticket = ticket ? ticket : "";
    g_LastLoginRequest.passwordGiven = password && *password;
    ++g_LastLoginRequest.count;
}
