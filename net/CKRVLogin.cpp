/*
 * Hands the account and password to the ipKRV library and reads its ticket and reply back.
 */
#include "net/CKRVLogin.h"

#include "base/GameConfig.h"
#include "krv/KRV.h"

#include <cstring>

namespace {

// The library's own two leading numbers: the zone and the protocol version.
constexpr int kZone = 0;
constexpr int kVersion = 1;

} // namespace

CKRVLogin::CKRVLogin() { ipKRV_Init(g_Config.m_szLoginService); }

int CKRVLogin::Login(const char* account, const char* password)
{
    // Set anew by each call, so GetReply speaks for the latest Login: 19 bytes reach the library,
    // 20 do not.
    m_bRefused = std::strlen(password) > kMaxPassword;
    if (m_bRefused)
        return kPasswordTooLong;
    return ipKRV_Login(kZone, kVersion, kProduct, account, password, "");
}

std::string CKRVLogin::GetPassport() const { return ipKRV_Passport(); }

std::string CKRVLogin::GetReply() const { return m_bRefused ? kPasswordTooLongReply : ipKRV_Reply(); }
