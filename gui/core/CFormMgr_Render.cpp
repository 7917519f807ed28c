// The form manager's drawing: the forms, the hover hint and the developer
// overlay that lists every form.
#include "gui/core/CFormMgr.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/CItemObj.h"
#include "gui/core/CDrag.h"
#include "gui/core/CForm.h"
#include "gui/core/CGuiTimer.h"
#include "gui/core/CImeInput.h"
#include "gui/draw/CGuiFont.h"
#include "gui/draw/CGuiRender.h"
#include "platform/Tick.h"

#include <cstdio>
#include <string>

namespace GUI {
namespace {

enum OverlayText { kTextOverlayHeader = 575, kTextOverlayStats = 576 };

constexpr uint32_t kBarColor = 0x90000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kShownColor = 0xFFFFFF7F;
constexpr uint32_t kTopColor = 0xFFA0A0FF;
constexpr int kRowTop = 30;
constexpr int kRowHeight = 11;
constexpr int kBarWidth = 600;
constexpr int kBlinkFrames = 7;
constexpr const char* kConsoleHelp =
    "      Console UI command help\n1.Show window:\n  show window name\n2.Hide window:\n  hide window name\n"
    "3.Show/Hide window frame\n  frame 1 //Show\n  frame 0 //Hide\n3.Debvug mode switch\n  background 1 //Show\n"
    "  background 0 //Close";

// The two flags below matter only while this one is on.
bool g_bShowDebug = false;
bool g_bShowDebugFrame = true;
bool g_bShowDebugBackground = true;
uint32_t g_dwBlinkColor = 0x90FFFFFF;

} // namespace

void CFormMgr::SetShowDebug(bool v) { g_bShowDebug = v; }
bool CFormMgr::GetShowDebug() { return g_bShowDebug; }
void CFormMgr::SetShowDebugFrame(bool v) { g_bShowDebugFrame = v; }
void CFormMgr::SetShowDebugBackground(bool v) { g_bShowDebugBackground = v; }

// Draws from back to front, so the last form of each list ends up on top, matching MouseRun, which
// asks the shown forms from the back of the list. The hint is not drawn here; RenderHint is a
// separate call.
void CFormMgr::Render()
{
    if (m_bEnabled) {
        for (CForm* form : m_ShowForms)
            form->Render();
        // A pop-up opened on a bar (the player menu on the chat box's form)
        // lies in front of the windows the bar stays behind.
        for (CForm* form : m_ShowForms)
            form->RenderPopup();
        // Each modal form draws its pop-up at once, so a modal form opened later covers the
        // pop-ups of earlier ones.
        for (CForm* form : m_Modals) {
            form->Render();
            form->RenderPopup();
        }
        if (CDrag::GetDrag() && CDrag::GetDragObj())
            CDrag::GetDragObj()->DragRender();
        CImeInput::I().Render();
    }
    // Outside the enabled check, so the overlay also works while the GUI is disabled.
    RenderDebug();
}

void CFormMgr::RenderHint(int x, int y)
{
    // The frame count alone is not enough: the hint object may be null because nothing was found
    // or because it was forgotten since.
    if (m_nHoverFrames < kHintFrames || !m_pHintObject)
        return;
    CGuiRender::I().ScreenToUI(x, y);
    // A hint item, when set, takes the place of the hint object's own text.
    if (CItemObj* item = CItemObj::GetHintItem())
        item->RenderHint(x, y);
    else
        m_pHintObject->RenderHint(x, y);
}

void CFormMgr::RenderDebug()
{
    if (!g_bShowDebug)
        return;
    // The colour flips every seventh frame drawn with the overlay on; at other times the counter
    // stands still.
    if (++m_nDebugFrame % kBlinkFrames == 0)
        g_dwBlinkColor = g_dwBlinkColor == 0x90FFFFFF ? 0x90000000 : 0x90FFFFFF;

    // Both arrays run parallel to m_AllForms. UINT32_MAX and -1 mark forms that are not drawn,
    // which later show an empty time and "N/A".
    std::vector<uint32_t> renderMs(m_AllForms.size(), UINT32_MAX);
    std::vector<int> depth(m_AllForms.size(), -1);
    FormList drawn = m_ShowForms;
    drawn.insert(drawn.end(), m_Modals.begin(), m_Modals.end());
    uint32_t total = 0;
    // Depth counts down to 0 at the front: two shown forms and one modal form get 2, 1 and 0, so
    // the modal form is the top one.
    int nextDepth = static_cast<int>(drawn.size()) - 1;
    for (CForm* form : drawn) {
        const uint32_t begin = platform::GetTickCount();
        // Draws the form again just to time it; pop-ups are not part of the figure. The unsigned
        // difference stays right when the tick counter wraps.
        form->Render();
        const uint32_t spent = platform::GetTickCount() - begin;
        total += spent;
        for (size_t i = 0; i < m_AllForms.size(); ++i)
            if (m_AllForms[i] == form) {
                renderMs[i] = spent;
                depth[i] = nextDepth;
            }
        --nextDepth;
        if (g_bShowDebugFrame) {
            CGuiRender::I().LineFrame(form->GetX(), form->GetY(), form->GetX2(), form->GetY2(), g_dwBlinkColor);
            // The name takes the inverse of the frame's colour with the top byte forced full:
            // 0x90FFFFFF gives 0xFF000000, and 0x90000000 gives 0xFFFFFFFF. It thus stays opaque
            // and in contrast.
            CGuiFont::I().Render(form->GetName().c_str(), form->GetX(), form->GetY(), ~g_dwBlinkColor | 0xFF000000);
        }
    }
    CGuiRender::I().FillFrame(0, 16, kBarWidth, 27, kBarColor);
    CGuiFont::I().Render(g_StringSet.GetString(kTextOverlayHeader), 0, 16, kWhite);
    for (size_t i = 0; i < m_AllForms.size(); ++i) {
        CForm* form = m_AllForms[i];
        // Rows follow the order of m_AllForms, 11 pixels apart: form 3 stands at 30 + 3 * 11 = 63.
        const int y = kRowTop + static_cast<int>(i) * kRowHeight;
        char place[64];
        // These are the placement values relative to the parent, whereas the blinking frame above
        // uses the absolute edges from Refresh.
        std::snprintf(place, sizeof(place), "(%4d,%4d)-(%4d,%4d)", form->GetLeft(), form->GetTop(), form->GetRight(),
                      form->GetBottom());
        const std::string depthText = depth[i] < 0 ? "N/A" : std::to_string(depth[i]);
        // The zero ends the string, so a form without a hot key (0) prints an empty column.
        char hotKey[2] = {form->GetHotKey(), 0};
        const std::string ms = renderMs[i] == UINT32_MAX ? "" : std::to_string(renderMs[i]);
        char row[256];
        std::snprintf(row, sizeof(row), "%-6d %-20s %s   %s     %s     %s     %3s    %3d    %2s     %4s",
                      static_cast<int>(i), form->GetName().c_str(), place, form->GetIsShow() ? "Y" : "N",
                      form->GetIsEnabled() ? "Y" : "N", form->GetPopMenu() ? "Y" : "N", depthText.c_str(),
                      static_cast<int>(form->GetAllCompents().size()), hotKey, ms.c_str());
        if (g_bShowDebugBackground)
            CGuiRender::I().FillFrame(0, y, kBarWidth, y + kRowHeight, kBarColor);
        // Depth comes from the drawing lists and the shown colour from the form's own flag, so a
        // row may have the shown colour and still say "N/A".
        const uint32_t color = depth[i] == 0 ? kTopColor : (form->GetIsShow() ? kShownColor : kWhite);
        CGuiFont::I().Render(row, 0, y, color);
    }
    _RenderDebugStats(total);
    if (g_bShowDebugBackground) {
        CGuiRender::I().FillFrame(620, 160, 785, 511, kBarColor);
        CGuiFont::I().Render(kConsoleHelp, 620, 160, kWhite);
    }
}

// The time passed in is the sum over the forms drawn by the overlay, without its own rows and
// bars.
void CFormMgr::_RenderDebugStats(uint32_t totalMs)
{
    int used = 0;
    for (const FormList& list : m_Templetes)
        used += list.empty() ? 0 : 1;
    // The order of the arguments is bound to the placeholders of the text; change both together.
    const std::string stats = FormatMessageText(
        g_StringSet.GetString(kTextOverlayStats), GetTempleteMax(), used, m_nCurTemplete,
        static_cast<int>(m_AllForms.size()), static_cast<int>(m_pCurList->size()),
        static_cast<int>(m_ShowForms.size() + m_Modals.size()), static_cast<int>(m_Modals.size()),
        CGuiTimer::GetCount(), static_cast<int>(totalMs));
    // The bar is measured from the finished text, so it fits whatever length the string set gives.
    CGuiRender::I().FillFrame(0, 0, CGuiFont::I().GetWidth(stats.c_str()), kRowHeight, kBarColor);
    CGuiFont::I().Render(stats.c_str(), 0, 0, kWhite);
}

} // namespace GUI
