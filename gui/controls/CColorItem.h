#pragma once
// GUI::CColorItem: a text item in several colours. Its text is set with
// markup: "<" and p, r, y, b or g colours what follows up to the next ">";
// any other letter after "<" is plain text without the "<". The item keeps
// the runs with their column (in bytes) and shows their texts side by side.
#include "gui/controls/CItem.h"

#include <string>
#include <vector>

namespace GUI {

class CColorItem : public CItem {
public:
    static constexpr uint32_t kBaseColor = 0xFF000000;

    struct stPart {
        // Byte offset of the run in the item's text.
        uint16_t wCol = 0;
        uint32_t dwColor = 0;
        std::string strText;
    };

    CColorItem() = default;

    // Drawn on the page (kPageGround).
    void Render(int x, int y) override;
    // Drawn on an opaque ground (the page, a selection bar): each run that
    // does not read on it in its colour is drawn in a shade of it that does.
    void RenderOn(int x, int y, uint32_t ground);
    const char* GetString() override { return m_str.c_str(); }
    // Parses the markup; the text becomes the runs' texts without it.
    void SetString(const char* str) override;

    // The runs of the marked-up text from the column on, in the base colour
    // where no tag colours them.
    static std::vector<stPart> Parse(const std::string& text, uint16_t startCol = 0, uint32_t baseColor = kBaseColor);
    const std::vector<stPart>& GetParts() const { return m_Parts; }

private:
    std::vector<stPart> m_Parts;
};

} // namespace GUI
