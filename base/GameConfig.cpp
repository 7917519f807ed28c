/*
 * Holds the game's settings: built-in defaults first, then the lines of a key and value text file
 * on top of them. Load passes each usable line to _ApplyKey, which searches tables of member
 * pointers for the plain numbers and then a chain of special cases. Numbers outside their range,
 * malformed keys and incomplete triples are logged and leave the earlier setting in place. A
 * repeated key overrides the earlier line, except that each test character line adds an entry.
 * SetRunMode changes one setting while the program runs and reports it through a hook.
 */
#include "base/GameConfig.h"

#include "base/LG.h"
#include "base/LineCipher.h"
#include "base/Utils.h"
#include "platform/GbkText.h"
#include "platform/KeyValueFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// Its constructor fills in the defaults, so the settings are usable before Load and also when a
// file names only a few of them.
GameConfig g_Config;
// Initialised with a constant, hence before the constructor of g_Config runs, although it is
// declared after it. Constructing any GameConfig sets it to true again.
bool g_bBinaryTable = true;

namespace {

constexpr int kRunModeOnText = 141;
constexpr int kRunModeOffText = 142;

// Null until a hook is set; SetRunMode then changes the mode without a notice.
RunModeNoticeHook g_runModeNotice = nullptr;

// size is the whole field including the closing zero, so a field of 64 bytes takes 63 characters.
// With secret set the log names only the key and the limit, never the value; pass true for
// anything like a password or a ticket.
void CopyText(char* field, size_t size, const std::string& value, const char* key, bool secret)
{
    if (value.size() >= size) {
        if (secret)
            LG("init", "gix.cfg: value of [%s] longer than %zu characters; cut\n", key, size - 1);
        else
            LG("init", "gix.cfg: value of [%s] longer than %zu characters; cut to [%.*s]\n", key, size - 1,
               static_cast<int>(size - 1), value.c_str());
    }
    // Cuts an overlong value and still ends it with a zero. The value goes in as an argument and
    // not as the format, so a percent sign in it stays plain text.
    std::snprintf(field, size, "%s", value.c_str());
}

constexpr uint8_t kDefaultStringSetKey[8] = {0xA7, 0x3C, 0xE1, 0x09, 0x5B, 0xD4, 0x62, 0xF8};
constexpr uint8_t kDefaultLoginKey[8] = {0x7e, 0x93, 0xb2, 0x0f, 0xc1, 0x5d, 0xa6, 0x68};
constexpr const char* kDefaultPasswordKey =
    "Qx7Lm2Tz9Wv4Rk8Hn3Gp6Jd1Yb5Fs0Nc7Uq2Mh9Ze4Ko8Xr3Bt6Iw1Pa5Ev0Sy8Oj2Dl7Cf4Ag9H";
// Both web services run on this machine unless the file says otherwise.
constexpr const char* kDefaultServiceAddress = "127.0.0.1";
constexpr int kDefaultGatePort = 1973;
constexpr const char* kDefaultLoginTicket = "gknjhk";
// The largest pool of characters, effects, items or objects the world makes.
constexpr int kMaxPoolSize = 10000;
// The longest camera turn time and the fastest decay of it that still turn
// the view by a step a player can follow.
constexpr float kMaxCameraTurn = 1000.0f;

// Exactly 16 hexadecimal digits; anything else keeps the key as it was.
bool ReadKeyBytes(const std::string& value, uint8_t (&key)[8])
{
    // Both checks come before HexToBytes writes to key, so a value of the wrong length or with a
    // wrong character cannot leave it half changed.
    if (value.size() != 2 * sizeof(key) || !IsHexText(value.data(), value.size()))
        return false;
    return HexToBytes(key, sizeof(key), value.data(), value.size()) == sizeof(key);
}

// Three values joined by ','; anything else is logged and leaves the field.
bool ReadTriple(const std::string& key, const std::string& value, int nLine, std::vector<std::string>& parts)
{
    // Only the number of parts is checked here; turning each part into a number is left to the
    // caller.
    if (SplitString(value.c_str(), parts, 3, ',', 0) == 3)
        return true;
    LG("init", "gix.cfg line %d: [%s] = %s is not three values joined by ','; it is unchanged\n", nLine, key.c_str(),
       value.c_str());
    return false;
}

// A number reads as its leading digits, 0 when there are none; a value that
// is more than a number is logged, so a mistyped one is found.
int ReadInt(const std::string& key, const std::string& value, int nLine)
{
    // This reading is the one returned. The second one below only decides whether to log, so a
    // caller that must refuse a value has to check the result itself.
    const int number = Str2Int(value);
    int whole = 0;
    if (!platform::ReadWholeNumber(value, whole))
        LG("init", "gix.cfg line %d: [%s] = %s is not a whole number; it reads as %d\n", nLine, key.c_str(),
           value.c_str(), number);
    return number;
}

float ReadFloat(const std::string& key, const std::string& value, int nLine)
{
    const float number = Str2Float(value);
    char* end = nullptr;
    // strtod is used only to find where the number ends: for "1.5x" it stops at the x, and the
    // value is logged. An empty value leaves end on the closing zero and so needs a test of its
    // own.
    std::strtod(value.c_str(), &end);
    if (value.empty() || *end != '\0')
        LG("init", "gix.cfg line %d: [%s] = %s is not a number; it reads as %g\n", nLine, key.c_str(), value.c_str(),
           static_cast<double>(number));
    return number;
}

// The network interface reads the keys of its packet scrambler itself.
bool IsNetworkKey(const std::string& key) { return key.rfind("scrambler_", 0) == 0; }

} // namespace

// There is one hook: a new one replaces the old, and null turns the notice off.
void SetRunModeNoticeHook(RunModeNoticeHook hook) { g_runModeNotice = hook; }

GameConfig::GameConfig()
{
    g_bBinaryTable = true;
    SetDefaults();
}

void GameConfig::SetDefaults()
{
    // Every field not set below starts as zero, among them the count of test characters. Clearing
    // the raw memory requires that the class hold plain data only; a std::string member or a
    // virtual function would be destroyed by it. Calling this again also drops whatever a file had
    // set.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    m_LightDir[0] = 1.0f;
    m_LightDir[1] = 1.0f;
    m_LightDir[2] = -1.0f;
    m_LightColor[0] = m_LightColor[1] = m_LightColor[2] = 1.0f;
    m_nMaxCapacity1 = 350;
    m_nMaxSceneObj = 650;
    m_nMaxEff = 6000;
    m_nMaxResource = 3000;
    m_nMaxItem = 6000;
    m_nMusic = 1;
    m_bCheckOvermax = 1;
    m_nSendHeartbeat = 30;
    m_bEnableLG = 1;
    m_bEnableLGMsg = 1;
    m_bMThreadRes = 1;
    m_nCreateScene = 1;
    // Opaque light grey in the layout that lgt_bkcolor builds: alpha on top, then red, green and
    // blue, each 0xc0.
    m_dwLgtBkColor = 0xffc0c0c0u;
    m_bSceneObjRender = m_bChaRender = m_bEffectRender = m_bTerrainRender = 1;
    m_bUIRender = m_bMinimapRender = m_bRender = 1;
    m_nMaxChaNum = 300;
    m_nMaxEffNum = 500;
    m_nMaxItemNum = 400;
    m_nMaxObjNum = 600;
    m_btRunMode = 1;
    // The size comes from the field, so field and default key must both stay eight bytes long.
    std::memcpy(m_StringSetKey, kDefaultStringSetKey, sizeof(m_StringSetKey));
    std::memcpy(m_LoginKey, kDefaultLoginKey, sizeof(m_LoginKey));
    std::snprintf(m_szPasswordKey, sizeof(m_szPasswordKey), "%s", kDefaultPasswordKey);
    std::snprintf(m_szLoginService, sizeof(m_szLoginService), "%s", kDefaultServiceAddress);
    std::snprintf(m_szAccountService, sizeof(m_szAccountService), "%s", kDefaultServiceAddress);
    m_nGatePort = kDefaultGatePort;
    std::snprintf(m_szLoginTicket, sizeof(m_szLoginTicket), "%s", kDefaultLoginTicket);
}

// Does not go back to the defaults first: lines apply to the settings as they are, so a second
// file changes only what it names, and its test characters are added to those already there.
void GameConfig::Load(const char* path)
{
    LG("init", "Load Game Config File(Text Mode) [%s]\n", path);
    platform::ReadKeyValueFile(path, [this](const platform::KeyValueLine& line) {
        using Fault = platform::KeyValueLine::Fault;
        if (line.fault == Fault::Zero)
            LG("init", "gix.cfg line %d: holds a zero byte; the line is ignored\n", line.nLine);
        // This fault does not end the callback; the part of the line that was kept still goes to
        // _ApplyKey.
        if (line.fault == Fault::Cut)
            LG("init", "gix.cfg line %d: longer than %zu characters; the rest is ignored\n", line.nLine,
               platform::KeyValueLine::kMaxLength);
        // Such a line may be a secret whose key lost its '=', so only its
        // number is named.
        if (line.fault == Fault::NoValue) {
            LG("init", "gix.cfg line %d: not a key, '=' and a value; the line is ignored\n", line.nLine);
            return;
        }
        // The value of a mistyped key may be a secret, so only the key is named.
        if (!line.key.empty() && !_ApplyKey(line.key, line.value, line.nLine) && !IsNetworkKey(line.key))
            LG("init", "gix.cfg line %d: unknown key [%s]; the line is ignored\n", line.nLine, line.key.c_str());
    });
}

// Returns whether the key is known, not whether its value was accepted: a refused value is logged
// here and still gives true. Only false makes Load report an unknown key, and Load leaves out
// those meant for the network interface.
bool GameConfig::_ApplyKey(const std::string& key, const std::string& value, int nLine)
{
    struct IntKey {
        const char* name;
        // A pointer to a member, so one loop can set any int field. A new plain number then needs
        // only a row in the table.
        int GameConfig::*field;
    };
    // Both limits are themselves allowed values.
    struct FloatKey {
        const char* name;
        float GameConfig::*field;
        float lowest;
        float highest;
    };
    static const IntKey kIntKeys[] = {
        {"autologin", &GameConfig::m_bAutoLogin},
        {"fullscreen", &GameConfig::m_bFullScreen},
        {"fogcolorR", &GameConfig::m_nFogR},
        {"fogcolorG", &GameConfig::m_nFogG},
        {"fogcolorB", &GameConfig::m_nFogB},
        {"noobj", &GameConfig::m_bNoObj},
        {"CreateScene", &GameConfig::m_nCreateScene},
        {"music", &GameConfig::m_nMusic},
        {"left_hand", &GameConfig::m_nLeftHand},
        {"right_hand", &GameConfig::m_nRightHand},
        {"check_overmax", &GameConfig::m_bCheckOvermax},
        {"send_heartbeat", &GameConfig::m_nSendHeartbeat},
        {"enable_lg_msg", &GameConfig::m_bEnableLGMsg},
        {"enable_lg", &GameConfig::m_bEnableLG},
        {"sceneobj_render", &GameConfig::m_bSceneObjRender},
        {"cha_render", &GameConfig::m_bChaRender},
        {"effect_render", &GameConfig::m_bEffectRender},
        {"terrain_render", &GameConfig::m_bTerrainRender},
        {"ui_render", &GameConfig::m_bUIRender},
        {"minimap_render", &GameConfig::m_bMinimapRender},
        {"render", &GameConfig::m_bRender},
        {"multithreadres", &GameConfig::m_bMThreadRes},
        {"fullscreen_antialias", &GameConfig::m_nFullScreenAntialias},
    };
    // The world's pools: a size below 1 would leave no room for even the
    // player's own character, and one above kMaxPoolSize more than the
    // memory holds, so the line is logged and the size kept.
    static const IntKey kPoolKeys[] = {
        {"MaxChaNum", &GameConfig::m_nMaxChaNum},
        {"MaxEffNum", &GameConfig::m_nMaxEffNum},
        {"MaxItemNum", &GameConfig::m_nMaxItemNum},
        {"MaxObjNum", &GameConfig::m_nMaxObjNum},
    };
    // A value beyond what the camera and the view can use (a turn time that
    // never ends, a view of no depth) is refused like a pool size.
    constexpr float kAny = std::numeric_limits<float>::max();
    // Rows from -kAny to kAny accept every finite number; only the two camera rows set a real
    // limit.
    static const FloatKey kFloatKeys[] = {
        {"fogexp2", &GameConfig::m_fFogExp2, -kAny, kAny},
        {"eyeX", &GameConfig::m_fEyeX, -kAny, kAny},
        {"eyeY", &GameConfig::m_fEyeY, -kAny, kAny},
        {"eyeZ", &GameConfig::m_fEyeZ, -kAny, kAny},
        {"refX", &GameConfig::m_fRefX, -kAny, kAny},
        {"refY", &GameConfig::m_fRefY, -kAny, kAny},
        {"refZ", &GameConfig::m_fRefZ, -kAny, kAny},
        {"fov", &GameConfig::m_fFov, -kAny, kAny},
        {"Aspect", &GameConfig::m_fAspect, -kAny, kAny},
        {"near", &GameConfig::m_fNear, -kAny, kAny},
        {"far", &GameConfig::m_fFar, -kAny, kAny},
        {"cameraVel", &GameConfig::m_fCameraVel, 0.0f, kMaxCameraTurn},
        {"cameraAccl", &GameConfig::m_fCameraAccl, 0.0f, kMaxCameraTurn},
        {"lgt_factor", &GameConfig::m_fLgtFactor, -kAny, kAny},
    };

    // Keys are case-sensitive; every key is unique, so the order of the
    // checks below does not change which field a line sets.
    for (const IntKey& k : kIntKeys)
        if (key == k.name) {
            // Stored without a range check, so code that uses these fields meets whatever number
            // the file holds, negative ones included.
            this->*k.field = ReadInt(key, value, nLine);
            return true;
        }
    for (const IntKey& k : kPoolKeys)
        if (key == k.name) {
            const int size = ReadInt(key, value, nLine);
            // Accepts 1 to 10000. Text without leading digits reads as 0 and is therefore refused
            // here as well.
            if (size > 0 && size <= kMaxPoolSize)
                this->*k.field = size;
            else
                LG("init", "gix.cfg line %d: [%s] = %s is no pool size (1 to %d); %d is kept\n", nLine, k.name,
                   value.c_str(), kMaxPoolSize, this->*k.field);
            return true;
        }
    for (const FloatKey& k : kFloatKeys)
        if (key == k.name) {
            const float number = ReadFloat(key, value, nLine);
            // For cameraVel 1000 is stored, while 1000.5 and -1 are refused. The isfinite test
            // keeps infinity and NaN out of every row.
            if (std::isfinite(number) && number >= k.lowest && number <= k.highest)
                this->*k.field = number;
            else
                LG("init", "gix.cfg line %d: [%s] = %s is outside %g to %g; %g is kept\n", nLine, k.name,
                   value.c_str(), static_cast<double>(k.lowest), static_cast<double>(k.highest),
                   static_cast<double>(this->*k.field));
            return true;
        }

    std::vector<std::string> parts;
    if (key == "cha") {
        // Checked before anything is stored, because the count is also the index of the next free
        // entry.
        if (m_nTestChaCount >= kMaxTestCharacters)
            LG("init", "gix.cfg line %d: more than %d test characters; the line is ignored\n", nLine,
               kMaxTestCharacters);
        else if (ReadTriple(key, value, nLine, parts)) {
            m_TestCha[m_nTestChaCount] = {Str2Int(parts[0]), Str2Int(parts[1]), Str2Int(parts[2])};
            // Raised only after a complete triple, so a malformed line uses up no entry.
            ++m_nTestChaCount;
        }
    } else if (key == "screenmode") {
        m_btScreenMode = static_cast<uint8_t>(ReadInt(key, value, nLine));
    } else if (key == "light_dir" || key == "light_color") {
        // Both keys fill three floats in the order given, so only the target differs. The values
        // are stored as they are, without scaling or a range check.
        float* target = key == "light_dir" ? m_LightDir : m_LightColor;
        if (ReadTriple(key, value, nLine, parts))
            for (int i = 0; i < 3; ++i)
                target[i] = Str2Float(parts[i]);
    } else if (key == "connect_time_out") {
        // Seconds become milliseconds in 64 bits, where the product cannot overflow. 3000000
        // seconds would be 3000000000, more than an int holds, and is clamped to 2147483647.
        const int64_t seconds = ReadInt(key, value, nLine);
        m_nConnectTimeOut = static_cast<int>(std::clamp<int64_t>(seconds * 1000, INT32_MIN, INT32_MAX));
    } else if (key == "lgt_bkcolor") {
        if (ReadTriple(key, value, nLine, parts)) {
            // The cast keeps the low eight bits, so no colour part can spill into its neighbour:
            // 255 stays 255 and 256 becomes 0.
            const uint32_t r = static_cast<uint8_t>(Str2Int(parts[0]));
            const uint32_t g = static_cast<uint8_t>(Str2Int(parts[1]));
            const uint32_t b = static_cast<uint8_t>(Str2Int(parts[2]));
            // The parts 255, 128 and 0 give 0xffff8000; alpha is always full.
            m_dwLgtBkColor = 0xff000000u | r << 16 | g << 8 | b;
        }
    } else if (key == "md5pass") {
        CopyText(m_szMD5Pass, sizeof(m_szMD5Pass), value, "md5pass", true);
    } else if (key == "stringset_key") {
        // The log line leaves the value out, since it may be a key with one mistyped digit. The
        // same holds for login_key.
        if (!ReadKeyBytes(value, m_StringSetKey))
            LG("init", "gix.cfg: value of [stringset_key] is not 16 hexadecimal digits; the key is unchanged\n");
    } else if (key == "login_key") {
        if (!ReadKeyBytes(value, m_LoginKey))
            LG("init", "gix.cfg: value of [login_key] is not 16 hexadecimal digits; the key is unchanged\n");
    } else if (key == "restart_program") {
        CopyText(m_szRestartProgram, sizeof(m_szRestartProgram), value, "restart_program", false);
    } else if (key == "errorreport_program") {
        CopyText(m_szErrorReportProgram, sizeof(m_szErrorReportProgram), value, "errorreport_program", false);
    } else if (key == "logviewer_program") {
        CopyText(m_szLogViewerProgram, sizeof(m_szLogViewerProgram), value, "logviewer_program", false);
    } else if (key == "browser_program") {
        CopyText(m_szBrowserProgram, sizeof(m_szBrowserProgram), value, "browser_program", false);
    } else if (key == "web_shop") {
        CopyText(m_szWebShop, sizeof(m_szWebShop), value, "web_shop", false);
    } else if (key == "password_key") {
        CopyText(m_szPasswordKey, sizeof(m_szPasswordKey), value, "password_key", true);
    } else if (key == "console") {
        // Any number other than 0 turns it on; text without leading digits reads as 0 and turns it
        // off.
        m_btConsole = ReadInt(key, value, nLine) != 0;
    } else if (key == "HTTP") {
        CopyText(m_szHTTP, sizeof(m_szHTTP), value, "HTTP", false);
    } else if (key == "login_service") {
        CopyText(m_szLoginService, sizeof(m_szLoginService), value, "login_service", false);
    } else if (key == "account_service") {
        CopyText(m_szAccountService, sizeof(m_szAccountService), value, "account_service", false);
    } else if (key == "gate_port") {
        _ReadGatePort(value);
    } else if (key == "login_ticket") {
        CopyText(m_szLoginTicket, sizeof(m_szLoginTicket), value, "login_ticket", true);
    } else if (key == "bill") {
        m_btBill = 0;
    } else {
        // The key client_move is recognised but sets nothing; returning true for it keeps Load
        // from logging it as unknown.
        return key == "client_move";
    }
    return true;
}

void GameConfig::_ReadGatePort(const std::string& value)
{
    int64_t port = 0;
    // Port 0, 65536 or text that is no whole number leaves the port in force, which is the default
    // unless an earlier line changed it.
    if (platform::ReadWholeNumber(value, 1, 65535, port))
        m_nGatePort = static_cast<int>(port);
    else
        LG("init", "gix.cfg: gate_port [%s] is not a port from 1 to 65535; it stays %d\n", value.c_str(), m_nGatePort);
}

// Every call names the mode in force, so the options' OK confirms it too.
void GameConfig::SetRunMode(bool on)
{
    // Stored before the hook runs, so a hook that looks at the configuration already finds the new
    // mode.
    m_btRunMode = on;
    if (g_runModeNotice)
        g_runModeNotice(m_btRunMode ? kRunModeOnText : kRunModeOffText);
}
