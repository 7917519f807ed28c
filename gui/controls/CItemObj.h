#pragma once
// GUI::CItemObj: the base of every entry a list-like control shows (a line
// of a list, a picture in a memo, a menu entry, a command icon): thirteen
// virtual operations that each item kind answers. The process-wide hint item
// is the item whose hint box shows instead of a control's hint.
#include <cstdint>

namespace GUI {

class CCompent;

class CItemObj {
public:
    CItemObj() = default;
    CItemObj(const CItemObj&) = default;
    CItemObj& operator=(const CItemObj&) = delete;
    // An item destroyed while it is the hint item clears it.
    virtual ~CItemObj();
    virtual bool CopyFrom(const CItemObj* pSrc) { return pSrc != nullptr; }
    virtual CItemObj* Clone() { return new CItemObj(*this); }
    virtual void Render(int /*x*/, int /*y*/) {}
    virtual int GetWidth() { return 0; }
    virtual int GetHeight() { return 0; }
    virtual void ReadyForHint(int /*x*/, int /*y*/, CCompent* /*pCompent*/) {}
    virtual void RenderHint(int /*x*/, int /*y*/) {}
    virtual bool HasHint() { return false; }
    virtual const char* GetString() { return ""; }
    virtual void SetString(const char* /*str*/) {}
    virtual void SetWidth(int /*v*/) {}
    virtual void SetColor(uint32_t /*c*/) {}

    // Stores the item only when it is not null and has a hint; else null and false.
    static bool SetHintItem(CItemObj* pItem);
    static CItemObj* GetHintItem();
    static void ClearHintItem();
};

} // namespace GUI
