#include "gui/controls/CFaceImage.h"

#include "gui/controls/CGraph.h"
#include "gui/draw/CTextParse.h"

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

// The name's leading decimal digits; past the largest face number the exact value no longer matters.
int LeadingNumber(const char* name)
{
    constexpr int kBeyondAnyFace = 1 << 20;
    int n = 0;
    for (const char* p = name; *p >= '0' && *p <= '9'; ++p)
        n = n < kBeyondAnyFace ? n * 10 + (*p - '0') : n;
    return n;
}

} // namespace

CFaceImage::~CFaceImage() { NamedImages().clear(); }

CItemObj* CFaceImage::GetImage(const char* name)
{
    if (!name)
        return nullptr;
    const int n = LeadingNumber(name);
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
    NamedImages().emplace_back(name, pImage);
    return true;
}

} // namespace GUI
