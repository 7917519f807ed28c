#pragma once
// The login library as the login scene uses it: the player's account and
// password in, a result code and the login ticket (or the reason of a
// refusal) out. Construction points the library at the configured login
// service ("login_service"); the scene keeps one instance for the whole run.
#include <string>

class CKRVLogin {
public:
    // The product number the login service knows this game by.
    static constexpr int kProduct = 7063;
    // A password longer than the library takes is refused without asking
    // the service; the reply is then kPasswordTooLongReply.
    static constexpr size_t kMaxPassword = 19;
    static constexpr int kPasswordTooLong = -1;
    static constexpr const char* kPasswordTooLongReply = "[Password_TooLong]";

    CKRVLogin();

    // 10000 when the service issued a ticket; any other code is a refusal
    // whose reason GetReply tells.
    int Login(const char* account, const char* password);
    std::string GetPassport() const;
    std::string GetReply() const;

private:
    // Whether the latest Login was refused here, before the library.
    bool m_bRefused = false;
};
