/*
 * Resolves a picture name to a picture, trying the text parser's numbered faces before the shared
 * named list. The list is a function static, built on first use, and holds plain pointers, so a
 * picture must outlive its entry there.
 */
#include "gui/controls/CFaceImage.h"

#include "gui/controls/CGraph.h"
#include "gui/draw/CTextParse.h"
#include "platform/GbkText.h"

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace GUI {
namespace {

std::vector<std::pair<std::string, CItemObj*>>& NamedImages()
{
    static std::vector<std::pair<std::string, CItemObj*>> s_images;
    return s_images;
}


} // namespace

CFaceImage::~CFaceImage() { NamedImages().clear(); }

CItemObj* CFaceImage::GetImage(const char* name)
{
    if (!name)
        return nullptr;
    const auto n = static_cast<int>(platform::ReadLeadingNumber(name, 0, INT_MAX));
    if (n < g_TextParse.GetFaceCount())
        if (CGraph* face = g_TextParse.GetFace(n))
            return face;
    for (const auto& [entry, image] : NamedImages())
        if (entry == name)
            return image;
    return nullptr;
}

bool CFaceImage::AddImage(const char* name, CItemObj* pImage)
{
    if (!name || !pImage)
        return false;
    // A duplicate name is appended too, and GetImage goes on finding the earlier entry.
    NamedImages().emplace_back(name, pImage);
    return true;
}

} // namespace GUI
