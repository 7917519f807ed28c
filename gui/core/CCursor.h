#pragma once
// GUI::CCursor: the mouse cursors. So far it keeps the cursor the GUI asks
// for (an index 0..22, or none) and draws nothing.
namespace GUI {

class CCursor {
public:
    static CCursor& I();

    void Init() { m_bInit = true; }
    bool IsInit() const { return m_bInit; }
    void SetCursor(int index) { m_nRequest = index; }
    // The GUI withdraws its request.
    void Restore() { m_nRequest = kNone; }
    int GetRequest() const { return m_nRequest; }
    void Render() {}

    static constexpr int kNone = -1;

private:
    bool m_bInit = false;
    int m_nRequest = kNone;
};

} // namespace GUI
