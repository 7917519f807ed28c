#pragma once
// The base of every game window's manager. Each manager joins one list when
// it is constructed and stays in it until the process ends; the static
// walkers run one operation on all of them in construction order.
#include <vector>

namespace GUI {

class CUIInterface {
public:
    CUIInterface();
    virtual ~CUIInterface() = default;
    CUIInterface(const CUIInterface&) = delete;
    CUIInterface& operator=(const CUIInterface&) = delete;

    // A scene was initialised: a scene switch or a map change.
    static void SwitchMapAll();
    // The loading screen has ended.
    static void LoadingCallAll();

protected:
    virtual void SwitchMap() {}
    virtual void LoadingCall() {}

private:
    static std::vector<CUIInterface*>& _Managers();
};

} // namespace GUI
