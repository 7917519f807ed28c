#include "ui/social/CUIGuildList.h"

#include "net/GuildRequests.h"
#include "ui/CBoxMgr.h"

#include <string>

namespace GUI {
namespace {

constexpr int kAnswerYes = 2;
constexpr const char* kReplaceQuestion = "Does it have inhere guild\napplication:\n    ";

void OnReplaceAnswer(CCompent* /*sender*/, int result, int, int, uint32_t)
{
    CS_GuildApplyReplace(result == kAnswerYes ? 1 : 0);
}

} // namespace

void CUIGuildList::AskReplace(const char* text)
{
    const std::string question = std::string(kReplaceQuestion) + (text ? text : "");
    CBoxMgr::ShowSelectBox(OnReplaceAnswer, question.c_str(), true);
}

} // namespace GUI
