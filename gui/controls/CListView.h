#pragma once
// GUI::CListView: a list box under a bar of column titles, for tables such
// as team lists and rankings. The title bar is chosen once, by the style
// given at creation: one picture across the whole width (style 0), one
// picture per column side by side (style 1), or none (style 2; any other
// style also draws none but keeps the title's height free above the list).
// A press on a title picture reaches evtTitleClick with that picture.
//
// The list, the title pictures and the column titles' container are
// controls of the view's form with the view (or the container) as parent;
// the registry owns them. The title objects themselves belong to the view.
// Main thread only.
#include "gui/core/CCompent.h"

#include <memory>

namespace GUI {

class CContainer;
class CImage;
class CItemRow;
class CList;

class CListView : public CCompent {
public:
    enum eStyle { styleImage = 0, styleWindows = 1, styleNone = 2 };
    static constexpr int kTitleHeight = 16;

    // The title bar of no pictures, and the base of the two that have them.
    class CListTitle {
    public:
        explicit CListTitle(CListView& view) : m_pView(&view) {}
        CListTitle(const CListTitle&) = delete;
        CListTitle& operator=(const CListTitle&) = delete;
        virtual ~CListTitle() = default;
        virtual void Init() {}
        virtual void SetColumnWidth(int /*column*/, int /*width*/) {}
        virtual void Render() {}
        virtual void Refresh() {}
        virtual bool MouseRun(int /*x*/, int /*y*/, uint32_t /*dwKey*/) { return false; }
        virtual void SetParent(CListView* /*pView*/) {}
        virtual CImage* GetImage(int /*column*/) { return nullptr; }
        virtual void SetAlpha(uint8_t /*alpha*/) {}
        // A title of the same kind for another view, with copies of the pictures.
        virtual std::unique_ptr<CListTitle> Clone(CListView& view) const;
        // The source's pictures copied onto this title's own, which stay the
        // ones registered; false when the titles differ in kind or columns.
        virtual bool CopyFrom(const CListTitle& src);

    protected:
        CListView* m_pView;
    };

    class CImageTitle : public CListTitle {
    public:
        explicit CImageTitle(CListView& view);
        CImageTitle(CListView& view, CImage* pImage) : CListTitle(view), m_pImage(pImage) {}
        void Init() override;
        void Render() override;
        void Refresh() override;
        bool MouseRun(int x, int y, uint32_t dwKey) override;
        void SetParent(CListView* pView) override;
        // The one picture, whatever the column.
        CImage* GetImage(int /*column*/) override { return m_pImage; }
        void SetAlpha(uint8_t alpha) override;
        std::unique_ptr<CListTitle> Clone(CListView& view) const override;
        bool CopyFrom(const CListTitle& src) override;

    private:
        CImage* m_pImage;
    };

    class CWindowsTitle : public CListTitle {
    public:
        CWindowsTitle(CListView& view, int nColumns);
        CWindowsTitle(CListView& view, CContainer* pContainer) : CListTitle(view), m_pContainer(pContainer) {}
        void Init() override;
        // The rows' column width; when they keep it, the column's picture too.
        void SetColumnWidth(int column, int width) override;
        void Render() override;
        void Refresh() override;
        bool MouseRun(int x, int y, uint32_t dwKey) override;
        void SetParent(CListView* pView) override;
        CImage* GetImage(int column) override;
        void SetAlpha(uint8_t alpha) override;
        std::unique_ptr<CListTitle> Clone(CListView& view) const override;
        bool CopyFrom(const CListTitle& src) override;

        // Each picture starts where the one before it ends.
        static void PlaceColumn(CImage* pImage, int index);

    private:
        CContainer* m_pContainer;
    };

    CListView(CForm& frmOwn, int nColumns, int nStyle);
    CListView(const CListView& rhs);
    ~CListView() override;

    bool CopyFrom(const CGuiData* pSrc) override;
    CGuiData* Clone() override { return new CListView(*this); }
    void Init() override;
    void Render() override;
    void Refresh() override;
    bool MouseRun(int x, int y, uint32_t dwKey) override;
    bool MouseScroll(int nScroll) override;
    void SetAlpha(uint8_t alpha) override;
    void SetMargin(int left, int top, int right, int bottom) override;
    bool OnKeyDown(int key) override;
    bool IsHandleKey() override { return true; }
    // The list's rows and, unless there is no title bar, the title's height.
    virtual bool SetShowRowNum(int n);

    CList* GetList() { return m_pList; }
    CItemRow* NewItem();
    CListTitle* GetTitle() { return m_pTitle.get(); }
    CImage* GetTitleImage(int column) { return m_pTitle->GetImage(column); }
    int GetTitleHeight() const { return m_nTitleHeight; }
    void SetTitleHeight(int h) { m_nTitleHeight = h; }
    int GetStyle() const { return m_nStyle; }

    // The click callback of every title picture.
    static void OnTitleClick(CGuiData* pSender, int x, int y, uint32_t dwKey);

    GuiEvent evtTitleClick = nullptr;

private:
    // The list under the title bar, the view's width.
    void _SizeList();
    int _ListTop() const { return m_nStyle == styleNone ? 0 : m_nTitleHeight; }

    std::unique_ptr<CListTitle> m_pTitle;
    int m_nStyle;
    CList* m_pList;
    int m_nTitleHeight = kTitleHeight;
};

} // namespace GUI
