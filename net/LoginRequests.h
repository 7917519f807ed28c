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

// FIXME: the account requests (begin play 433, delete 436, logout 432) are
// only kept here until the login road builds and sends their packets. The
// digest is the upper-case MD5 text of the second password: a secret, never
// logged.
struct AccountRequestRecord {
    std::string beginPlayName;
    int beginPlayCount = 0;
    std::string delChaName;
    std::string delChaDigest;
    int delChaCount = 0;
    int logoutCount = 0;
};
inline AccountRequestRecord g_LastAccountRequest;

inline void CS_BeginPlay(const char* name)
{
    g_LastAccountRequest.beginPlayName = name ? name : "";
    ++g_LastAccountRequest.beginPlayCount;
}

inline void CS_DelCha(const char* name, const char* digest)
{
    g_LastAccountRequest.delChaName = name ? name : "";
    g_LastAccountRequest.delChaDigest = digest ? digest : "";
    ++g_LastAccountRequest.delChaCount;
}

inline void CS_Logout() { ++g_LastAccountRequest.logoutCount; }
