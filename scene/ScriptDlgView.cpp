// The script console on the screen: where its parts lie in the main window,
// how they are drawn, and which mouse presses and keys they take.
#include "scene/ScriptDlgLayout.h"

#include "engine/CVLFont.h"
#include "engine/VLRender.h"
#include "platform/EditControl.h"
#include "platform/Gbk.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kFace = 0xffd4d0c8;
constexpr uint32_t kDarkEdge = 0xff404040;
constexpr uint32_t kLightEdge = 0xffffffff;
constexpr uint32_t kCaptionBar = 0xff0a246a;
constexpr uint32_t kCaptionText = 0xffffffff;
constexpr uint32_t kPaper = 0xffffffff;
constexpr uint32_t kInk = 0xff000000;
constexpr uint32_t kPressed = 0xffa8a4a0;
// Gap in pixels between the paper's edge and its text; the input subtracts it on both sides.
constexpr int kTextInset = 3;
// Help page lines moved for each wheel notch.
constexpr int kWheelLines = 3;

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // The right and bottom edges are exclusive: a box from 8 to 66 holds x = 65 but not 66.
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

bool IsShown() { return platform::IsWindow(g_hScriptDlg) && platform::IsWindowVisible(g_hScriptDlg); }

// The position is read from the window on each call, so drawing and hit tests agree after a move;
// the size comes from the layout constants.
Box DialogBox()
{
    int x = 0;
    int y = 0;
    platform::GetWindowPos(g_hScriptDlg, x, y);
    return Box{x, y, x + kScriptDlgWidth, y + kScriptDlgHeight};
}

// Turns a table place into main window pixels. With the console at (724, 468), the execute button
// at (8, 130) gets left 732 and top 468 + 20 + 130 = 618, and ends at (790, 641).
Box PartBox(const ScriptDlgPlace& place)
{
    const Box dialog = DialogBox();
    const int left = dialog.left + place.x;
    const int top = dialog.top + kScriptDlgCaption + place.y;
    return Box{left, top, left + place.width, top + place.height};
}

platform::HWND PartOf(const ScriptDlgPlace& place) { return GetScriptDlgState().parts[place.index]; }

// The shown part under the point, or null.
const ScriptDlgPlace* PartAt(int x, int y)
{
    // The input and the help page overlap, so the visibility test decides which of them is hit.
    // The caption bar and the gaps between buttons give null.
    for (const ScriptDlgPlace& place : kScriptDlgPlaces)
        if (platform::IsWindowVisible(PartOf(place)) && PartBox(place).Contains(x, y))
            return &place;
    return nullptr;
}

// Reads the edit buffer's whole text; a part without a buffer gives an empty string.
std::string PartText(platform::HWND part)
{
    const platform::EditBuffer* edit = platform::GetEditBuffer(part);
    return edit ? edit->GetText() : std::string();
}

// A failed measurement counts as width 0, which makes TailThatFits keep the whole text.
int TextWidth(Vexlor::CVLFont& font, const std::string& text)
{
    Vexlor::VLSize size{};
    return font.GetTextSize(text.c_str(), &size) ? size.cx : 0;
}

// The end of a line that fits the width: a long input scrolls to show its
// end, where the typing happens. Whole characters only.
std::string TailThatFits(Vexlor::CVLFont& font, const std::string& text, int width)
{
    size_t start = 0;
    // Drops one character from the front until the rest fits: 30 characters of 10 pixels in a
    // width of 250 lose the first 5. A lead byte goes together with its second byte, as half a
    // character would garble what follows; a lone lead byte at the end counts as one.
    while (start < text.size() && TextWidth(font, text.substr(start)) > width)
        start += platform::IsLeadByte(text[start]) && start + 1 < text.size() ? 2 : 1;
    return text.substr(start);
}

// Splits at '\n' and ignores '\r', so "a\r\nb\r\n" gives "a" and "b". Blank lines inside the text
// are kept, but a final line break adds no empty line.
std::vector<std::string> PageLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Font size plus 2 pixels of spacing; without a font the size is taken as 12, giving 14.
int LineHeight(Vexlor::CVLFont* font) { return (font ? font->GetFontSize() : 12) + 2; }

void DrawRaised(const Box& box, bool pressed)
{
    Vexlor::g_Render.FillRect(box.left, box.top, box.right, box.bottom, pressed ? kPressed : kFace);
    Vexlor::g_Render.FrameRect(box.left, box.top, box.right, box.bottom, pressed ? kDarkEdge : kLightEdge);
    // Starts one pixel further in but shares the right and bottom edges, so it paints over the
    // first frame there and leaves that colour on the outer left and top. Swapping the two colours
    // makes the box look sunk.
    Vexlor::g_Render.FrameRect(box.left + 1, box.top + 1, box.right, box.bottom, pressed ? kLightEdge : kDarkEdge);
}

void DrawButton(Vexlor::CVLFont* font, const ScriptDlgPlace& place)
{
    const Box box = PartBox(place);
    // Only the help box has a lasting pressed look; the other buttons are drawn raised.
    DrawRaised(box, place.id == kScriptDlgHelp && IsScriptDlgHelpChecked());
    if (!font)
        return;
    const std::string text = place.text;
    const int x = box.left + (box.right - box.left - TextWidth(*font, text)) / 2;
    const int y = box.top + (box.bottom - box.top - LineHeight(font)) / 2;
    font->DrawText(text.c_str(), x, y, kInk);
}

// The white area of a page, framed; its box.
Box DrawPaper(const ScriptDlgPlace& place)
{
    const Box box = PartBox(place);
    Vexlor::g_Render.FillRect(box.left, box.top, box.right, box.bottom, kPaper);
    Vexlor::g_Render.FrameRect(box.left, box.top, box.right, box.bottom, kDarkEdge);
    return box;
}

void DrawInput(Vexlor::CVLFont* font, const ScriptDlgPlace& place)
{
    const Box box = DrawPaper(place);
    if (!font)
        return;
    const bool caret = GetScriptDlgKeyboard() != nullptr;
    const int width = box.right - box.left - 2 * kTextInset;
    // The caret is appended before the cut, so it counts towards the width and stays in view at
    // the end of a long input.
    const std::string text = TailThatFits(*font, PartText(PartOf(place)) + (caret ? "|" : ""), width);
    font->DrawText(text.c_str(), box.left + kTextInset, box.top + kTextInset, kInk);
}

void DrawHelpPage(Vexlor::CVLFont* font, const ScriptDlgPlace& place)
{
    const Box box = DrawPaper(place);
    if (!font)
        return;
    const std::vector<std::string> lines = PageLines(PartText(PartOf(place)));
    int y = box.top + kTextInset;
    for (size_t i = GetScriptDlgState().helpTopLine; i < lines.size(); ++i) {
        // Stops before a line that would cross the bottom edge. With a line height of 14 in the
        // 128 pixel page, 8 lines fit: the eighth ends at 3 + 8 * 14 = 115, a ninth would end at
        // 129.
        if (y + LineHeight(font) > box.bottom)
            break;
        font->DrawText(lines[i].c_str(), box.left + kTextInset, y, kInk);
        y += LineHeight(font);
    }
}

void ScrollHelpPage(int notches)
{
    ScriptDlgState& state = GetScriptDlgState();
    const int lines = static_cast<int>(PageLines(PartText(GetScriptDlgPart(kScriptDlgHelpPage))).size());
    state.helpTopLine = std::clamp(state.helpTopLine - notches * kWheelLines, 0, std::max(0, lines - 1));
}

// A press of a part: the help box changes its check first, then the console
// hears of the press; a press into the input gives it the keyboard.
void PressPart(const ScriptDlgPlace& place)
{
    ScriptDlgState& state = GetScriptDlgState();
    if (place.id == kScriptDlgInput) {
        state.keyboard = true;
        // The selection starts at the text's length, so typing goes on at the end, which is the
        // part DrawInput shows.
        if (platform::EditBuffer* edit = platform::GetEditBuffer(PartOf(place)))
            edit->SetSel(static_cast<long>(edit->GetText().size()), -1);
        return;
    }
    if (place.id == kScriptDlgHelpPage)
        return;
    // Must change before the message is sent: SendMessage runs OnCommand at once, and that reads
    // the new check to choose the page.
    if (place.id == kScriptDlgHelp)
        state.helpChecked = !state.helpChecked;
    platform::SendMessage(g_hScriptDlg, platform::WM_COMMAND, platform::MAKEWPARAM(uint16_t(place.id), 0),
                          reinterpret_cast<platform::LPARAM>(PartOf(place)));
}

bool IsMouseMessage(uint32_t message)
{
    return message >= platform::WM_MOUSEMOVE && message <= platform::WM_MOUSEWHEEL;
}

} // namespace

// The one state shared by both halves of the console; OnCreate resets it by assignment, so
// references to it stay valid.
ScriptDlgState& GetScriptDlgState()
{
    static ScriptDlgState s_state;
    return s_state;
}

platform::HWND GetScriptDlgPart(int id)
{
    // The window test makes a destroyed console's stale handles read as null too.
    for (const ScriptDlgPlace& place : kScriptDlgPlaces)
        if (place.id == id && platform::IsWindow(PartOf(place)))
            return PartOf(place);
    return nullptr;
}

bool IsScriptDlgHelpChecked() { return GetScriptDlgState().helpChecked; }

bool IsScriptDlgAt(int x, int y) { return IsShown() && DialogBox().Contains(x, y); }

platform::HWND GetScriptDlgKeyboard()
{
    platform::HWND input = GetScriptDlgPart(kScriptDlgInput);
    // The flag alone is not enough: it stays set while the console is hidden or the help page
    // covers the input, and the input gets the keyboard back once it is visible again.
    if (!GetScriptDlgState().keyboard || !IsShown() || !platform::IsWindowVisible(input))
        return nullptr;
    return input;
}

bool ScriptDlgMouseMsg(uint32_t message, platform::WPARAM wparam, platform::LPARAM lparam)
{
    if (!IsMouseMessage(message))
        return false;
    const int x = platform::GET_X_LPARAM(lparam);
    const int y = platform::GET_Y_LPARAM(lparam);
    if (!IsScriptDlgAt(x, y)) {
        // Only a left press outside the console drops the keyboard; a press on one of its buttons
        // leaves the flag as it is.
        if (message == platform::WM_LBUTTONDOWN)
            GetScriptDlgState().keyboard = false;
        return false;
    }
    const ScriptDlgPlace* place = PartAt(x, y);
    if (message == platform::WM_LBUTTONDOWN && place)
        PressPart(*place);
    else if (message == platform::WM_MOUSEWHEEL && place && place->id == kScriptDlgHelpPage)
        ScrollHelpPage(platform::GET_WHEEL_DELTA_WPARAM(wparam) / platform::WHEEL_DELTA);
    // Mouse messages over the console count as taken even where no part lies, so they do not act
    // on what is behind it.
    return true;
}

void RenderScriptDlg()
{
    if (!IsShown())
        return;
    Vexlor::CVLFont* font = Vexlor::g_Render.GetSystemFont();
    const Box dialog = DialogBox();
    // Drawn from back to front: body, caption bar, then the parts. Without a font the boxes still
    // appear, just without text.
    DrawRaised(dialog, false);
    Vexlor::g_Render.FillRect(dialog.left + 2, dialog.top + 2, dialog.right - 2, dialog.top + kScriptDlgCaption,
                              kCaptionBar);
    if (font) {
        char caption[64] = {};
        platform::GetWindowText(g_hScriptDlg, caption, sizeof(caption));
        font->DrawText(caption, dialog.left + 6, dialog.top + 4, kCaptionText);
    }
    for (const ScriptDlgPlace& place : kScriptDlgPlaces) {
        // Skipping hidden parts keeps the input and the help page from being painted over each
        // other.
        if (!platform::IsWindowVisible(PartOf(place)))
            continue;
        if (place.id == kScriptDlgInput)
            DrawInput(font, place);
        else if (place.id == kScriptDlgHelpPage)
            DrawHelpPage(font, place);
        else
            DrawButton(font, place);
    }
}
