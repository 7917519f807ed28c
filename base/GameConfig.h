#pragma once
// The developer configuration of the client, read from "scripts/gix.cfg":
// render switches, light, fog and camera values, the capacities of the large
// tables, network time-outs, log switches and a few developer options.
// The command line and the player's options overwrite some fields afterwards.
#include <cstdint>
#include <string>

struct GameConfig {
    static constexpr int kMaxTestCharacters = 20;
    static constexpr const char* kDefaultPath = "scripts/gix.cfg";
    // The name the web browser of "browser_program" is started by.
    static constexpr const char* kBrowserProgram = "browser";

    struct TestCharacter {
        int nType;
        int nX;
        int nY;
    };

    int m_bAutoLogin;
    int m_bFullScreen;
    TestCharacter m_TestCha[kMaxTestCharacters];
    int m_nTestChaCount;
    float m_LightDir[3];
    float m_LightColor[3];
    int m_bNoObj;
    int m_bEditor;
    uint8_t m_btScreenMode;
    int m_nFogR;
    int m_nFogG;
    int m_nFogB;
    float m_fFogExp2;
    int m_nMaxCapacity1;
    int m_nMaxSceneObj;
    int m_nMaxEff;
    int m_nMaxResource;
    int m_nMaxItem;
    int m_nMusic;
    int m_bCheckOvermax;
    int m_nSendHeartbeat;
    int m_nConnectTimeOut;
    int m_bEnableLG;
    int m_bEnableLGMsg;
    int m_bMThreadRes;
    int m_nCreateScene;
    float m_fCameraVel;
    float m_fCameraAccl;
    float m_fEyeX, m_fEyeY, m_fEyeZ;
    float m_fRefX, m_fRefY, m_fRefZ;
    float m_fFov;
    float m_fAspect;
    float m_fNear;
    float m_fFar;
    float m_fLgtFactor;
    uint32_t m_dwLgtBkColor;
    int m_nLeftHand;
    int m_nRightHand;
    int m_bSceneObjRender;
    int m_bChaRender;
    int m_bEffectRender;
    int m_bTerrainRender;
    int m_bUIRender;
    int m_bMinimapRender;
    int m_bRender;
    int m_nFullScreenAntialias;
    int m_nMaxChaNum;
    int m_nMaxEffNum;
    int m_nMaxItemNum;
    int m_nMaxObjNum;
    char m_szMD5Pass[48];  // a secret: never logged
    // The DES key of the enciphered message table, "stringset_key" as 16
    // hexadecimal digits. A secret: never logged.
    uint8_t m_StringSetKey[8];
    // The key text of the password helpers; its first 16 characters are the
    // two cipher keys. A secret: never logged.
    char m_szPasswordKey[128];
    // The DES key of the password field of "/login:", "login_key" as 16
    // hexadecimal digits. A secret: never logged.
    uint8_t m_LoginKey[8];
    // The programs started for a restart and for a crash report, by path
    // ("restart_program", "errorreport_program"); an empty restart path
    // starts this program again.
    char m_szRestartProgram[256];
    char m_szErrorReportProgram[256];
    // The program that shows a log file ("logviewer_program"), given the
    // file's path as its one argument; empty starts none.
    char m_szLogViewerProgram[256];
    // The web browser ("browser_program"), given a page's address as its
    // one argument; empty opens no page. It is started by the name
    // kBrowserProgram.
    char m_szBrowserProgram[256];
    // The web shop's page ("web_shop") that the minimap's shop button opens
    // in the browser; empty opens none.
    char m_szWebShop[256];
    uint8_t m_btConsole;
    uint8_t m_btRunMode;
    char m_szHTTP[256];
    uint8_t m_btBill;
    // The login service that hands out login tickets, "login_service" as an
    // IPv4 address with an optional ":port" (8080 when left out).
    char m_szLoginService[64];
    // The account web service, "account_service" as a host name or address
    // with an optional ":port" (8080 when left out).
    char m_szAccountService[256];
    // The gate port of the login forms ("gate_port", 1973 when left out) and
    // the login ticket sent when no billing service hands one out
    // ("login_ticket"; a secret: never logged).
    int m_nGatePort;
    char m_szLoginTicket[64];
    // Whether the logged-in account has a second password: a run-time byte
    // the login handlers write and the character selection reads; no key.
    uint8_t m_bDoublePwd;

    // Defaults only; the start-up sequence then loads the file.
    GameConfig();

    void SetDefaults();
    // Reads the file over the current values; a missing file keeps them.
    void Load(const char* path);

    uint8_t IsConsole() const { return m_btConsole; }
    // Stores the player's run mode and tells the player in the chat.
    void SetRunMode(bool on);

private:
    // False when the key is none of the file's keys. A mistake in a known
    // key's value is logged with the line's number.
    bool _ApplyKey(const std::string& key, const std::string& value, int nLine);
    // A port from 1 to 65535; anything else is logged and the port kept.
    void _ReadGatePort(const std::string& value);
};

extern GameConfig g_Config;

// Shows the message-table text of the given id as a chat system line; the
// application installs it.
using RunModeNoticeHook = void (*)(int messageId);
void SetRunModeNoticeHook(RunModeNoticeHook hook);

// Whether game tables are read from their binary form; on unless the table
// conversion tool switches it off.
extern bool g_bBinaryTable;
