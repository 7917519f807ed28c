#pragma once
// The engine's developer console: a pane over the top half of the screen
// with an edit line and the recent lines. The backquote key shows and hides
// it (Escape hides it), and the character that key then types is the
// console's, not the game's (Escape's would open the game's menu). Enter
// hands the edit line to the program's command handler and shows the
// handler's reply. The program passes it key-downs
// and characters from its window procedure; it owns nothing of the window.
#include "platform/WinMsg.h"

#include <cstdint>
#include <deque>
#include <string>

namespace Vexlor {

class VLRender;

class VLConsole {
public:
    // The handler gets the submitted line and returns the reply text (null or
    // empty: no reply), valid at least until its next call.
    using CmdFN = const char* (*)(const char* line);
    static constexpr size_t kMaxLines = 200;
    static constexpr size_t kMaxEditBytes = 250;

    bool IsVisible() const { return m_visible; }
    void Show(bool visible) { m_visible = visible; }
    void SetCmdFN(CmdFN handler) { m_cmdFN = handler; }
    // The program's rule for showing a line, the edit line as it is typed
    // and the submitted line alike (a password masked); without one a line
    // shows as it is.
    using EchoFN = std::string (*)(const std::string& line);
    void SetEchoFN(EchoFN echo) { m_echoFN = echo; }
    // One output line, kept like a reply line.
    void AddText(const char* text) { _AddLine(text ? text : ""); }

    void OnKeyDownEvent(uint32_t virtualKey);
    // True when the console took the character (it is then not for anybody else).
    bool OnCharEvent(char c, platform::LPARAM lparam);

    const std::string& GetEditLine() const { return m_edit; }
    const std::deque<std::string>& GetLines() const { return m_lines; }

    void Render(VLRender& render) const;

private:
    // The character the key that last showed or hid the pane types.
    bool _IsCharOfSwallowedKey(char c) const;
    void _Submit();
    void _AddLine(const std::string& line);
    std::string _Echo(const std::string& line) const { return m_echoFN ? m_echoFN(line) : line; }

    bool m_visible = false;
    // The virtual key that showed or hid the pane; its character comes next.
    uint32_t m_swallowCharOf = 0;
    CmdFN m_cmdFN = nullptr;
    EchoFN m_echoFN = nullptr;
    std::string m_edit;
    std::deque<std::string> m_lines;
};

} // namespace Vexlor
