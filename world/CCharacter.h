#pragma once
// A character of the world: a scene node with an animated model. The scene
// keeps an array of them and hands them out by pool index; the server names
// them by world id, the social protocols by CommID and CommName.
//
// A character walks on the clock (every character the server moves) or
// frame by frame (the main character), turns the short way at a rate that
// follows the frame rate, and runs the server's motion codes (rising,
// sinking, fading, circling) each frame.
#include "world/CActor.h"
#include "world/CBitFlag.h"
#include "world/CCharacterModel.h"
#include "world/CSceneNode.h"
#include "world/CSkillStateMgr.h"
#include "world/GroundCheck.h"
#include "world/stNetSkillStateList.h"
#include "tables/LookRecord.h"
#include "tables/xShipSet.h"
#include "ui/CHeadSay.h"

#include <cstdint>
#include <memory>
#include <vector>

class CEffectObj;
class CSceneItem;
class CShadeEff;
struct CChaRecord;
struct CSkillRecord;
struct xShipInfo;

// Whole centimetres between two points.
int GetDistance(int x0, int y0, int x1, int y1);

// The point at the distance from (x0, y0) toward (x1, y1), cut to whole
// centimetres; (x0, y0) itself when the two points are one.
void GetDistancePos(int x0, int y0, int x1, int y1, int distance, int& x, int& y);

// Plays the sound of the music-table record at the map point (centimetres)
// when the record is a sound effect; nothing for -1.
void PlaySoundAt(int soundId, int x, int y);

class CCharacter : public CSceneNode, public CCharacterModel {
public:
    static constexpr int kCtrlPlayer = 1;
    static constexpr int kCtrlNPC = 2;
    static constexpr int kCtrlMonster = 5;
    static constexpr int kNameSize = 33;
    // Permission bit that lets the main character's walk advance.
    static constexpr int kPermitMove = 1;

    CCharacter();

    // The model of the character type; the node keeps the type id and the
    // character its record.
    bool LoadChaByType(int typeId) override;
    // Characters load through their model.
    bool Create(int, int) override { return true; }

    // Before a pooled character is reused: walking, codes, heights, hiding
    // and the per-appearance texts are cleared; name and ids stay.
    void Reset();

    void FrameMove(uint32_t tick) override;
    // Draws the model when the map shows the character's point.
    void Render() override;
    bool GetRunTimeMatrix(D3DXMATRIX* out, int dummy) override;
    void SetEvent(CEventEntity* event) override { m_pEvent = event; }
    CEventEntity* GetEvent() const { return m_pEvent; }

    const char* GetName() const { return m_szName; }
    // Keeps at most 32 bytes and never half a double-byte character.
    void SetName(const char* name);
    const char* GetCommName() const { return m_szCommName; }
    void SetCommName(const char* name);
    uint32_t GetCommID() const { return m_dwCommID; }
    void SetCommID(uint32_t id) { m_dwCommID = id; }
    const char* GetStallName() const { return m_szStallName; }
    void SetStallName(const char* name);
    const char* GetLogName() const { return m_szLogName; }

    int GetChaCtrlType() const { return m_nCtrlType; }
    // Also chooses the cursor kind the character shows under the mouse.
    void SetCtrlType(int type);
    int GetCursorKind() const { return m_nCursorKind; }
    bool IsPlayer() const { return m_nCtrlType == kCtrlPlayer; }
    bool IsNPC() const { return m_nCtrlType == kCtrlNPC; }
    bool IsMonster() const { return m_nCtrlType == kCtrlMonster; }
    int GetChaType() const { return m_nChaType; }
    void SetChaType(int type) { m_nChaType = type; }
    bool IsBoat() const { return m_nChaType == 2; }
    bool IsMainCha() const;
    CChaRecord* GetDefaultChaInfo() const { return m_pDefaultChaInfo; }
    // Binds the record; the character's full opacity and its walk and stand
    // sounds follow it.
    void SetDefaultChaInfo(CChaRecord* record);
    // The sound files played on the move and stand poses' key frames; null
    // for none.
    const char* GetWalkSound() const { return m_pszWalkSound; }
    const char* GetStandSound() const { return m_pszStandSound; }
    CBitFlag& GetPermission() { return m_Permission; }
    CActor* GetActor() const { return m_pActor.get(); }
    bool IsActorLive() const { return m_pActor->IsLive(); }
    CSkillStateMgr* GetSkillStateMgr() { return &m_SkillStateMgr; }
    int GetSideID() const { return m_nSideID; }
    // Stores the side; a player of a non-zero side gets a ring on the ground
    // (and on the sea), green for side 1 and red for the others.
    void SetSideID(int side);
    CShadeEff* GetSideShade() const { return m_pSideShade; }

    void SetGuildID(int id);
    int GetGuildID() const { return m_nGuildID; }
    uint32_t GetGuildColor() const { return m_dwGuildColor; }
    // A monster's name colour by its level against the main character's.
    void RefreshNameColor(int mainLevel);
    uint32_t GetNameColor() const { return m_dwNameColor; }

    // Where the server last put the character (centimetres).
    int GetServerPosX() const { return m_nServerX; }
    int GetServerPosY() const { return m_nServerY; }
    void SetServerPos(int x, int y)
    {
        m_nServerX = x;
        m_nServerY = y;
    }

    int GetMoveSpeed() const { return GetChaAttr().Get(SChaAttr::kMoveSpeed); }
    void SetMoveSpeed(int speed) { GetChaAttr().Set(SChaAttr::kMoveSpeed, speed); }
    // Starts a walk to the point (centimetres).
    void MoveTo(int x, int y);
    // MoveTo, turning towards the target when a walk starts.
    void WalkTo(int x, int y);
    // The walk ends at the end of the current frame step.
    void StopMove() { m_bStopAfterStep = true; }
    bool IsArrive() const { return m_bArrive; }
    // Where the walk in progress ends.
    int GetMoveTargetX() const { return m_nTargetX; }
    int GetMoveTargetY() const { return m_nTargetY; }
    // Starts turning the short way; the target in 0..359.
    int TurnTo(int degrees);
    bool IsTurning() const { return m_nTurnFrames > 0; }
    // The yaw that faces the point, or faces away from it.
    int AngleTo(int x, int y, bool reverse = false) const;
    // Also moves the code centre while motion codes run; the main
    // character logs every step on "main_cha_pos".
    void SetPos(int x, int y);
    int GetDistance(const CCharacter* other) const;

    // The codes (up to count bytes, a 0 byte ends them) replace those
    // running.
    void RunEffectCode(const int8_t* codes, int count);
    const CBitFlag& GetMotionCodes() const { return m_MotionCodes; }
    float GetFullOpacity() const { return m_fFullOpacity; }

    // Also hides or shows the effects and shades that belong to it.
    void SetHide(bool hide);
    // The shadow (shade 0) shows on a living, shown character that does
    // not keep a fixed height.
    void RefreshShadow();

    // Plays the pose through the model; logs it and tells the scene when
    // the character enters or leaves its moving poses. True when the pose
    // changed.
    bool PlayPose(int pose, uint32_t playType, int time, int frameRate, bool smooth);
    // The tile under the character allows fighting.
    bool CheckFightArea();
    bool IsFightArea() const { return m_bFightArea; }
    // The stand and run poses of the current stance.
    int GetFightPose(int pose) const;
    // With recheck the fight area is looked at again and the current pose
    // replayed for it.
    void RefreshFightPose(bool recheck);
    // The fight pose read again for where the character stands now.
    void InitFightPose() { RefreshFightPose(true); }
    // The booth model shown or not by the world's booth-model option.
    // FIXME: no booth model is drawn yet, so the refreshes are only counted.
    void RefreshShopModel() { ++m_nShopModelRefreshes; }
    int GetShopModelRefreshes() const { return m_nShopModelRefreshes; }
    int m_nShopModelRefreshes = 0;

    // The skill the player picked for the next click; one for the whole
    // program, whichever character asks.
    static CSkillRecord* GetReadySkill() { return s_pReadySkill; }
    static void SetReadySkill(CSkillRecord* skill) { s_pReadySkill = skill; }
    // Also forgets the command that waits for a target.
    static void ResetReadySkill();
    // Makes the skill of the id the ready one, telling the player why not
    // when it cannot be.
    static bool ChangeReadySkill(int skillId);

    // Starts the dying, unless the character is dead already: whatever it
    // does ends and its dying state runs next. The main character also
    // loses the player's control.
    void StartDie(CCharacter* killer);

    // The map tile's colour under the character tints the model.
    void UpdateTerrainColor();

    // The marker the developer tools show on the character under the mouse.
    void ShowHelperObject(bool show) { m_bShowHelper = show; }
    bool IsShowHelperObject() const { return m_bShowHelper; }

protected:
    void _UpdateYaw() override;
    void _UpdatePitch() override;
    void _UpdateRoll() override;
    void _UpdatePos() override;
    void _UpdateXY() override;
    void _SetValid(bool valid) override;

private:
    static void _KeyFrameProc(uint32_t kind, uint32_t pose, uint32_t key, void* data);
    void _OnPoseKeyFrame(uint32_t key);
    void _Walk(uint32_t tick);
    void _Turn();
    void _RunMotionCodes();
    void _PlaceOnCircle();
    void _ApplyOpacity(float opacity);

    float m_fMoveProgress = 0.0f;
    float m_fMoveStep = 0.0f;
    int m_nTurnStep = 0;
    int m_nTurnFrames = 0;
    int m_nTargetX = 0;
    int m_nTargetY = 0;
    int m_nStartX = 0;
    int m_nStartY = 0;
    bool m_bArrive = true;
    bool m_bStopAfterStep = false;
    float m_fGroundHeight = 0.0f;
    GroundCheck m_GroundCheck{this};
    CChaRecord* m_pDefaultChaInfo = nullptr;
    std::unique_ptr<CActor> m_pActor = std::make_unique<CActor>(this);
    char m_szName[kNameSize] = "Player";
    char m_szCommName[kNameSize] = {};
    char m_szStallName[kNameSize] = {};
    int m_nGuildID = 0;
    uint32_t m_dwGuildColor = 0xFF000000;
    uint32_t m_dwNameColor = 0xFFFFFFFF;
    int m_nSideID = 0;
    CShadeEff* m_pSideShade = nullptr;
    CBitFlag m_Permission;
    CBitFlag m_MotionCodes;
    CBitFlag m_PKFlags;
    int m_nCodeX = 0;
    int m_nCodeY = 0;
    int m_nCodeAngle = 0;
    int m_nCodeRadius = 0;
    char m_szLogName[128] = "LogName";
    float m_fCurveRate = 1.0f;
    const char* m_pszWalkSound = nullptr;
    const char* m_pszStandSound = nullptr;
    float m_fFullOpacity = 1.0f;
    float m_fOpacity = 1.0f;
    bool m_bFightArea = false;
    int m_nChaType = 1;
    int m_nCtrlType = kCtrlPlayer;
    int m_nCursorKind = 1;
    uint32_t m_dwCommID = 0;
    bool m_bCurveWalk = false;
    float m_fCurveStartX = 0.0f;
    float m_fCurveStartY = 0.0f;
    float m_fCurveDirX = 0.0f;
    float m_fCurveDirY = 0.0f;
    uint32_t m_dwCurveStartTick = 0;
    float m_fCurveLength = 0.0f;
    uint32_t m_dwLastPosTick = 0;
    bool m_bShowHelper = false;
    CEventEntity* m_pEvent = nullptr;
    CSkillStateMgr m_SkillStateMgr{this};
    int m_nServerX = 0;
    int m_nServerY = 0;

    static CSkillRecord* s_pReadySkill;

    // The editor's census labels each character with its spawn value.
public:
    static constexpr size_t kMottoNameSize = 44;
    void SetMottoName(const char* name);
    const char* GetMottoName() const { return m_szMottoName; }
    int16_t GetSpawnValue() const { return m_sSpawnValue; }
    void SetSpawnValue(int16_t value) { m_sSpawnValue = value; }

private:
    char m_szMottoName[kMottoNameSize] = {};
    int16_t m_sSpawnValue = 60;

    // ---- attacks ----
public:
    // The main character's default attack skill, named by the server.
    static CSkillRecord* GetDefaultSkill() { return s_pDefaultSkill; }
    static void SetDefaultSkill(CSkillRecord* skill) { s_pDefaultSkill = skill; }

    // Starts the effect on the character, at the model dummy when there is
    // one; yaw 999 leaves its direction alone. Null when the id is below 1
    // or no effect node is free or the effect does not load.
    CEffectObj* SelfEffect(int effectId, int dummy, bool loop, int time, int angle);
    // Starts the effect on the item in hand, at the item's dummy when it has
    // one. False without an effect id, an item dummy, a hand item or a free
    // effect node.
    bool ItemEffect(int effectId, int itemDummy, int angle);
    // Sends the effect from the model dummy, else the hand item's dummy,
    // else the character, toward the target (metres; the target's world id)
    // at speed / 100 metres a second. A skill whose bag kind is 1 or 2 aims
    // at the point 5 m ahead toward the target; kind 2 also spreads a group
    // by the bag's values. Null when no effect starts.
    CEffectObj* FireEffect(int effectId, int dummy, int itemDummy, int speed, const D3DXVECTOR3& target,
                           int targetId, CSkillRecord* skill);
    // The character is hit: every state hit effect plays once.
    void ApplyPendingStates(int angle);
    // Takes the weapons in hand when they are not.
    void EnterFightPose();
    // Ships of a boat id from 11 on carry their dummies on the whole model.
    bool GetShipTypeFlag() const { return m_bShipType; }

    // The server's whole list of the character's skill states: the state set
    // takes it and each permission bit that changed acts on the character
    // (stall model, opacity, motion codes, rotation).
    void ApplySkillStates(const stNetSkillStateEntry* entries, int count);
    // The (effect, dummy) pairs the active states play when the character is
    // hit; filled by the skill-state set.
    struct StateHitEffect {
        int effectId;
        int dummy;
    };
    const std::vector<StateHitEffect>& GetStateHitEffects() const { return m_StateHitEffects; }
    void AddStateHitEffect(int effectId, int dummy) { m_StateHitEffects.push_back({effectId, dummy}); }
    void ClearStateHitEffects() { m_StateHitEffects.clear(); }
    // For records with HP effects, while shown: below 0.2, 0.5 and 0.8 of
    // the maximum HP the record's first, second and third effect loops on
    // the character; above, none.
    void RefreshHPEffect();
    CEffectObj* GetHPEffect() const { return m_pHPEffect; }
    // The stall model shows while permission bit 9 is clear and the
    // show-stall option is on; model 1 is "baitan1.lgo", others "baitan2.lgo".
    void RefreshBoothModel();
    CSceneItem* GetBoothModel() const { return m_pBoothModel; }
    // Item effects 0..3 stand for the item ids given; only index 0 with an
    // item of type 44 and index 1 with one of type 59 start the effect their
    // record names, looping on the character.
    static constexpr int kItemEffects = 4;
    void SetItemEffect(int index, int itemId);
    CEffectObj* GetItemEffect(int index) const;
    int GetItemEffectID(int index) const;
    // Ends everything the character shows around it: its linked effects, the
    // spin, the HP effect, the stall model, the head mark and the item
    // effects.
    void HideLinkedEffects();
    // The show-stall option, one for the whole program; on at start.
    static void SetShowStall(bool on) { s_bShowStall = on; }
    static bool IsShowStall() { return s_bShowStall; }

private:
    std::vector<StateHitEffect> m_StateHitEffects;
    CSceneItem* m_pBoothModel = nullptr;
    static bool s_bShowStall;
    void _OnStallChanged();
    void _OnCodeStateChanged(bool running);
    // A model file hung over the character's head (head marks, the stall).
    CSceneItem* _AddHeadModel(const char* file);
    // A free effect node with the effect loaded, or null with a log line.
    CEffectObj* _NewEffect(int effectId);
    // Where a flight starts (metres).
    D3DXVECTOR3 _FireStart(int dummy, int itemDummy);
    CEffectObj* m_pHPEffect = nullptr;
    int m_nHPEffectID = 0;
    CEffectObj* m_pItemEffects[kItemEffects] = {};
    int m_nItemEffectIDs[kItemEffects] = {};

    static CSkillRecord* s_pDefaultSkill;

public:
    // Permission bits the skill and item commands ask for.
    static constexpr int kPermitUseSkill = 3;
    static constexpr int kPermitUseItem = 5;

    // ---- skill-use rules ----
    // Flag 1 of the PK flags: the server put the character in PK mode
    // (flag 2: in a gymkhana).
    static constexpr int kPKFlagInPK = 1;
    CBitFlag& GetPKFlags() { return m_PKFlags; }
    bool IsInPK() const { return m_PKFlags.IsSet(kPKFlagInPK); }
    // Control types 6 to 9 are the monsters no ordinary skill may aim at.
    bool IsCtrlType6To9() const { return m_nCtrlType >= 6 && m_nCtrlType <= 9; }

    // ---- ships ----
    // The ship the look of a boat names, null until a look loads.
    xShipInfo* GetShipRecord() const { return m_pShipRecord; }

private:
    xShipInfo* m_pShipRecord = nullptr;
    bool m_bShipType = false;

public:
    // ---- looks ----
    static constexpr int kTitleSize = 16;
    static constexpr int kLeftHand = 6;
    static constexpr int kRightHand = 9;
    static constexpr int kLinkDummies = 24;
    // The look the server sent: title, body parts and hair, and the items in
    // hand, which go to the hands in a fight area and on the back elsewhere.
    void UpdateLook(const stNetChangeChaPart& look);
    const stNetChangeChaPart& GetLook() const { return m_Look; }
    // Slots 0..4 load a body part (0: the record's default); slots 6 and 9
    // keep the hand items (below 1 or 9999 empties them) and report false;
    // other slots do nothing. Only player-shaped characters change parts.
    bool ChangePart(int itemId, int slot);
    // The title text and colour of a title item; other items give an empty
    // text and leave the colour.
    static void GetTitleInfo(int itemId, char (&text)[kTitleSize], uint32_t& colour);
    const char* GetTitle() const { return m_szTitle; }
    uint32_t GetTitleColor() const { return m_dwTitleColor; }
    // The hand items in hand, or on their stow places on the back.
    void SetFightPose(bool inHand);
    bool IsWeaponInHand() const { return m_bWeaponInHand; }
    // The back dummy of a hand item's type, or -1 when it is never stowed.
    static int GetStowLink(int itemType, bool firstHand);
    void DetachHandLinks();
    // The item on dummy 9, else on dummy 6.
    CSceneItem* GetHandItem() const;
    CSceneItem* GetSlotItem(int slot) const;
    // Takes every item on the model's link dummies out of use.
    void ReleaseLinkItems();
    // The GM mark, else the mission mark of the flags (2 yellow, 1 green,
    // 4 grey) over the head.
    void RefreshHeadMark(int missionFlags);
    CSceneItem* GetHeadMark() const { return m_pHeadMark; }
    void SetGMLevel(int level) { m_nGMLevel = level; }
    int GetGMLevel() const { return m_nGMLevel; }

private:
    CSceneItem*& _HandSlot(int slot) { return slot == kLeftHand ? m_pHandItems[0] : m_pHandItems[1]; }
    void _LinkHandItem(int slot, bool inHand);
    void _ReleaseHandItem(int slot);

    stNetChangeChaPart m_Look{};
    char m_szTitle[kTitleSize] = {};
    uint32_t m_dwTitleColor = 0xFFFFFFFF;
    CSceneItem* m_pHandItems[2] = {};
    bool m_bWeaponInHand = false;
    CSceneItem* m_pHeadMark = nullptr;
    int m_nGMLevel = 0;

public:
    // ---- ship look ----
    // A ship's look: its seven part ids sit over the start of slot 0.
    struct ShipParts {
        int16_t sPoseID;
        int16_t sBoatID;
        int16_t sHeader;
        int16_t sBody;
        int16_t sEngine;
        int16_t sCannon;
        int16_t sEquipment;
    };
    static ShipParts ReadShipParts(const stNetChangeChaPart& look);
    // Keeps the look and loads the eight part models it names with the
    // pose set's poses; false, without a ship record, when a part record is
    // missing or the model does not load.
    bool LoadShip(const stNetChangeChaPart& look);
    // The part models of the look's ship, or null with a "boat_error" line
    // for the first missing record.
    static xShipInfo* GetShipLook(const stNetChangeChaPart& look, int32_t (&parts)[kShipLookSlots]);

public:
    // ---- scene drawing ----
    // FIXME: the team, the editors' debug mark, the tile colour step and the
    // model's own lighting switch change nothing drawn yet; each only keeps
    // what it is given.
    // The character creation scene draws its model itself.
    void SetSelfDraw(bool on) { m_bSelfDraw = on; }
    bool IsSelfDraw() const { return m_bSelfDraw; }
    void SetTeamLeaderID(uint32_t id) { m_dwTeamLeaderID = id; }
    uint32_t GetTeamLeaderID() const { return m_dwTeamLeaderID; }
    // The editors' mark (centimetres); off while x is 0 or below.
    void SetMarkPos(int x, int y)
    {
        m_nMarkX = x;
        m_nMarkY = y;
    }
    int GetMarkX() const { return m_nMarkX; }
    int GetMarkY() const { return m_nMarkY; }
    // The model asks to be drawn without lighting.
    void SetUnlit(bool on) { m_bUnlit = on; }
    bool IsUnlit() const { return m_bUnlit; }
    // The colour of the tile the character stands on, taken before drawing.
    void SetTileColor(uint32_t argb) { m_dwTileColor = argb; }
    uint32_t GetTileColor() const { return m_dwTileColor; }
    GUI::CHeadSay* GetHeadSay() { return &m_HeadSay; }

    // ---- what the head display shows ----
public:
    static constexpr size_t kGuildTextSize = 64;
    const char* GetShopName() const { return m_szStallName; }
    const char* GetTitleName() const { return m_szTitle; }
    // In a team, and the leader's id is this character's own.
    bool IsTeamLeader() const { return m_dwTeamLeaderID != 0 && m_dwTeamLeaderID == m_dwCommID; }
    // Empty: no guild, or a guild without motto. Longer texts are cut,
    // never inside a two-byte character.
    const char* GetGuildName() const { return m_szGuildName; }
    void SetGuildName(const char* name);
    const char* GetGuildMotto() const { return m_szGuildMotto; }
    void SetGuildMotto(const char* motto);

private:
    char m_szGuildName[kGuildTextSize] = {};
    char m_szGuildMotto[kGuildTextSize] = {};

public:

    // ---- booths, map events and dying ----
    // The character runs a booth: permission bit 9 is clear.
    bool IsShop() const { return m_Permission.IsClear(CSkillStateMgr::kPermitNoStall); }
    // The attributes changed: the head display's life bar follows, and for
    // the player's own character the HUD's bars and level.
    void RefreshUI() override;

    // ---- the minimap ----
    // The map windows show a character that is in use and not hidden.
    bool IsMapVisible() const { return IsValid() && !IsHide(); }
    // The NPC's kind as the server sends it; the minimap shows its icon.
    void SetNpcType(int type) { m_nNpcType = type; }
    int GetNpcType() const { return m_nNpcType; }

private:
    int m_nNpcType = 0;
    bool m_bSelfDraw = false;
    uint32_t m_dwTeamLeaderID = 0;
    int m_nMarkX = 0;
    int m_nMarkY = 0;
    bool m_bUnlit = false;
    uint32_t m_dwTileColor = 0xffffffff;
    GUI::CHeadSay m_HeadSay{this};

    // ---- the team ----
public:
    // The id of the team the server put the character in; 0 for none.
    void SetTeamID(uint32_t id) { m_dwTeamID = id; }
    uint32_t GetTeamID() const { return m_dwTeamID; }

private:
    uint32_t m_dwTeamID = 0;

    // ---- the player's own characters and appended looks ----
public:
    static constexpr int kMainOther = 0;
    static constexpr int kMainHuman = 1;
    static constexpr int kMainBoat = 2;
    static constexpr int kAppendParts = 4;
    // Whose character it is: another one, the player's own human or one of
    // the player's own boats.
    void SetMainType(int type) { m_nMainType = type; }
    int GetMainType() const { return m_nMainType; }
    // FIXME: the appended parts have no models yet, so the item id of each
    // part (0 for none) is only kept.
    void SetAppendPart(int index, int itemId)
    {
        if (index >= 0 && index < kAppendParts)
            m_nAppendParts[index] = itemId;
    }
    int GetAppendPart(int index) const { return index >= 0 && index < kAppendParts ? m_nAppendParts[index] : 0; }
    // Among characters under the mouse the higher order is taken first:
    // monsters before the other fighting kinds, NPCs and players last.
    int GetPickOrder() const
    {
        switch (m_nCtrlType) {
        case kCtrlMonster: return 10;
        case 17: return 9;
        case 10: return 8;
        case 3:
        case 6:
        case 7:
        case 8:
        case 9: return 7;
        case kCtrlNPC: return 2;
        case kCtrlPlayer: return 1;
        default: return 0;
        }
    }
    // The channel the protocol code writes this character's lines to; a
    // longer name is cut.
    void SetLogName(const char* name);
    // The player's social icon.
    void SetIcon(int icon) { m_nIcon = icon; }
    int GetIcon() const { return m_nIcon; }

private:
    int m_nIcon = 0;
    int m_nMainType = kMainOther;
    int m_nAppendParts[kAppendParts] = {};
};

// The radius of the character's record (centimetres); 0 without a
// character or a record.
int GetRecordRadius(const CCharacter* cha);
