// The creation scene's forms: the intro page, the class forms and pages,
// the choice form with the preview, the city map and the way back, and the
// name rule. Each handler does nothing while another scene is current.
#include "scene/CCreateChaScene.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "gui/controls/C3DCompent.h"
#include "gui/controls/CEdit.h"
#include "gui/controls/CImage.h"
#include "gui/controls/CLabel.h"
#include "gui/controls/CMemo.h"
#include "gui/controls/CTextButton.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CGuiRender.h"
#include "platform/Gbk.h"
#include "tables/WordFilter.h"
#include "ui/CBoxMgr.h"
#include "ui/social/IsValidName.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

using namespace GUI;

namespace {

// Texts 45 and 46 are patterns: FormatMessageText fills in the form's name first and the control's
// name second.
constexpr int kTextMissingControl = 45;
constexpr int kTextMissingPicture = 46;
// Text 49 serves twice in CheckName: it is the word a name must not equal, ignoring case, and also
// the message shown when it does.
constexpr int kTextNameWord = 49;
constexpr int kTextNameEmpty = 50;
constexpr int kTextNameInvalid = 51;
constexpr int kTextNameBadChar = 52;
constexpr int kTextNameFiltered = 53;
// A base to which the city number 1..3 is added, so the second city asks its question with text
// 43.
constexpr int kCityQuestionText = 41;
constexpr int kFlashCycleMs = 1000;
constexpr int kQuitBottomGap = 40;
// A full-width character with this lead byte is never part of a name.
constexpr unsigned char kFullWidthLead = 0xA3;

// Indexed by body, in the same order as kClassPageRange and m_pClassForms; the three must be
// reordered together.
constexpr const char* kClassFormNames[CCreateChaScene::kBodyCount] = {"frmLanchInfo", "frmCaxiusInfo",
                                                                      "frmFelierInfo", "frmAimiInfo"};
// Each class form's page buttons: first and last page.
constexpr int kClassPageRange[CCreateChaScene::kBodyCount][2] = {{1, 7}, {8, 10}, {11, 18}, {19, 24}};
// The two memos of each class page: upper and lower text, 0 for none.
constexpr int kPageTexts[CCreateChaScene::kClassPages][2] = {
    {35, 0},     {803, 804}, {820, 821}, {816, 817}, {806, 807}, {822, 823}, {818, 819}, {36, 0},
    {803, 804},  {808, 809}, {37, 0},    {820, 821}, {810, 811}, {816, 817}, {822, 823}, {812, 813},
    {814, 815},  {818, 819}, {38, 0},    {810, 811}, {816, 817}, {812, 813}, {814, 815}, {818, 819}};

// Logs only when the form exists but the control does not. A null form gives null in silence. The
// callers cast the result, so a control of the wrong type ends up null without a log line.
CGuiData* FindControl(CForm* form, const char* name)
{
    CGuiData* control = form ? form->Find(name) : nullptr;
    if (form && !control)
        LG("gui", FormatMessageText(Text(kTextMissingControl), form->GetName().c_str(), name).c_str());
    return control;
}

// Same search as FindControl; only the logged text differs.
CGuiData* FindPicture(CForm* form, const char* name)
{
    CGuiData* picture = form ? form->Find(name) : nullptr;
    if (form && !picture)
        LG("gui", FormatMessageText(Text(kTextMissingPicture), form->GetName().c_str(), name).c_str());
    return picture;
}

// Looks the form up by name alone, while the choice, city and quit forms are searched for in this
// scene's own template.
CForm* FindForm(const char* name)
{
    CForm* form = CFormMgr::I().Find(name);
    if (!form)
        LG("xXx", "msgInit %s UI error\n", name);
    return form;
}

bool IsNamed(const CGuiData* control, const char* name) { return control && control->GetName() == name; }

// One handler serves the four arrow buttons and tells them apart by control name, so a button
// renamed in the form data would do nothing here.
void OnHairFaceClick(CGuiData* sender, int, int, uint32_t)
{
    CCreateChaScene* scene = CCreateChaScene::GetCurrScene();
    if (!scene || !sender)
        return;
    const std::string& name = sender->GetName();
    if (name == "btnLeftHair")
        scene->ChangeHair(-1);
    else if (name == "btnRightHair")
        scene->ChangeHair(1);
    else if (name == "btnLeftFace")
        scene->ChangeFace(-1);
    else if (name == "btnRightFace")
        scene->ChangeFace(1);
}

// Shared by a single click and by the repeating event of a button held down. Any sender other than
// "btnLeft3d" turns by +1.
void OnRotate(CGuiData* sender)
{
    if (CCreateChaScene* scene = CCreateChaScene::GetCurrScene())
        scene->Rotate(IsNamed(sender, "btnLeft3d") ? -1 : 1);
}

// Drops the position and key, because evtMouseClick passes them and evtMouseDownContinue passes
// only the sender.
void OnRotateClick(CGuiData* sender, int, int, uint32_t) { OnRotate(sender); }

} // namespace

// The first three steps run whatever the others return, so one start logs the missing pieces of
// all three forms. The class forms are set up only when those three succeeded, because && stops at
// the first false.
bool CCreateChaScene::InitForms()
{
    const bool found = _InitFoundForm();
    const bool city = _InitCityForm();
    const bool quit = _InitQuitForm();
    return found && city && quit && _InitClassForms();
}

bool CCreateChaScene::_InitFoundForm()
{
    m_pFound = CFormMgr::I().FindInTemplete("frmFound", GetSceneDesc().nUITemplete);
    if (!m_pFound) {
        LG("xXx", "msgInit frmFound UI error\n");
        return false;
    }
    static constexpr const char* kHairFace[4] = {"btnLeftHair", "btnRightHair", "btnLeftFace", "btnRightFace"};
    bool ok = true;
    // A missing button does not end the loop: the remaining ones are still looked up, wired and
    // logged, and ok remembers the failure.
    for (int i = 0; i < 4; ++i) {
        m_pHairFaceButtons[i] = dynamic_cast<CTextButton*>(FindControl(m_pFound, kHairFace[i]));
        ok = ok && m_pHairFaceButtons[i];
        if (m_pHairFaceButtons[i]) {
            m_pHairFaceButtons[i]->evtMouseClick = OnHairFaceClick;
            m_pHairFaceButtons[i]->SetFlashCycle(kFlashCycleMs);
        }
    }
    for (const char* name : {"btnLeft3d", "btnRight3d"}) {
        auto* button = dynamic_cast<CTextButton*>(FindControl(m_pFound, name));
        ok = ok && button;
        if (button) {
            button->evtMouseClick = OnRotateClick;
            button->evtMouseDownContinue = OnRotate;
        }
    }
    m_pHairShow = dynamic_cast<CLabel*>(FindControl(m_pFound, "labHairShow"));
    m_pFaceShow = dynamic_cast<CLabel*>(FindControl(m_pFound, "labFaceShow"));
    m_pName = dynamic_cast<CEdit*>(FindControl(m_pFound, "edtName"));
    m_pDescribe = dynamic_cast<CMemo*>(FindControl(m_pFound, "memChaDescribe"));
    // The preview is optional: without it the form still counts as complete and nothing is logged.
    if (auto* preview = dynamic_cast<C3DCompent*>(m_pFound->Find("ui3dCreateCha")))
        preview->SetRenderEvent(_RenderPreview);
    m_pFound->evtEntrustMouseEvent = OnFoundForm;
    return ok && m_pHairShow && m_pFaceShow && m_pName && m_pDescribe;
}

bool CCreateChaScene::_InitCityForm()
{
    m_pCity = CFormMgr::I().FindInTemplete("frmCity", GetSceneDesc().nUITemplete);
    if (!m_pCity) {
        LG("xXx", "msgInit frmCity UI error\n");
        return false;
    }
    m_pCity->evtEntrustMouseEvent = OnCityForm;
    bool ok = true;
    char name[32];
    // Names run from "imgCity00" to "imgCity33". Row 0 is the plain state and starts visible; rows
    // 1..3 are the highlights of cities 1..3 and start hidden.
    for (int r = 0; r <= kCityCount; ++r) {
        for (int c = 0; c < kCityColumns; ++c) {
            std::snprintf(name, sizeof(name), "imgCity%d%d", r, c);
            m_pCityRow[r][c] = FindPicture(m_pCity, name);
            ok = ok && m_pCityRow[r][c];
            if (m_pCityRow[r][c])
                m_pCityRow[r][c]->SetIsShow(r == 0);
        }
    }
    // Has to agree with the rows just set up: HighlightCity hides only the row recorded here.
    m_nHighlightCity = 0;
    for (int k = 0; k < kCityCount; ++k) {
        // These pictures are the areas CityAt tests. Index k holds city k + 1, so "imgCity1" sits
        // at index 0.
        std::snprintf(name, sizeof(name), "imgCity%d", k + 1);
        m_pCityPic[k] = FindPicture(m_pCity, name);
        ok = ok && m_pCityPic[k];
        if (m_pCityPic[k])
            m_pCityPic[k]->SetIsShow(true);
    }
    return ok;
}

bool CCreateChaScene::_InitQuitForm()
{
    m_pQuit = CFormMgr::I().FindInTemplete("frmQuit", GetSceneDesc().nUITemplete);
    if (!m_pQuit) {
        LG("xXx", "msgInit frmQuit UI error\n");
        return false;
    }
    m_pQuit->evtEntrustMouseEvent = OnQuitForm;
    m_pBack = FindControl(m_pQuit, "imgBack");
    // Must come after m_pBack is set, since _ShowBack does nothing while it is null.
    _ShowBack(false);
    const CGuiRender& screen = CGuiRender::I();
    // Centred horizontally, with a gap below. On a 1024x768 screen a form of 200x60 lands at x =
    // (1024 - 200) / 2 = 412 and y = 768 - 60 - 40 = 668.
    m_pQuit->SetPos((screen.GetScreenWidth() - m_pQuit->GetWidth()) / 2,
                    screen.GetScreenHeight() - m_pQuit->GetHeight() - kQuitBottomGap);
    m_pQuit->Refresh();
    m_pQuit->Show();
    return m_pBack != nullptr;
}

bool CCreateChaScene::_InitClassForms()
{
    bool ok = true;
    m_pRoleInfo = FindForm("frmRoleInfo");
    if (m_pRoleInfo)
        m_pRoleInfo->evtEntrustMouseEvent = OnRoleInfoForm;
    for (int body = 0; body < kBodyCount; ++body) {
        m_pClassForms[body] = FindForm(kClassFormNames[body]);
        if (m_pClassForms[body])
            m_pClassForms[body]->evtEntrustMouseEvent = OnClassForm;
        ok = ok && m_pClassForms[body];
    }
    m_pRoleAllInfo = FindForm("frmRoleAllInfo");
    // Everything below reads from m_pRoleAllInfo, so the method stops here without it. A missing
    // class form only clears ok and lets the lookups go on.
    if (!m_pRoleInfo || !m_pRoleAllInfo)
        return false;
    m_pRoleAllInfo->evtEntrustMouseEvent = OnRoleAllInfoForm;
    m_pDescribeUp = dynamic_cast<CMemo*>(m_pRoleAllInfo->Find("memChaDescribeUp"));
    m_pDescribeDown = dynamic_cast<CMemo*>(m_pRoleAllInfo->Find("memChaDescribeDown"));
    if (!m_pDescribeUp)
        LG("xXx", "msgInit memChaDescribeUp UI error\n");
    if (!m_pDescribeDown)
        LG("xXx", "msgInit memChaDescribeDown UI error\n");
    char name[32];
    for (int page = 0; page < kClassPages; ++page) {
        // Page numbers in control names start at 1, array indexes at 0: "imgChaView24" goes to
        // m_pChaView[23].
        std::snprintf(name, sizeof(name), "imgChaView%d", page + 1);
        m_pChaView[page] = m_pRoleAllInfo->Find(name);
        if (!m_pChaView[page]) {
            LG("xXx", "msgInit %s UI error\n", name);
            ok = false;
        }
    }
    return ok && m_pDescribeUp && m_pDescribeDown;
}

void CCreateChaScene::_ShowBack(bool show)
{
    if (m_pBack)
        m_pBack->SetIsShow(show);
}

// The range check lets callers pass m_nBody as it is; a value outside 0..3 gives null and not a
// read past the array.
CForm* CCreateChaScene::_ClassForm(int body) const
{
    return body >= 0 && body < kBodyCount ? m_pClassForms[body] : nullptr;
}

// Shows one of the 24 pages on the single page form by making its picture the only visible one and
// filling the two memos from kPageTexts. Page 2 uses index 1: picture "imgChaView2", texts 803 and
// 804. A page outside 1..24 is ignored and leaves the form as it was.
void CCreateChaScene::ShowClassPage(int page)
{
    if (page < 1 || page > kClassPages || !m_pRoleAllInfo)
        return;
    for (int i = 0; i < kClassPages; ++i) {
        if (m_pChaView[i])
            m_pChaView[i]->SetIsShow(i == page - 1);
    }
    const int upper = kPageTexts[page - 1][0];
    const int lower = kPageTexts[page - 1][1];
    for (auto [memo, text] : {std::pair{m_pDescribeUp, upper}, std::pair{m_pDescribeDown, lower}}) {
        if (!memo)
            continue;
        // Id 0 means no text, and the memo is then emptied so that the previous page's text does
        // not stay. Page 1 has text 35 above and nothing below.
        memo->SetCaption(text ? Text(text) : "");
        memo->ProcessCaption();
    }
    m_pRoleAllInfo->ShowModal();
}

// Runs the tests in a fixed order and shows a message box for what it refuses: the reserved word,
// the empty name, IsValidName, the characters, then the filter list. A null name is treated as
// empty.
bool CCreateChaScene::CheckName(const char* name)
{
    name = name ? name : "";
    if (strcasecmp(name, Text(kTextNameWord)) == 0) {
        CGameApp::MsgBox("%s", Text(kTextNameWord));
        return false;
    }
    if (!*name) {
        CGameApp::MsgBox("%s", Text(kTextNameEmpty));
        return false;
    }
    if (!IsValidName(name, static_cast<uint16_t>(std::strlen(name)))) {
        CGameApp::MsgBox("%s", Text(kTextNameInvalid));
        return false;
    }
    bool bad = false;
    // Walks the name as double-byte text: a byte with the high bit set starts a two-byte
    // character, anything else stands alone. The bytes are read as unsigned so that the comparison
    // with the lead byte works and isalnum never gets a negative value.
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(name); *at;) {
        if (*at & 0x80) {
            // A lead byte that ends the name has no second byte to skip.
            if (*at == kFullWidthLead || at[1] == '\0') {
                bad = true;
                break;
            }
            // Only the lead byte is judged; the second is skipped unread, as it may look like an
            // ASCII character that isalnum would refuse.
            at += 2;
        } else {
            if (!std::isalnum(*at)) {
                bad = true;
                break;
            }
            ++at;
        }
    }
    // A bad character does not return yet: the filter test still runs, so one name can bring up
    // both messages. The last line then reports the failure.
    if (bad)
        CGameApp::MsgBox("%s", Text(kTextNameBadChar));
    if (!CheckFilterText(kNameFilterList, name)) {
        CGameApp::MsgBox("%s", Text(kTextNameFiltered));
        return false;
    }
    return !bad;
}

// The edges count as inside. Where two pictures overlap, the lower city number wins, because the
// first match is returned.
int CCreateChaScene::CityAt(int x, int y)
{
    if (!m_pCity || !m_pCity->GetIsShow())
        return 0;
    for (int k = 0; k < kCityCount; ++k) {
        const CGuiData* picture = m_pCityPic[k];
        if (picture && x >= picture->GetX() && x <= picture->GetX2() && y >= picture->GetY() &&
            y <= picture->GetY2())
            return k + 1;
    }
    return 0;
}

// Swaps the visible highlight row. Going from city 1 to 3 hides "imgCity10" to "imgCity13" and
// shows "imgCity30" to "imgCity33". Row 0 is never hidden, so city 0 simply leaves the plain
// state. An unchanged city returns early, which makes repeated calls cheap.
void CCreateChaScene::HighlightCity(int city)
{
    if (!m_pCity || !m_pCity->GetIsShow() || city == m_nHighlightCity || city < 0 || city > kCityCount)
        return;
    for (int c = 0; c < kCityColumns; ++c) {
        if (m_nHighlightCity > 0 && m_pCityRow[m_nHighlightCity][c])
            m_pCityRow[m_nHighlightCity][c]->SetIsShow(false);
        if (m_pCityRow[city][c])
            m_pCityRow[city][c]->SetIsShow(true);
    }
    m_nHighlightCity = city;
}

void CCreateChaScene::_OnFoundYes()
{
    m_strName = m_pName ? m_pName->GetCaption() : "";
    if (!CheckName(m_strName.c_str()))
        return;
    // On a resend the city map is skipped: the request goes out at once and the choice form is not
    // dismissed here.
    if (m_bResend) {
        SendNewCha();
        if (g_pGameApp)
            g_pGameApp->ShowConnecting(true);
        return;
    }
    m_pFound->Dismiss();
    // Notes where the mouse stands as the map opens, together with the m_bMouseStill mark set
    // below.
    if (g_pGameApp) {
        m_nMouseX = g_pGameApp->GetMouseX();
        m_nMouseY = g_pGameApp->GetMouseY();
    }
    m_bMouseStill = 1;
    m_nHighlightCity = 0;
    if (m_pCity)
        m_pCity->ShowModal();
}

// Takes the city from the mouse position, not from the control that was clicked; a click beside
// the pictures gives 0 and is ignored.
void CCreateChaScene::_OnCityClick()
{
    if (!g_pGameApp)
        return;
    const int city = CityAt(g_pGameApp->GetMouseX(), g_pGameApp->GetMouseY());
    if (city < 1)
        return;
    // Stays set while the question is open; OnCityAnswer clears it whatever the answer.
    m_bCityQuestion = 1;
    // From the picture number 1..3 to the home city 0..2. The third picture stores 2 and asks with
    // text 41 + 3 = 44.
    m_nCity = city - 1;
    CBoxMgr::ShowSelectBox(OnCityAnswer, Text(kCityQuestionText + city), true);
}

// "btnYes" goes on to the name check and the map; "btnNo" leaves the choice, hides the back
// picture and brings the quit form up again.
void CCreateChaScene::OnFoundForm(CCompent* sender, int, int, int, uint32_t)
{
    CCreateChaScene* scene = GetCurrScene();
    if (!scene || !sender)
        return;
    if (IsNamed(sender, "btnYes")) {
        scene->_OnFoundYes();
    } else if (IsNamed(sender, "btnNo")) {
        scene->m_pFound->Dismiss();
        scene->_ShowBack(false);
        if (scene->m_pQuit)
            scene->m_pQuit->Show();
    }
}

void CCreateChaScene::OnCityForm(CCompent* sender, int, int, int, uint32_t)
{
    CCreateChaScene* scene = GetCurrScene();
    if (!scene)
        return;
    if (IsNamed(sender, "btnNo")) {
        scene->m_pCity->Dismiss();
        if (scene->m_pFound)
            scene->m_pFound->ShowModal();
    } else {
        // Every sender other than "btnNo" counts as a click on the map, and _OnCityClick decides
        // by position whether a city was hit.
        scene->_OnCityClick();
    }
}

// Only a yes sends the request. After any other answer the map is not dismissed here, so another
// city can be picked.
void CCreateChaScene::OnCityAnswer(CCompent*, int msgType, int, int, uint32_t)
{
    CCreateChaScene* scene = GetCurrScene();
    if (!scene)
        return;
    scene->m_bCityQuestion = 0;
    if (msgType == kAnswerYes)
        scene->SendNewCha();
}

void CCreateChaScene::OnQuitForm(CCompent* sender, int, int, int, uint32_t)
{
    CCreateChaScene* scene = GetCurrScene();
    if (scene && IsNamed(sender, "btnNo"))
        scene->BackToSelect();
}

void CCreateChaScene::OnRoleInfoForm(CCompent* sender, int, int, int, uint32_t)
{
    CCreateChaScene* scene = GetCurrScene();
    if (!scene || !IsNamed(sender, "btnNextStep"))
        return;
    scene->_ShowBack(false);
    scene->m_pRoleInfo->Dismiss();
}

void CCreateChaScene::OnClassForm(CCompent* sender, int, int, int, uint32_t)
{
    CCreateChaScene* scene = GetCurrScene();
    CForm* form = sender ? sender->GetForm() : nullptr;
    if (!scene || !form)
        return;
    // Closed before the button is known, because each way on replaces this form: the choice form,
    // the free view of the set, or a class page.
    form->Dismiss();
    const std::string& name = sender->GetName();
    if (name == "btnNextStep") {
        scene->EnterChoice();
        return;
    }
    if (name == "btnClose") {
        scene->_ShowBack(false);
        return;
    }
    int page = 0;
    // Reads the page number from the button's name, so "btnViewPlayer_9" gives 9; a name without a
    // number ends here.
    if (std::sscanf(name.c_str(), "btnViewPlayer_%d", &page) != 1)
        return;
    for (int body = 0; body < kBodyCount; ++body) {
        // A page is accepted only from the form whose range holds it. Page 9 opens from
        // "frmCaxiusInfo" (8..10) and from no other class form.
        if (form == scene->m_pClassForms[body] && page >= kClassPageRange[body][0] && page <= kClassPageRange[body][1])
            scene->ShowClassPage(page);
    }
}

// The way back from ShowClassPage: closes the page and reopens the class form of the current body,
// if there is one.
void CCreateChaScene::OnRoleAllInfoForm(CCompent* sender, int, int, int, uint32_t)
{
    CCreateChaScene* scene = GetCurrScene();
    if (!scene || !IsNamed(sender, "btnPrevStep"))
        return;
    scene->m_pRoleAllInfo->Dismiss();
    if (CForm* form = scene->_ClassForm(scene->m_nBody))
        form->ShowModal();
}
