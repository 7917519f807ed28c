#pragma once
// The base of every game window's manager. Each manager joins one list when
// it is constructed and stays in it until the process ends; the static
// walkers run one operation on all of them in construction order. The list
// and managers 1 to 26 are built by this folder's CUIInterface.cpp in the
// order of the walk; the chat box joins at the application's start and its
// channel filter while the chat box initialises.
#include "gui/core/CForm.h"

#include <cstdint>
#include <vector>

namespace GUI {

class CUIInterface {
public:
    CUIInterface();
    virtual ~CUIInterface() {}
    CUIInterface(const CUIInterface&) = delete;
    CUIInterface& operator=(const CUIInterface&) = delete;

    virtual void LoadingCall() {}
    // False when a form or control the manager needs is missing.
    virtual bool Init() { return true; }
    virtual void End() {}
    virtual void FrameMove(uint32_t /*tick*/) {}
    // Hides the manager's service windows (death, a press into the world).
    virtual void CloseForm() {}
    // A scene was initialised: a scene switch or a map change.
    virtual void SwitchMap() {}

    // Every walker goes by position and reads the list's length at each
    // step, so a manager constructed during the walk is visited too.
    // Stops at the first Init that fails; on success installs the world's
    // Esc key and marks the game UI started.
    static bool InitAll();
    // Ends every manager once, and only after a successful InitAll.
    static void EndAll();
    static void FrameMoveAll(uint32_t tick);
    static void LoadingCallAll();
    static void SwitchMapAll();
    static void CloseAllForm();

    static bool IsInit() { return _IsInit != 0; }
    static const std::vector<CUIInterface*>& GetManagers() { return _Managers(); }

    // The form of exactly that name in the current scene's template; logs
    // text 464 on "gui" when there is none.
    static CForm* _FindForm(const char* name);
    // Logs the format (prefixed "msg" unless it starts so) with the form's
    // and the control's names on "gui"; false always, for Init to return.
    static bool Error(const char* format, const char* formName, const char* controlName);
    // The opening of a window's Init: false, with the text logged on "gui",
    // when the form is missing; otherwise its buttons and its close go to
    // the two events.
    static bool _HookForm(CForm* form, const char* missingText, FormEntrustMouseEvent button,
                          FormBeforeCloseEvent close);
    // The form's control of that name and kind, in `control`; false, with
    // the format logged as Error logs it, when there is none.
    template <class T>
    static bool _FindControl(CForm& form, const char* name, const char* format, T*& control)
    {
        control = dynamic_cast<T*>(form.Find(name));
        return control || Error(format, form.GetName().c_str(), name);
    }

private:
    static std::vector<CUIInterface*>& _Managers();
    static inline uint8_t _IsInit = 0;
};

} // namespace GUI
