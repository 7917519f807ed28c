#pragma once
// What the social window's two halves share: the friends tree (UIChat_Tree)
// and the menus and small windows (UIChat_Menus). Only the social window
// includes it.
#include <cstdint>
#include <string>

namespace GUI {

class CCheckBox;
class CEdit;
class CForm;
class CGuiData;
class CGuiPic;
class CImage;
class CLabelEx;
class CMember;
class CMenu;
class CTextGraph;

// The forms, menus and controls the social window found in its Init.
struct stChatForms {
    CForm* frmQQ = nullptr;
    CForm* frmAddFriend = nullptr;
    CForm* frmEdit = nullptr;
    CForm* frmDetails = nullptr;
    CMenu* mnuFriend = nullptr;
    CMenu* mnuGroup = nullptr;
    CMenu* mnuRoad = nullptr;
    CMenu* mnuSession = nullptr;
    CMenu* mnuStyle = nullptr;
    CEdit* edtAddName = nullptr;
    CEdit* edtMotto = nullptr;
    CLabelEx* labName = nullptr;
    CImage* imgMhead = nullptr;
    CCheckBox* chkChat = nullptr;
};

extern stChatForms g_stChatForms;

namespace ChatText {
constexpr int kInvalidName = 51;
constexpr int kNoControl = 411;
constexpr int kNoFriendsForm = 412;
constexpr int kSessionsNode = 465;
constexpr int kFriendsNode = 466;
constexpr int kTeamNode = 467;
constexpr int kGuildNode = 468;
constexpr int kNoAddFriendForm = 470;
constexpr int kNoEditForm = 471;
constexpr int kNoDetailsForm = 472;
constexpr int kMissingControl = 473;
} // namespace ChatText

constexpr int kShowNameBytes = 14;

// "name(motto)", or the name alone without a motto.
std::string NameWithMotto(const std::string& name, const std::string& motto);

// Frame 0 of the picture becomes the small head of the icon, the online or
// the grey one, 16 x 16 at the online head's place. False, and the picture
// unchanged, when the icon has no record.
bool LoadSmallHead(CGuiPic* pic, uint32_t icon, bool online);
// The large head, 32 x 32; false, and the picture unchanged, without a record.
bool LoadLargeHead(CGuiPic* pic, uint32_t icon);

// LG on "gui" with the text as the format and the two names.
void LogMissingControl(int textId, const char* form, const char* control);

// The item shows the member: head and colour (when the icon has a record),
// show name and hint.
void PaintMemberItem(CTextGraph* item, CMember* member);

// The menus' selection handlers.
void OnMemberMenu(CMenu* menu, int x, int y, uint32_t key);
void OnSessionMenu(CMenu* menu, int x, int y, uint32_t key);
void OnStyleMenu(CMenu* menu, int x, int y, uint32_t key);
// The buttons: btnAdd and btnEdit of frmQQ, btnYes of frmAddFriend and of
// frmEdit, btnRefurbish of frmdetails.
void OnAddFriendClick(CGuiData* sender, int x, int y, uint32_t key);
void OnEditProfileClick(CGuiData* sender, int x, int y, uint32_t key);
void OnAddFriendYes(CGuiData* sender, int x, int y, uint32_t key);
void OnProfileYes(CGuiData* sender, int x, int y, uint32_t key);
void OnRefurbishClick(CGuiData* sender, int x, int y, uint32_t key);

// Pops the menu up in frmQQ at (x, y); like every pop-up it is moved left
// or up to stay inside the game window.
void PopMenuInside(CMenu* menu, int x, int y);

} // namespace GUI
