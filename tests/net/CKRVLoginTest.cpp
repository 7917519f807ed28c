/*
 * Checks that a login turns an account and password into a passport, with the fixture's web gate
 * as the login service. Each test writes a service address into the configuration, calls Login,
 * and then looks at the result code and at what the login object and the gate have kept.
 */
#include "WebFixture.h"

#include "NetFixture.h"
#include "krv/KRV.h"
#include "net/CKRVLogin.h"

#include <cstring>
#include <md5.h>

namespace {

class CKRVLoginTest : public WebFixture {
protected:
    // Login finds its service through the global configuration, so this has to run before it.
    void PointAt(const std::string& address)
    {
        std::snprintf(g_Config.m_szLoginService, sizeof(g_Config.m_szLoginService), "%s", address.c_str());
    }
};

std::string Md5Hex(const char* text)
{
    // Room for the 32 hex digits and the closing zero that MD5Data writes.
    char hex[MD5_DIGEST_STRING_LENGTH];
    MD5Data(reinterpret_cast<const uint8_t*>(text), std::strlen(text), hex);
    return hex;
}

} // namespace

TEST_F(CKRVLoginTest, AnAccountOfTheWorldGetsAPassportTheGateKnows)
{
    PointAt(WebAddress());
    CKRVLogin login;
    ASSERT_EQ(login.Login(kAccount, kPassword), 10000);
    const std::string passport = login.GetPassport();
    EXPECT_FALSE(passport.empty());
    EXPECT_TRUE(Web().IsPassport(passport));
    // One added letter must spoil the passport, which shows that the gate does not settle for a
    // matching beginning.
    EXPECT_FALSE(Web().IsPassport(passport + "X"));

    // The service hears the digest, never the password.
    const std::vector<std::string> heads = Web().Requests();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].find(kPassword), std::string::npos);
    EXPECT_NE(heads[0].find("account=sailor&digest=" + Md5Hex(kPassword)), std::string::npos) << heads[0];
    EXPECT_NE(heads[0].find("product=7063"), std::string::npos);
}

TEST_F(CKRVLoginTest, RefusalsGiveTheirReplyAndNoPassport)
{
    PointAt(WebAddress());
    // One object serves all the cases, so each reply must replace the one before.
    CKRVLogin login;
    // One byte over the limit, so it is refused before sending. A password of exactly kMaxPassword
    // bytes still goes out and is refused by the service as wrong, which makes three requests for
    // the four cases.
    const std::string longPassword(CKRVLogin::kMaxPassword + 1, 'p');
    const struct {
        const char* account;
        std::string password;
        int result;
        const char* reply;
    } kCases[] = {
        {"stowaway", kPassword, 10001, "[Player_Missing]"},
        {kAccount, "wrong", 10002, "[Player_Failure]"},
        {kAccount, std::string(CKRVLogin::kMaxPassword, 'p'), 10002, "[Player_Failure]"},
        {kAccount, longPassword, CKRVLogin::kPasswordTooLong, CKRVLogin::kPasswordTooLongReply},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(login.Login(c.account, c.password.c_str()), c.result);
        EXPECT_EQ(login.GetReply(), c.reply);
        EXPECT_EQ(login.GetPassport(), "");
    }
    EXPECT_EQ(Web().Requests().size(), 3u) << "a password too long is never sent";
}

TEST_F(CKRVLoginTest, OnlyTheConfiguredServiceIsAsked)
{
    PointAt("127.0.0.1:" + std::to_string(ClosedPort()));
    CKRVLogin login;
    EXPECT_EQ(login.Login(kAccount, kPassword), kKrvNoService);
    EXPECT_EQ(login.GetReply(), kKrvNoServiceReply);
    EXPECT_EQ(login.GetPassport(), "");
    EXPECT_TRUE(Web().Requests().empty());
    EXPECT_NE(testsupport::ReadLog("krv").find("cannot connect"), std::string::npos);

    // Only a dotted address is taken: no name is looked up.
    PointAt("localhost:" + std::to_string(WebPort()));
    CKRVLogin named;
    EXPECT_EQ(named.Login(kAccount, kPassword), kKrvNoService);
    EXPECT_TRUE(Web().Requests().empty());
}

TEST_F(CKRVLoginTest, AnAnswerThatIsNoLoginAnswerFailsTheLogin)
{
    PointAt(WebAddress());
    CKRVLogin login;
    ASSERT_EQ(login.Login(kAccount, kPassword), 10000);
    // The body begins with 10000, the code of a successful login, yet this 500 answer must not
    // pass as one.
    Web().QueueAnswer("HTTP/1.1 500 Oops\r\n\r\n10000\r\nFREE");
    EXPECT_EQ(login.Login(kAccount, kPassword), kKrvNoService);
    EXPECT_EQ(login.GetPassport(), "") << "the earlier passport is gone";
    EXPECT_EQ(login.GetReply(), kKrvNoServiceReply);
}
