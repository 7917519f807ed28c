#pragma once
// The input script: a text file of steps that the program feeds to itself
// between frames, named by the run option "input:<file>". It drives a whole
// run as a player would (forms, the login, the walk) for the automatic runs
// and their screenshots; without the option nothing of it exists.
//
// One step per line; blank lines and lines starting with '#' are skipped:
//   key <name>             press and release a key: a letter or digit, Return,
//                          Escape, Tab, Backspace, Delete, Space, Up, Down,
//                          Left, Right, Home, End, PageUp, PageDown, F1..F12,
//                          Backquote, PrintScreen, [ and ];
//                          "ctrl+", "alt+" and "shift+" in front hold that key
//                          around it
//   keydown <name>         the key (named as above) pressed and held, its
//                          modifiers a frame before it, until its keyup
//   keyup <name>           the held key let go, its modifiers a frame after
//   type <text>            each character of the rest of the line as a key
//                          with its character (the text may hold blanks)
//   move <x> <y>           the mouse to a screen position
//   click <x> <y>          left press and release there (rclick: right,
//                          dclick: two left clicks, a double click); the
//                          first press waits while, with the script's press
//                          before it, it would make a double click (the
//                          same button, a few pixels apart, within about
//                          half a second)
//   click <form>.<control>[:<cell>]
//                          the same in the middle of the control, of a cell
//                          of a goods grid or on a row of a memo (its row
//                          number among all its rows, in view), looked up
//                          when the step starts: the scene's own form while
//                          it shows, else the shown one of the name, the
//                          front one first (a message box's OK:
//                          frmError.btnYes; a window copied from a form of
//                          the scene, such as a private chat, under that
//                          form's name); the control may also be a menu open
//                          on the form, the cell an entry (its number among
//                          all its entries, from 0). On a list, a list view
//                          or a tree the cell is a row as the player sees
//                          it: its number from 0 for the top row shown,
//                          after the scroll, down to the last row inside
//                          the control; a tree's rows are its open nodes'
//                          captions and, under a group's caption, each row
//                          of its cells (the first cell of it is clicked),
//                          in the order they stand. A name that finds
//                          nothing, or a control that is not shown (itself,
//                          its page or its form hidden) or a cell it does
//                          not show or that lies off the screen, logs it
//                          and ends the program
//   drag <x1> <y1> <x2> <y2>
//                          left press at the first position, moves along the
//                          line to the second (one a frame, at most 8 pixels
//                          apart) and the release there (rdrag: the right
//                          button)
//   dragcell <form>.<control>[:<cell>] <form>.<control>[:<cell>]
//                          a drag as above from a control to another, each
//                          named by its form and its name: the middle of a
//                          cell of a goods grid, else of the control. The
//                          points are looked up when the step starts, as a
//                          click's are, and fail as they do
//   wheel <x> <y> <delta>  the mouse to a screen position and the wheel
//                          turned there: a notch per 120, up when positive
//   wait <frames>          let that many frames pass
//   waitlog <channel> <ms> <text>
//                          wait until the channel's log gets a line holding
//                          the text (after the last line an earlier waitlog
//                          matched on that channel); on expiry the script
//                          logs it and ends the program
//   shot <file>            screenshot to the file
//   box <answer> <ms> <text>
//                          a message box holding the text (in its text or
//                          caption) comes within the time and is answered:
//                          ok, yes, no or cancel. In a window the box is
//                          answered by a click on that button as soon as it
//                          shows, also while wait or waitlog steps lie
//                          before this step; headless boxes take their
//                          default answer and only their log line counts.
//                          On expiry the script ends the program
//   quit                   end the program
// A box in the window that no box step expects ends the program with the
// box's text on the "input" channel and on standard error.
// The script logs each step and its end on the "input" channel; a bad line
// stops the load with the line's number and nothing of the script runs.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CInputScript {
public:
    enum class Kind : uint8_t {
        Key, Type, Move, Click, RightClick, DoubleClick, Drag, Wait, WaitLog, Shot, Quit, Wheel, DragCell, Box,
        KeyDown, KeyUp, RightDrag };
    struct Step {
        Kind kind = Kind::Wait;
        std::string text;     // key name, typed text, channel, file, where a cell drag starts
        std::string pattern;  // the log text a waitlog waits for, where a cell drag ends
        int32_t x = 0;
        int32_t y = 0;
        int32_t x2 = 0;  // where a drag ends
        int32_t y2 = 0;
        int32_t count = 0;  // frames to wait, a deadline in ms, or a wheel's delta
        int32_t answer = 0; // a box step's answer (platform IDOK, IDYES, ...)
        int32_t line = 0;
    };

    // False with an "input" log line when the file cannot be read or a line
    // is not a step; the script then holds no step.
    bool Load(const char* file);
    bool LoadText(const std::string& text);

    // Runs the steps due before the next frame; `tick` is the platform's
    // millisecond clock. Returns false once the script wants the program to
    // end (quit, a missed waitlog deadline).
    bool Frame(uint32_t tick);

    // A box on the screen: the answer of the box step that expects it, or
    // Vexlor::kBoxRefused (logged; the script then ends the program).
    int AnswerBox(const char* text, const char* caption);

    bool IsDone() const { return m_nNext >= m_steps.size() && m_nPhase == 0; }
    bool HasFailed() const { return m_bFailed; }
    const std::vector<Step>& GetSteps() const { return m_steps; }

private:
    bool _ParseLine(const std::string& line, int32_t number, Step& step);
    // One frame's share of the current step; true when the step is finished.
    bool _RunStep(const Step& step, uint32_t tick);
    bool _RunKey(const Step& step);
    bool _RunKeyHeld(const Step& step);
    bool _RunClick(const Step& step, uint32_t tick);
    // A press of that button there now would complete a double click with
    // the script's last press.
    bool _WouldDoubleClick(int32_t x, int32_t y, bool right, uint32_t tick) const;
    bool _RunDrag(const Step& step);
    // The point of the named control the step aims at; false, with the
    // program ended and a log line naming it, when it finds none or the
    // control is not shown.
    bool _AimAt(const Step& step, const std::string& name, int32_t& x, int32_t& y);
    // Looks the two controls up at the step's start, then drags between them.
    bool _RunDragCell(const Step& step);
    bool _RunWaitLog(const Step& step, uint32_t tick);
    // Ends the program from a step that did not come true.
    void _Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool _LogHolds(const std::string& channel, const std::string& pattern);

    std::vector<Step> m_steps;
    size_t m_nNext = 0;
    int32_t m_nPhase = 0;  // progress inside a step that spans frames
    uint32_t m_dwStepStart = 0;
    Step m_cellDrag;  // the points of the running cell drag
    Step m_clickAt;   // the point of the running click
    struct Press {
        int32_t x = 0;
        int32_t y = 0;
        uint32_t tick = 0;
        bool right = false;
        bool valid = false;
    };
    Press m_lastPress;
    bool m_bFailed = false;
    bool m_bQuit = false;
    bool m_bDoneLogged = false;
    std::map<std::string, size_t> m_logOffsets;  // per channel, after the last match
};
