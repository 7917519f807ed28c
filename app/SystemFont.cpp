/*
 * Picks the font file the engine draws with, trying the system's font first and simsun.ttc in the
 * given folder second. A file is set as the face only after CanDrawWith has accepted it, so when
 * both fail the face file is left as it was.
 */
#include "app/SystemFont.h"

#include "base/LG.h"
#include "engine/CVLFont.h"
#include "platform/Path.h"

int InstallSystemFont(const char* folder, const std::string& systemFont)
{
    if (Vexlor::CVLFont::CanDrawWith(systemFont)) {
        Vexlor::CVLFont::SetFaceFile(systemFont);
        return 0;
    }
    const std::string folderFont = platform::ResolvePath(std::string(folder) + "\\simsun.ttc");
    if (Vexlor::CVLFont::CanDrawWith(folderFont)) {
        LG("init", "the system font [%s] cannot be drawn with; the game's own [%s] is used\n", systemFont.c_str(),
           folderFont.c_str());
        Vexlor::CVLFont::SetFaceFile(folderFont);
        return 1;
    }
    LG("init", "no font can be drawn with: neither the system font [%s] nor the game's own [%s]; the game "
               "cannot show its texts and ends\n",
       systemFont.c_str(), folderFont.c_str());
    return kNoReadableFont;
}
