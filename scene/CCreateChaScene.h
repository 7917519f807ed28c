#pragma once
// The character creation scene (scene kind 3): the player clicks one of
// four bodies on an animated 3D set, reads its class pages, chooses hair,
// face and name on the choice form with a turning preview, answers the
// city question and sends the creation request. The selection scene that
// opened it stays alive as its return scene; a successful creation (or
// "btnNo" of "frmQuit") goes back there and deletes this scene. Main
// thread only.
//
// The return scene belongs to this scene while it is not current: when this
// scene goes another way (the program ends, the link is lost), it goes too,
// so that no scene outlives the script's handle table.
#include "scene/CCreateChaBackdrop.h"
#include "scene/CGameScene.h"

#include <cstdint>
#include <string>

namespace GUI {
class C3DCompent;
class CCompent;
class CEdit;
class CForm;
class CGuiData;
class CImage;
class CLabel;
class CMemo;
class CTextButton;
} // namespace GUI

class CSelectChaScene;

class CCreateChaScene : public CGameScene {
public:
    static constexpr int kBodyCount = 4;
    static constexpr int kCityCount = 3;
    static constexpr int kCityColumns = 4;
    static constexpr int kClassPages = 24;

    explicit CCreateChaScene(const SceneDesc& desc);
    ~CCreateChaScene() override;

    void FrameMove(uint32_t tick) override;
    void Render() override;
    bool MouseDown(int button) override;
    bool MouseMove(int dx, int dy) override;
    bool _Init() override;
    bool _Clear() override;
    void LoadingCall() override;

    // The current scene when it is the creation scene, else null.
    static CCreateChaScene* GetCurrScene();

    bool InitForms();
    void SetReturnScene(CGameScene* scene) { m_pReturnScene = scene; }
    CGameScene* GetReturnScene() const { return m_pReturnScene; }
    void BackToSelect();

    // The server's answer to the creation request.
    void OnNewChaOk();
    void OnNewChaError(int code, const char* handlerName);

    // The home city 0..2 drawn by a value of the generator (0..32767).
    static int CityForRandom(int r);
    void EnterChoice();
    void ResetChoice();
    void RefreshChoice();
    void ChangeHair(int step);
    void ChangeFace(int step);
    void Rotate(int step);
    void SendNewCha();
    void ShowClassPage(int page);
    // The name rule: texts 49-53 refuse a name.
    static bool CheckName(const char* name);
    // The city picture 1..3 under the GUI point, 0 for none or a hidden map.
    int CityAt(int x, int y);
    void HighlightCity(int city);

    int GetBody() const { return m_nBody; }
    int GetHair() const { return m_nHair; }
    int GetFace() const { return m_nFace; }
    int GetRotation() const { return m_nRotation; }
    int GetCity() const { return m_nCity; }
    int GetHighlightCity() const { return m_nHighlightCity; }
    bool IsResend() const { return m_bResend != 0; }
    CCharacter* GetBodyCha(int body) const;
    CCreateChaBackdrop& GetBackdrop() { return m_Backdrop; }

    static void OnFoundForm(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);
    static void OnCityForm(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);
    static void OnQuitForm(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);
    static void OnRoleInfoForm(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);
    static void OnClassForm(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);
    static void OnRoleAllInfoForm(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);
    static void OnCityAnswer(GUI::CCompent* sender, int msgType, int x, int y, uint32_t key);

private:
    bool _InitFoundForm();
    bool _InitCityForm();
    bool _InitQuitForm();
    bool _InitClassForms();
    void _InitCamera();
    bool _HasBody() const { return m_nBody >= 0 && m_nBody < kBodyCount && GetBodyCha(m_nBody); }
    bool _BuildLook(stNetChangeChaPart& look) const;
    void _OnFoundYes();
    void _OnCityClick();
    void _ShowBack(bool show);
    GUI::CForm* _ClassForm(int body) const;
    static void _RenderPreview(GUI::C3DCompent* sender, int x, int y);

    CCreateChaBackdrop m_Backdrop;
    int32_t m_nBody = 0;
    std::string m_strName;
    int32_t m_nHair = 0;
    int32_t m_nFace = 0;
    int32_t m_nRotation = 0;
    CGameScene* m_pReturnScene = nullptr;
    CCharacter* m_pBodyCha[kBodyCount] = {};
    int32_t m_nMouseX = 0;
    int32_t m_nMouseY = 0;
    uint8_t m_bMouseStill = 0;
    uint8_t m_bBackdropLoaded = 0;
    uint8_t m_bResend = 0;
    uint8_t m_LightOn[2] = {};

    GUI::CForm* m_pRoleInfo = nullptr;
    GUI::CForm* m_pClassForms[kBodyCount] = {};
    GUI::CForm* m_pRoleAllInfo = nullptr;
    GUI::CMemo* m_pDescribeUp = nullptr;
    GUI::CMemo* m_pDescribeDown = nullptr;
    GUI::CGuiData* m_pChaView[kClassPages] = {};

    GUI::CForm* m_pFound = nullptr;
    GUI::CEdit* m_pName = nullptr;
    GUI::CMemo* m_pDescribe = nullptr;
    GUI::CLabel* m_pHairShow = nullptr;
    GUI::CLabel* m_pFaceShow = nullptr;
    GUI::CTextButton* m_pHairFaceButtons[4] = {};
    GUI::CForm* m_pCity = nullptr;
    GUI::CGuiData* m_pCityPic[kCityCount] = {};
    GUI::CGuiData* m_pCityRow[kCityCount + 1][kCityColumns] = {};
    int32_t m_nHighlightCity = 0;
    int32_t m_nCity = 0;
    uint8_t m_bCityQuestion = 0;
    GUI::CForm* m_pQuit = nullptr;
    GUI::CGuiData* m_pBack = nullptr;
};
