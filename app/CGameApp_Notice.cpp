// The ways of telling the player something: message boxes, chat notices,
// the centre text, the developer tips, the HUD label, the connect form, and
// the application's own window messages that turn into them.
#include "app/CGameApp.h"

#include "app/CCameraCtrl.h"
#include "app/CommandLine.h"
#include "app/ServerErrorInfo.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "devtools/CTerrainEditor.h"
#include "engine/VLRender.h"
#include "gui/core/CCursor.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "net/NetIF.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/MessageQueue.h"
#include "platform/Tick.h"
#include "scene/CGameScene.h"
#include "scene/CLoginScene.h"
#include "tables/CMapSet.h"
#include "ui/CBoxMgr.h"
#include "ui/CExitCtrl.h"
#include "ui/CStartMgr.h"
#include "ui/social/CCozeForm.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Texts of the message table.
enum NoticeText {
    kTextDirectConnectLost = 134,
    kTextConnectFailed = 135,
    kTextDisconnectedWith = 136,
    kTextBillDisconnect = 137,
    kTextDisconnected = 138,
    kTextNoNetwork = 139,
};

constexpr int kFormTemplate = 4;
constexpr int kTipTop = 220;
constexpr int kTipLineHeight = 24;
constexpr uint32_t kTipOpaqueMs = 3000;
constexpr uint8_t kTipFadeStep = 10;
constexpr uint32_t kNoticeColour = 0xf01000;
// The broadcast notice box: its width, background, line length and place.
// Its ground reaches 10 pixels past its width, its frame one more: placed
// so, it ends before the minimap in the top right corner of the smallest
// screen (x 640).
constexpr int kNoticeWidth = 430;
constexpr uint32_t kNoticeBackground = 0xFF000000;
constexpr int kNoticeLineChars = 72;
constexpr int kNoticeLineSpacing = 5;
constexpr int kNoticeX = 158;
constexpr int kNoticeY = 5;
// The line across the screen and the developer tips stand on a black
// plate, so much wider and taller than their text.
constexpr int kPlateMarginX = 6;
constexpr int kPlateMarginY = 2;
// The notice lines are ringed in black, which keeps them apart from the
// strip's frame.
constexpr uint32_t kNoticeOutline = 0xFF000000;
// The reason a failed connect reports; its socket error comes along in lparam.
constexpr platform::WPARAM kReasonConnectFailed = 1000;

// Every formatting helper writes here: one text of at most 255 characters.
char g_szTextBuf[256];

// A text cut to fit never ends in half of a two-byte character.
void DropHalfCharacter(char* text, size_t length)
{
    if (length > 0 && platform::IsLeadByteAt(text, length, length - 1))
        text[length - 1] = '\0';
}

const char* FormatShared(const char* format, va_list args)
{
    const int length = std::vsnprintf(g_szTextBuf, sizeof(g_szTextBuf), format ? format : "", args);
    if (length >= static_cast<int>(sizeof(g_szTextBuf)))
        DropHalfCharacter(g_szTextBuf, sizeof(g_szTextBuf) - 1);
    return g_szTextBuf;
}

// Copies as much of the text as the field holds.
template <size_t N>
void CopyCut(char (&field)[N], const char* text)
{
    const size_t length = std::min(std::strlen(text), N - 1);
    std::memcpy(field, text, length);
    field[length] = '\0';
    DropHalfCharacter(field, length);
}

// Declares `text`, the variadic arguments formatted by `format` into the
// shared buffer.
#define FORMAT_SHARED(text, format)                                                                                  \
    va_list text##Args;                                                                                              \
    va_start(text##Args, format);                                                                                    \
    const char* text = FormatShared(format, text##Args);                                                             \
    va_end(text##Args)

// A text drawn over the world on a black plate as opaque as the text
// itself: its red reads whatever lies behind, and no head label or bubble
// shows between its letters. The plate fades with the text.
void DrawOnPlate(Vexlor::CVLFont& font, const char* text, int x, int y, const Vexlor::VLSize& size, uint32_t colour)
{
    Vexlor::g_Render.FillRect(x - kPlateMarginX, y - kPlateMarginY, x + size.cx + kPlateMarginX,
                              y + size.cy + kPlateMarginY, colour & 0xFF000000);
    font.DrawText(text, x, y, colour);
}

bool IsLoginScene(const CGameScene* scene) { return scene && scene->GetSceneDesc().nType == 0; }

} // namespace

void CGameApp::MsgBox(const char* format, ...)
{
    FORMAT_SHARED(text, format);
    GUI::CBoxMgr::ShowMsgBox(nullptr, text, true);
}

void CGameApp::SysInfo(const char* format, ...)
{
    FORMAT_SHARED(text, format);
    GUI::CCozeForm::GetInstance()->AddSysInfo(text);
}

void CGameApp::ShowMidText(const char* format, ...)
{
    FORMAT_SHARED(text, format);
    _SetMidText(text);
    GUI::CCozeForm::GetInstance()->AddSysInfo(text);
}

void CGameApp::_SetMidText(const char* text)
{
    CopyCut(m_szCenterText, text);
    m_dwCenterTextEnd = GetCurTick() + kCenterTextMs;
}

uint8_t CGameApp::GetCenterTextAlpha(uint32_t now) const
{
    const int32_t left = static_cast<int32_t>(m_dwCenterTextEnd - now);
    if (m_dwCenterTextEnd == 0 || left <= 0)
        return 0;
    return static_cast<uint8_t>(static_cast<uint32_t>(left) * 255 / kCenterTextMs);
}

void CGameApp::AddTipText(const char* format, ...)
{
    FORMAT_SHARED(text, format);
    TipRecord tip;
    CopyCut(tip.szText, text);
    tip.dwTick = platform::GetTickCount();
    m_Tips.push_back(tip);
}

void CGameApp::ShowHudText(const char* format, ...)
{
    FORMAT_SHARED(text, format);
    GUI::CStartMgr::SetAreaTitle(text);
}

void CGameApp::AutoTestInfo(const char* format, ...)
{
    FORMAT_SHARED(text, format);
    _SetMidText(text);
    GUI::CCozeForm::GetInstance()->AddSysInfo(text);
    LG("autotest", "%s\n", text);
    // The tester sees the line at once, without waiting for the next frame.
    VLGameApp::FrameMove(platform::GetTickCount());
    VLGameApp::Render();
}

void CGameApp::DrawTipList()
{
    if (m_Tips.empty())
        return;
    int y = kTipTop;
    for (TipRecord& tip : m_Tips) {
        if (GetCurTick() - tip.dwTick > kTipOpaqueMs) {
            if (tip.btAlpha > kTipFadeStep)
                tip.btAlpha -= kTipFadeStep;
            if (tip.btAlpha < kTipFadeStep)
                tip.btAlpha = 0;
        }
        const uint32_t colour = static_cast<uint32_t>(tip.btAlpha) << 24 | kNoticeColour;
        Vexlor::VLSize size;
        m_smallFont.GetTextSize(tip.szText, &size);
        DrawOnPlate(m_smallFont, tip.szText, (GetWindowWidth() - size.cx) / 2, y, size, colour);
        y += kTipLineHeight;
    }
    if (m_Tips.front().btAlpha == 0)
        m_Tips.erase(m_Tips.begin());
}

void CGameApp::_RenderCenterText()
{
    const uint8_t alpha = GetCenterTextAlpha(GetCurTick());
    if (alpha == 0)
        return;
    Vexlor::VLSize size;
    m_largeFont.GetTextSize(m_szCenterText, &size);
    const uint32_t colour = static_cast<uint32_t>(alpha) << 24 | kNoticeColour;
    DrawOnPlate(m_largeFont, m_szCenterText, (GetWindowWidth() - size.cx) / 2, (GetWindowHeight() - size.cy) / 3, size,
                colour);
}

void CGameApp::_InitNoticeBox()
{
    m_NoticeBox.SetIsCenter(false);
    m_NoticeBox.SetFixWidth(kNoticeWidth);
    m_NoticeBox.SetBkgColor(kNoticeBackground);
    m_NoticeBox.SetIsTitle(false);
    m_NoticeBox.SetLineOutline(kNoticeOutline);
}

void CGameApp::ShowNotice(const char* text, uint32_t colour)
{
    m_NoticeBox.SetFixWidth(kNoticeWidth);
    m_dwNoticeEnd = GetCurTick() + kNoticeMs;
    m_NoticeBox.Clear();
    std::string rest = text ? text : "";
    while (!rest.empty()) {
        const std::string line = CutTextLine(rest, kNoticeLineChars);
        m_NoticeBox.AddLine(line.c_str(), colour, kNoticeLineSpacing);
    }
    m_NoticeBox.ReadyForHint(kNoticeX, kNoticeY);
}

void CGameApp::_RenderNotice()
{
    if (static_cast<int32_t>(m_dwNoticeEnd - GetCurTick()) > 0)
        m_NoticeBox.Render();
}

GUI::CForm* CGameApp::_GetConnectForm()
{
    if (!m_pConnectForm)
        m_pConnectForm = GUI::CFormMgr::I().FindInTemplete("frmConnect", kFormTemplate);
    return m_pConnectForm;
}

void CGameApp::ShowConnecting(bool show)
{
    GUI::CForm* form = _GetConnectForm();
    if (!form)
        return;
    if (show) {
        form->ShowModal();
        GUI::CCursor::I().SetCursorIndex(GUI::CCursor::kWait);
    } else {
        form->Dismiss();
        GUI::CCursor::I().SetCursorIndex(GUI::CCursor::kNormal);
    }
}

bool CGameApp::PostAppMessage(uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam)
{
    constexpr int kAttempts = 12;
    constexpr auto kRetryDelay = std::chrono::milliseconds(50);
    bool posted = platform::PostMessage(GetHWND(), message, wparam, lparam);
    for (int attempt = 1; !posted && attempt < kAttempts; ++attempt) {
        std::this_thread::sleep_for(kRetryDelay);
        posted = platform::PostMessage(GetHWND(), message, wparam, lparam);
    }
    return posted;
}

bool CGameApp::OnUserMsg(uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam)
{
    switch (message) {
    case APP_MSG_DISCONNECT: _OnDisconnect(wparam, lparam); return true;
    case APP_MSG_MAP_SWITCHED: _OnMapSwitched(static_cast<int>(wparam)); return true;
    case APP_MSG_SERVER_ERROR: _OnServerError(static_cast<int>(wparam)); return true;
    default: return false;
    }
}

void CGameApp::_OnMapSwitched(int mapId)
{
    g_TerrainEditor.Init();
    const CMapInfo* map = GetMapInfo(mapId);
    if (!map) {
        LG("error", "map switch to map %d: no such map in the map table; the camera stays\n", mapId);
        return;
    }
    m_pMainCam->SetTarget(D3DXVECTOR3(static_cast<float>(map->nInitX), static_cast<float>(map->nInitY), 0.0f));
}

void CGameApp::_OnServerError(int code)
{
    ShowConnecting(false);
    _ShowBox(BackToRegionList, "%s[%d]", GetServerErrorInfo(code), code);
}

void CGameApp::_OnDisconnect(platform::WPARAM reason, platform::LPARAM socketError)
{
    ShowConnecting(false);
    if (DirectLoginInfo.given) {
        platform::MessageBox(Text(kTextDirectConnectLost), "error", platform::MB_OK);
        SetIsRun(false);
        return;
    }
    const CGameScene* scene = GetCurScene();
    if (!scene)
        return;
    if (reason == kReasonConnectFailed) {
        const std::string text = FormatMessageText(Text(kTextConnectFailed), static_cast<int>(socketError));
        _ShowBox(BackToLogin, "%s", text.c_str());
        return;
    }
    if (IsLoginScene(scene)) {
        auto* login = dynamic_cast<CLoginScene*>(GetCurScene());
        if (login && login->GetLoginFailed())
            login->ShowAccountForm();
        else if (login)
            login->OnLinkLost();
        return;
    }
    if (g_stExitCtrl.Execute())
        return;
    std::string text;
    if (g_pNetIF) {
        text = g_Config.m_btBill
                   ? FormatMessageText(Text(kTextDisconnectedWith), Text(kTextBillDisconnect), static_cast<int>(reason))
                   : std::string(Text(kTextDisconnected));
    } else {
        text = FormatMessageText(Text(kTextNoNetwork), static_cast<int>(reason));
    }
    _ShowBox(BackToLogin, "%s", text.c_str());
}

void CGameApp::_ShowBox(GUI::FormEntrustMouseEvent onClose, const char* format, ...)
{
    FORMAT_SHARED(text, format);
    GUI::CBoxMgr::ShowMsgBox(onClose, text, true);
}

void CGameApp::BackToLogin(GUI::CCompent*, int, int, int, uint32_t)
{
    if (!IsLoginScene(GetCurScene()))
        LoadSceneScript(0);
    if (auto* login = dynamic_cast<CLoginScene*>(GetCurScene()))
        login->ShowRegionForm();
}

void CGameApp::BackToRegionList(GUI::CCompent*, int, int, int, uint32_t)
{
    if (!IsLoginScene(GetCurScene()))
        LoadSceneScript(0);
    auto* login = dynamic_cast<CLoginScene*>(GetCurScene());
    if (!login)
        return;
    if (g_pNetIF && g_pNetIF->IsConnected())
        login->CloseForms();
    else
        login->ShowRegionForm();
}
