#pragma once
// GUI::CGuiData: the base of every GUI object (a form, a control on a form, a
// pop-up menu): name, geometry, show and enable flags, hint, tag, user
// pointer and drag record, the 25 virtual operations every object answers,
// and the hit tests.
//
// Every object enters one process-wide registry when it is constructed; its
// id, which the UI scripts address it by, is its index there plus one. The
// registry owns the objects: CGuiData::ClearAllGui deletes each one once at
// GUI shutdown. A destroyed object's entry stays empty, so its id is never
// given again and a stale id finds nothing. Objects are made with new and
// never deleted by their makers (a control does not delete the sub-controls
// it makes).
//
// Positions are relative to the parent (screen pixels for an object without
// one); Refresh computes the absolute edges that the hit tests compare with,
// so every move is followed by a Refresh. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

namespace GUI {

class CDrag;
class CForm;
class CGuiPic;

class CGuiData {
public:
    CGuiData();
    // Copies the settings (not the id, the registry entry or mouse-in) and
    // duplicates the drag record; the copy gets its own id.
    CGuiData(const CGuiData& rhs);
    CGuiData& operator=(const CGuiData&) = delete;

    // Virtual operations in slot order; each class's own Part tells its overrides.
    virtual ~CGuiData();
    // False for a null source or one of another class; else copies the
    // settings of the copy constructor (mouse-in too; id and parent stay).
    virtual bool CopyFrom(const CGuiData* pSrc);
    virtual CGuiData* Clone();
    virtual void Init() {}
    virtual void Render() {}
    virtual void Refresh();
    // Not shown or not enabled: false; else InRectDrag.
    virtual bool MouseRun(int x, int y, uint32_t dwKey);
    virtual bool MouseScroll(int nScroll);
    virtual void SetParent(CGuiData* pParent) { m_pParent = pParent; }
    virtual void SetAlign(int /*nAlign*/) {}
    virtual void SetAlpha(uint8_t /*alpha*/) {}
    virtual void SetIsEnabled(bool v) { m_bEnabled = v; }
    virtual void SetMargin(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) {}
    virtual CGuiPic* GetImage() { return nullptr; }
    virtual CForm* GetForm() { return nullptr; }
    virtual void SetCaption(const char* /*str*/) {}
    virtual void SetTextColor(uint32_t /*color*/) {}
    // True makes a drag record with the defaults unless one exists; false deletes it.
    virtual void SetIsDrag(bool v);
    virtual CGuiData* Find(const char* /*str*/) { return nullptr; }
    // Drawn for the object being dragged, after all forms.
    virtual void DragRender() {}
    virtual void SetIsShow(bool v) { m_bShow = v; }
    // The hint as a one-line tip at (x + 40, y).
    virtual void RenderHint(int x, int y);
    // This object and every ancestor are shown and enabled.
    virtual bool IsNormal();
    virtual void Reset() {}
    virtual void AddToForm() {}

    // The object of a script id: null, with a line on "gui", for 0 and for an
    // id past the registry; null without a line for a destroyed object.
    static CGuiData* GetGui(int id);
    // Deletes every registered object, then empties the registry; ids start at 1 again.
    static void ClearAllGui();
    // Entries of the registry, deleted ones included.
    static size_t GetGuiCount();
    // AddToForm of every registered object, in id order.
    static void AllAddToForm();

    int GetID() const { return m_nID; }
    const std::string& GetName() const { return m_strName; }
    void SetName(const char* name) { m_strName = name ? name : ""; }
    int GetLeft() const { return m_nLeft; }
    int GetTop() const { return m_nTop; }
    // Relative; the absolute edges follow at the next Refresh.
    void SetPos(int left, int top)
    {
        m_nLeft = left;
        m_nTop = top;
    }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    void SetSize(int w, int h)
    {
        m_nWidth = w;
        m_nHeight = h;
    }
    int GetX() const { return m_nX1; }
    int GetY() const { return m_nY1; }
    int GetX2() const { return m_nX2; }
    int GetY2() const { return m_nY2; }
    int GetRight() const { return m_nLeft + m_nWidth; }
    int GetBottom() const { return m_nTop + m_nHeight; }
    bool GetIsShow() const { return m_bShow; }
    bool GetIsEnabled() const { return m_bEnabled; }
    CGuiData* GetParent() const { return m_pParent; }
    CDrag* GetDrag() const { return m_pDrag.get(); }
    const std::string& GetHint() const { return m_strHint; }
    void SetHint(const char* hint) { m_strHint = hint ? hint : ""; }
    void SetPointer(void* p) { m_pPointer = p; }
    void* GetPointer() const { return m_pPointer; }
    bool GetIsMouseIn() const { return m_bMouseIn; }

    // Show and enabled of this object alone (compare IsNormal).
    bool IsShowAndEnabled() const { return m_bShow && m_bEnabled; }
    // x1 <= x <= x2 and y1 <= y <= y2 (edges inside); kept as mouse-in.
    bool InRect(int x, int y);
    // InRect, then the drag record's press logic; false when a drag has
    // just started (the event is the drag's, not the object's).
    bool InRectDrag(int x, int y, uint32_t dwKey);

    // Free for the scripts and the game windows.
    int nTag = 0;

protected:
    CGuiData* m_pParent = nullptr;
    std::string m_strName;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nLeft = 0;
    int m_nTop = 0;
    int m_nX1 = 0;
    int m_nX2 = 0;
    int m_nY1 = 0;
    int m_nY2 = 0;
    bool m_bShow = true;
    bool m_bEnabled = true;
    bool m_bMouseIn = false;
    std::string m_strHint;
    void* m_pPointer = nullptr;

private:
    void _Register();
    void _CopyDrag(const CGuiData& src);

    int m_nID = 0;
    std::unique_ptr<CDrag> m_pDrag;
};

} // namespace GUI
