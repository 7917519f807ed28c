#include "app/InputScript.h"

#include "base/LG.h"
#include "gui/controls/CGoodsGrid.h"
#include "gui/controls/CList.h"
#include "gui/controls/CListItems.h"
#include "gui/controls/CListView.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CTreeView.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/core/CMenu.h"
#include "gui/draw/CGuiRender.h"
#include "engine/VLInjectInput.h"
#include "engine/VLInput.h"
#include "engine/VLMessageBox.h"
#include "engine/VLRender.h"
#include "platform/GbkText.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

// Every box writes its caption and text on this channel, shown or not.
constexpr const char* kBoxChannel = "msgbox";

// The rest of a line after its first `words` blank-separated words.
std::string RestAfterWords(const std::string& line, int words)
{
    size_t pos = 0;
    for (int i = 0; i < words; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = pos == std::string::npos ? pos : line.find_first_of(" \t", pos);
        if (pos == std::string::npos)
            return {};
    }
    return line.substr(pos + 1);
}

struct StepWord {
    const char* word;
    CInputScript::Kind kind;
};

constexpr StepWord kStepWords[] = {
    {"key", CInputScript::Kind::Key},           {"type", CInputScript::Kind::Type},
    {"move", CInputScript::Kind::Move},         {"click", CInputScript::Kind::Click},
    {"rclick", CInputScript::Kind::RightClick}, {"dclick", CInputScript::Kind::DoubleClick},
    {"drag", CInputScript::Kind::Drag},         {"wait", CInputScript::Kind::Wait},
    {"waitlog", CInputScript::Kind::WaitLog},   {"shot", CInputScript::Kind::Shot},
    {"quit", CInputScript::Kind::Quit},         {"wheel", CInputScript::Kind::Wheel},
    {"dragcell", CInputScript::Kind::DragCell}, {"box", CInputScript::Kind::Box},
    {"keydown", CInputScript::Kind::KeyDown},   {"keyup", CInputScript::Kind::KeyUp},
    {"rdrag", CInputScript::Kind::RightDrag},
};

struct BoxAnswer {
    const char* word;
    int answer;
};

constexpr BoxAnswer kBoxAnswers[] = {
    {"ok", platform::IDOK}, {"yes", platform::IDYES}, {"no", platform::IDNO}, {"cancel", platform::IDCANCEL}};

bool ReadBoxAnswer(std::istringstream& words, int32_t& answer)
{
    std::string word;
    if (!(words >> word))
        return false;
    for (const BoxAnswer& known : kBoxAnswers)
        if (word == known.word) {
            answer = known.answer;
            return true;
        }
    return false;
}

const char* BoxAnswerWord(int answer)
{
    for (const BoxAnswer& known : kBoxAnswers)
        if (answer == known.answer)
            return known.word;
    return "?";
}

// A decimal word from lowest to 1000000.
bool ReadInt(std::istringstream& words, int32_t& value, long lowest = 0)
{
    std::string word;
    if (!(words >> word))
        return false;
    int64_t read = 0;
    if (!platform::ReadWholeNumber(word, lowest, 1000000, read))
        return false;
    value = static_cast<int32_t>(read);
    return true;
}

// A control of a cell drag, "<form>.<control>[:<cell>]", in its parts; the
// cell is -1 without one.
struct ControlName {
    std::string form;
    std::string control;
    int32_t cell = -1;
};

bool ParseControlName(const std::string& word, ControlName& name)
{
    const size_t dot = word.find('.');
    const size_t colon = word.find(':', dot == std::string::npos ? 0 : dot);
    if (dot == std::string::npos || dot == 0 || dot + 1 >= word.size() || colon == dot + 1)
        return false;
    name.form = word.substr(0, dot);
    name.control = word.substr(dot + 1, colon == std::string::npos ? std::string::npos : colon - dot - 1);
    if (colon == std::string::npos)
        return true;
    std::istringstream cell(word.substr(colon + 1));
    return ReadInt(cell, name.cell);
}

enum class Aim : uint8_t { Found, Missing, Hidden };

// The list of a list box or of a list view, null for any other control.
GUI::CListItems* ListRows(GUI::CGuiData* control)
{
    if (auto* view = dynamic_cast<GUI::CListView*>(control))
        return view->GetList() ? view->GetList()->GetItems() : nullptr;
    auto* list = dynamic_cast<GUI::CList*>(control);
    return list ? list->GetItems() : nullptr;
}

// The screen point of a cell of a goods grid, a row of a memo, a list, a
// list view or a tree, or an entry of a menu, as it is now: Hidden for one
// the control does not show or that lies off the screen, Missing for a
// control without cells.
Aim CellPoint(GUI::CGuiData* control, int32_t cell, int32_t& x, int32_t& y)
{
    int cx = 0;
    int cy = 0;
    bool found = false;
    if (auto* grid = dynamic_cast<GUI::CGoodsGrid*>(control))
        found = grid->GetCellCentre(cell, cx, cy);
    else if (auto* memo = dynamic_cast<GUI::CMemo*>(control))
        found = memo->GetRowCentre(cell, cx, cy);
    else if (auto* menu = dynamic_cast<GUI::CMenu*>(control))
        found = menu->GetEntryCentre(cell, cx, cy);
    else if (GUI::CListItems* rows = ListRows(control))
        found = rows->GetShownRowCentre(cell, cx, cy);
    else if (auto* tree = dynamic_cast<GUI::CTreeView*>(control))
        found = tree->GetShownRowCentre(cell, cx, cy);
    else
        return Aim::Missing;
    const GUI::CGuiRender& screen = GUI::CGuiRender::I();
    if (!found || cx < 0 || cy < 0 || cx >= screen.GetScreenWidth() || cy >= screen.GetScreenHeight())
        return Aim::Hidden;
    x = cx;
    y = cy;
    return Aim::Found;
}

// The form bears the name, or is a window copied from the form of the name,
// which the copy names "<name> Copy" (a copy of a copy adds another).
bool IsNamedOrCopyOf(const GUI::CForm& form, const std::string& name)
{
    const std::string& own = form.GetName();
    return own == name || own.starts_with(name + " Copy");
}

// The shown form of the name, the front one first: a box, whose forms are
// not the scene's own, or a window copied from a form of the scene.
GUI::CForm* ShownForm(const std::string& name)
{
    const GUI::CFormMgr& forms = GUI::CFormMgr::I();
    for (const GUI::CFormMgr::FormList* list : {&forms.GetModals(), &forms.GetShowForms()}) {
        const auto found = std::find_if(list->rbegin(), list->rend(), [&](const GUI::CForm* form) {
            return form->GetIsShow() && IsNamedOrCopyOf(*form, name);
        });
        if (found != list->rend())
            return *found;
    }
    return nullptr;
}

// The named control of the form, else the menu of that name popped up on it.
GUI::CGuiData* FindOnForm(GUI::CForm& form, const std::string& name)
{
    if (GUI::CGuiData* control = form.Find(name.c_str()))
        return control;
    GUI::CGuiData* popup = form.IsPopupShown() ? form.GetPopMenu() : nullptr;
    return popup && popup->GetName() == name ? popup : nullptr;
}

// The control and everything it stands in (its page, its form) are shown:
// a player sees it and can click it.
bool IsShownWhole(const GUI::CGuiData& control)
{
    constexpr int kMaxDepth = 64;
    int depth = 0;
    for (const GUI::CGuiData* at = &control; at && depth < kMaxDepth; at = at->GetParent(), ++depth)
        if (!at->GetIsShow())
            return false;
    return true;
}

// The screen point of the named control, or of a cell of it, as it is now.
// The scene's own form of the name counts while it shows, else the shown one
// of the name; a control the player cannot see is not aimed at.
Aim ControlPoint(const std::string& word, int32_t& x, int32_t& y)
{
    ControlName name;
    if (!ParseControlName(word, name))
        return Aim::Missing;
    GUI::CForm* form = GUI::CFormMgr::I().Find(name.form.c_str());
    if (!form || !form->GetIsShow())
        if (GUI::CForm* shown = ShownForm(name.form))
            form = shown;
    GUI::CGuiData* control = form ? FindOnForm(*form, name.control) : nullptr;
    if (!control)
        return Aim::Missing;
    if (!form->GetIsShow() || !IsShownWhole(*control))
        return Aim::Hidden;
    if (name.cell >= 0)
        return CellPoint(control, name.cell, x, y);
    x = control->GetX() + control->GetWidth() / 2;
    y = control->GetY() + control->GetHeight() / 2;
    return Aim::Found;
}

// How long after a press another press of the same button near its place is
// taken for the second half of a double click, with the frame a press may
// wait in the queue before the engine takes it.
constexpr uint32_t kDoubleClickReachMs = Vexlor::VLDoubleClick::kMaxMs + 100;

// The farthest a drag's mouse goes in one frame, in pixels along either axis.
constexpr int32_t kDragStride = 8;

// The moves a drag makes after its press: the last one ends on the release point.
int32_t DragMoves(const CInputScript::Step& step)
{
    const int32_t span = std::max(std::abs(step.x2 - step.x), std::abs(step.y2 - step.y));
    return std::max(1, (span + kDragStride - 1) / kDragStride);
}

// Whether a line of the file from `offset` on holds `pattern`; if so the
// offset moves past that line.
bool FindLineFrom(const std::string& path, const std::string& pattern, size_t& offset)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(static_cast<std::streamoff>(offset));
    std::string line;
    size_t at = offset;
    while (std::getline(in, line)) {
        at += line.size() + 1;
        if (line.find(pattern) != std::string::npos) {
            offset = at;
            return true;
        }
    }
    return false;
}

} // namespace

bool CInputScript::Load(const char* file)
{
    std::ifstream in(file ? file : "", std::ios::binary);
    if (!in) {
        LG("input", "input script [%s] cannot be opened; no step runs\n", file ? file : "");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str());
}

bool CInputScript::LoadText(const std::string& text)
{
    m_steps.clear();
    m_nNext = 0;
    m_nPhase = 0;
    m_bDoneLogged = false;
    platform::TextLine got;
    size_t at = 0;
    std::vector<Step> steps;
    for (int32_t number = 1; platform::ReadTextLine(text, at, std::string::npos, got); ++number) {
        const std::string& line = got.text;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        Step step;
        if (!_ParseLine(line.substr(first), number, step)) {
            LG("input", "input script line %d is not a step: [%s]; no step runs\n", number, line.c_str());
            return false;
        }
        steps.push_back(std::move(step));
    }
    m_steps = std::move(steps);
    LG("input", "input script of %zu steps loaded\n", m_steps.size());
    return true;
}

bool CInputScript::_ParseLine(const std::string& line, int32_t number, Step& step)
{
    std::istringstream words(line);
    std::string word;
    words >> word;
    const auto known = std::find_if(std::begin(kStepWords), std::end(kStepWords),
                                    [&](const StepWord& w) { return word == w.word; });
    if (known == std::end(kStepWords))
        return false;
    step.kind = known->kind;
    step.line = number;
    switch (step.kind) {
    case Kind::Key:
    case Kind::KeyDown:
    case Kind::KeyUp:
        return words >> step.text && Vexlor::IsInjectableKey(step.text);
    case Kind::Type:
        step.text = RestAfterWords(line, 1);
        return !step.text.empty();
    case Kind::Click:
    case Kind::RightClick:
    case Kind::DoubleClick:
        if (const std::string first = RestAfterWords(line, 1); first.find('.') != std::string::npos) {
            ControlName name;
            step.text = first;
            return ParseControlName(first, name);
        }
        return ReadInt(words, step.x) && ReadInt(words, step.y);
    case Kind::Move:
        return ReadInt(words, step.x) && ReadInt(words, step.y);
    case Kind::Drag:
    case Kind::RightDrag:
        return ReadInt(words, step.x) && ReadInt(words, step.y) && ReadInt(words, step.x2) && ReadInt(words, step.y2);
    case Kind::Wheel:
        return ReadInt(words, step.x) && ReadInt(words, step.y) && ReadInt(words, step.count, -1000000);
    case Kind::DragCell: {
        ControlName from;
        ControlName to;
        return words >> step.text >> step.pattern && ParseControlName(step.text, from) &&
               ParseControlName(step.pattern, to);
    }
    case Kind::Wait:
        return ReadInt(words, step.count);
    case Kind::WaitLog:
        step.pattern = RestAfterWords(line, 3);
        return words >> step.text && ReadInt(words, step.count) && !step.pattern.empty();
    case Kind::Box:
        step.text = kBoxChannel;
        step.pattern = RestAfterWords(line, 3);
        return ReadBoxAnswer(words, step.answer) && ReadInt(words, step.count) && !step.pattern.empty();
    case Kind::Shot:
        return static_cast<bool>(words >> step.text);
    case Kind::Quit:
        return true;
    }
    return false;
}

bool CInputScript::Frame(uint32_t tick)
{
    while (!m_bQuit && m_nNext < m_steps.size()) {
        const Step& step = m_steps[m_nNext];
        if (m_nPhase == 0) {
            m_dwStepStart = tick;
            LG("input", "line %d\n", step.line);
        }
        if (!_RunStep(step, tick))
            return !m_bQuit;
        m_nPhase = 0;
        ++m_nNext;
        // Input waits for the frame that takes it; the next step runs after it.
        if (step.kind != Kind::Wait && step.kind != Kind::WaitLog && step.kind != Kind::Box)
            break;
    }
    if (IsDone() && !m_bQuit && !m_bDoneLogged) {
        LG("input", "input script done\n");
        m_bDoneLogged = true;
    }
    return !m_bQuit;
}

bool CInputScript::_RunStep(const Step& step, uint32_t tick)
{
    switch (step.kind) {
    case Kind::Key:
        return _RunKey(step);
    case Kind::KeyDown:
    case Kind::KeyUp:
        return _RunKeyHeld(step);
    case Kind::Type:
        Vexlor::InjectText(step.text);
        return true;
    case Kind::Move:
        Vexlor::InjectMouseMove(step.x, step.y);
        return true;
    case Kind::Click:
    case Kind::RightClick:
    case Kind::DoubleClick:
        return _RunClick(step, tick);
    case Kind::Drag:
    case Kind::RightDrag:
        return _RunDrag(step);
    case Kind::DragCell:
        return _RunDragCell(step);
    case Kind::Wheel:
        Vexlor::InjectMouseMove(step.x, step.y);
        Vexlor::InjectMouseWheel(step.x, step.y, step.count);
        return true;
    case Kind::Wait:
        return ++m_nPhase > step.count;
    case Kind::WaitLog:
    case Kind::Box:
        return _RunWaitLog(step, tick);
    case Kind::Shot:
        if (!Vexlor::g_Render.CaptureScreen(step.text.c_str()))
            LG("input", "line %d: screenshot [%s] not written\n", step.line, step.text.c_str());
        return true;
    case Kind::Quit:
        LG("input", "line %d: quit\n", step.line);
        m_bQuit = true;
        return true;
    }
    return true;
}

// A key with modifiers spans frames as a player's hands do: the modifiers
// go down, the key is pressed in the next frame and the modifiers come up
// in the one after, so the key's messages find them held.
bool CInputScript::_RunKey(const Step& step)
{
    switch (m_nPhase++) {
    case 0:
        if (Vexlor::InjectModifiers(step.text, true))
            return false;
        Vexlor::InjectKey(step.text);
        return true;
    case 1:
        Vexlor::InjectKey(step.text);
        return false;
    default:
        Vexlor::InjectModifiers(step.text, false);
        return true;
    }
}

// A held key's modifiers go down a frame before it and come up a frame
// after it, as in a key step.
bool CInputScript::_RunKeyHeld(const Step& step)
{
    const bool down = step.kind == Kind::KeyDown;
    const bool modified = step.text.find('+') != std::string::npos;
    if (!modified) {
        Vexlor::InjectKeyHeld(step.text, down);
        return true;
    }
    if (m_nPhase++ == 0) {
        if (down)
            Vexlor::InjectModifiers(step.text, true);
        else
            Vexlor::InjectKeyHeld(step.text, false);
        return false;
    }
    if (down)
        Vexlor::InjectKeyHeld(step.text, true);
    else
        Vexlor::InjectModifiers(step.text, false);
    return true;
}

// A click spans frames: the press with the mouse moved there, then the
// release; a double click presses twice. Its first press waits while it
// would complete a double click with the press before it, as two clicks of
// a player at one place are two clicks only when time passes between them.
bool CInputScript::_RunClick(const Step& step, uint32_t tick)
{
    const int32_t presses = step.kind == Kind::DoubleClick ? 2 : 1;
    const bool right = step.kind == Kind::RightClick;
    if (m_nPhase == 0) {
        m_clickAt = step;
        if (!step.text.empty() && !_AimAt(step, step.text, m_clickAt.x, m_clickAt.y))
            return false;
        m_nPhase = 1;
    }
    if (m_nPhase == 1 && _WouldDoubleClick(m_clickAt.x, m_clickAt.y, right, tick))
        return false;
    const bool down = m_nPhase % 2 == 1;
    if (m_nPhase == 1)
        Vexlor::InjectMouseMove(m_clickAt.x, m_clickAt.y);
    Vexlor::InjectMouseButton(m_clickAt.x, m_clickAt.y, right, down);
    if (down)
        m_lastPress = {m_clickAt.x, m_clickAt.y, tick, right, true};
    return m_nPhase++ >= 2 * presses;
}

bool CInputScript::_WouldDoubleClick(int32_t x, int32_t y, bool right, uint32_t tick) const
{
    constexpr int32_t kReach = Vexlor::VLDoubleClick::kMaxPixels;
    return m_lastPress.valid && m_lastPress.right == right && tick - m_lastPress.tick <= kDoubleClickReachMs &&
           std::abs(x - m_lastPress.x) <= kReach && std::abs(y - m_lastPress.y) <= kReach;
}

// A drag spans frames as a hand makes it: the press at the start, one move a
// frame along the line with the button held, then the release at the end.
bool CInputScript::_RunDrag(const Step& step)
{
    const int32_t moves = DragMoves(step);
    const bool right = step.kind == Kind::RightDrag;
    if (m_nPhase == 0) {
        Vexlor::InjectMouseMove(step.x, step.y);
        Vexlor::InjectMouseButton(step.x, step.y, right, true);
    } else if (m_nPhase <= moves) {
        Vexlor::InjectMouseMove(step.x + (step.x2 - step.x) * m_nPhase / moves,
                                step.y + (step.y2 - step.y) * m_nPhase / moves);
    } else {
        Vexlor::InjectMouseButton(step.x2, step.y2, right, false);
        return true;
    }
    ++m_nPhase;
    return false;
}

bool CInputScript::_RunDragCell(const Step& step)
{
    if (m_nPhase == 0) {
        m_cellDrag = step;
        m_cellDrag.kind = Kind::Drag;
        if (!_AimAt(step, step.text, m_cellDrag.x, m_cellDrag.y) ||
            !_AimAt(step, step.pattern, m_cellDrag.x2, m_cellDrag.y2))
            return false;
    }
    return _RunDrag(m_cellDrag);
}

bool CInputScript::_AimAt(const Step& step, const std::string& name, int32_t& x, int32_t& y)
{
    switch (ControlPoint(name, x, y)) {
    case Aim::Found:
        return true;
    case Aim::Hidden:
        _Fail("line %d: control [%s] is not shown; the script ends the program\n", step.line, name.c_str());
        return false;
    case Aim::Missing:
        break;
    }
    _Fail("line %d: no control at [%s]; the script ends the program\n", step.line, name.c_str());
    return false;
}

bool CInputScript::_RunWaitLog(const Step& step, uint32_t tick)
{
    ++m_nPhase;
    if (_LogHolds(step.text, step.pattern))
        return true;
    if (tick - m_dwStepStart < static_cast<uint32_t>(step.count))
        return false;
    _Fail("line %d: [%s] did not reach log [%s] within %d ms; the script ends the program\n", step.line,
          step.pattern.c_str(), step.text.c_str(), step.count);
    return false;
}

int CInputScript::AnswerBox(const char* text, const char* caption)
{
    size_t next = m_nNext;
    while (next < m_steps.size() && (m_steps[next].kind == Kind::Wait || m_steps[next].kind == Kind::WaitLog))
        ++next;
    const int line = next < m_steps.size() ? m_steps[next].line : 0;
    if (m_bQuit || next >= m_steps.size() || m_steps[next].kind != Kind::Box ||
        (std::strstr(text, m_steps[next].pattern.c_str()) == nullptr &&
         std::strstr(caption, m_steps[next].pattern.c_str()) == nullptr)) {
        _Fail("line %d: unexpected box [%s] %s; the script ends the program\n", line, caption, text);
        return Vexlor::kBoxRefused;
    }
    const Step& step = m_steps[next];
    LG("input", "line %d: box [%s] answered %s\n", step.line, step.pattern.c_str(), BoxAnswerWord(step.answer));
    // The box's log line is taken, so the step is not met again by it.
    (void)_LogHolds(kBoxChannel, step.pattern);
    m_nNext = next + 1;
    m_nPhase = 0;
    return step.answer;
}

void CInputScript::_Fail(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    LG("input", "%s", text);
    std::fprintf(stderr, "input script: %s", text);
    m_bFailed = true;
    m_bQuit = true;
}

bool CInputScript::_LogHolds(const std::string& channel, const std::string& pattern)
{
    const std::string path = LG_GetChannelPath(channel.c_str());
    size_t& offset = m_logOffsets[path];
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return false;
    if (size < offset) {
        // The log grew past its limit and was renamed to ".old" and begun
        // anew: the lines after the offset end the old file, and every line
        // of the new one comes after them.
        size_t oldOffset = offset;
        offset = 0;
        if (FindLineFrom(path + ".old", pattern, oldOffset))
            return true;
    }
    return FindLineFrom(path, pattern, offset);
}
