#pragma once
// An item model in the world: lying on the ground, carried in a character's
// hand or on its back, or a head mark, stall model or target mark. Items on
// the ground can show their name under them, and that name label can be
// hit with the mouse. Items fly from a dying monster to where they land,
// fade in, and show a forge glow: an extra animated texture layer from the
// item appearance table and a set of effects chosen by the forge level.
#include "engine/VLSceneItem.h"
#include "world/CSceneNode.h"
#include "world/GroundCheck.h"

#include <memory>
#include <string>

class CTimedMotion;
struct CItemRecord;
struct CItemRefineEffectInfo;

class CSceneItem : public Vexlor::VLSceneItem, public CSceneNode {
public:
    static constexpr int kOnGround = -1;

    CSceneItem();
    ~CSceneItem() override;

    // The item of the record, with the record's model of that column (the
    // carrier's character type for items in hand, 0 otherwise); taken into
    // use. False with a log line when the record or the model is missing.
    bool Create(int itemId, int modelColumn) override;
    // A model file without a record (head marks, stall models).
    bool CreateByFile(const char* file);

    void FrameMove(uint32_t tick) override;
    void Render() override;
    void SetEvent(CEventEntity* event) override { m_pEvent = event; }
    CEventEntity* GetEvent() const { return m_pEvent; }
    bool GetRunTimeMatrix(D3DXMATRIX* out, int dummy) override;

    // kOnGround, or the mark of the character the item hangs on.
    void SetAttachChaID(int id) { m_nAttachChaID = id; }
    int GetAttachChaID() const { return m_nAttachChaID; }
    // Head marks, stall models and target marks are never picked up.
    void SetHeadItem(bool head) { m_bHeadItem = head; }
    bool IsHeadItem() const { return m_bHeadItem; }
    // Null for items loaded from a file.
    CItemRecord* GetItemInfo() const { return m_pItemInfo; }
    // Also hides or shows the effects that belong to the item.
    void SetHide(bool hide);
    // The opacity rises from 0 to 1 over the next frames.
    void FadeIn();
    bool IsFadingIn() const { return m_bFadeIn; }
    // Flies along an arc (metres; radians a second; metres) and lands at the
    // end point.
    void FlyTo(const D3DXVECTOR3& from, const D3DXVECTOR3& to, float angularSpeed, float radius);
    bool IsFlying() const { return m_pFlight != nullptr; }

    // Shown, the name is measured with the GUI font.
    void ShowName(bool show);
    bool IsShowName() const { return m_bShowName; }
    // Whether the screen point lies on the shown name label, centred under
    // the item's screen position; edges count.
    bool IsNameHit(int x, int y) const;
    // The shown name in white on a dark box at the label's place.
    void RenderName();

    // Not a head item, pickable by its record and lying on the ground.
    bool IsPickable() const;
    bool GetObjHeight(float* height);

    // The glow and effects of the forge value for item kinds 1..4 (the
    // carrier's character type); the same value again does nothing.
    void SetForgeEffect(int forgeValue, int itemKind);
    int GetForgeValue() const { return m_nForgeValue; }
    // The layer of the appearance table's info on texture stage 1; 0, or -1
    // when the info, the layer or the stage is missing.
    int ApplyGlow(int infoIndex, int layerIndex);
    // Stage 1 off; -1 without a primitive.
    int ClearGlow();
    // The refine look the developer console put on the item: refine id x 10
    // + level, 0 for a new item.
    void SetRefineValue(int value) { m_nRefineValue = value; }
    int GetRefineValue() const { return m_nRefineValue; }

protected:
    void _UpdateYaw() override;
    void _UpdatePitch() override;
    void _UpdateRoll() override;
    void _UpdatePos() override;
    void _UpdateXY() override;
    void _SetValid(bool valid) override;

private:
    void _ResetState();
    // The name label's left top on the screen; false while the name is not
    // shown or the item is not on the screen.
    bool _NameBox(int& left, int& top) const;
    void _StepFlight();
    void _FollowCarrierOrGround(uint32_t tick);
    void _StepFadeIn();
    void _EndLinkedEffects();
    void _StartForgeEffects(const CItemRefineEffectInfo& record, int itemKind, int effectBase, float scale,
                            float alpha);

    float m_fGroundHeight = 0.0f;
    int m_nAttachChaID = kOnGround;
    bool m_bHeadItem = false;
    bool m_bShowName = false;
    CItemRecord* m_pItemInfo = nullptr;
    CEventEntity* m_pEvent = nullptr;
    bool m_bFadeIn = false;
    int m_nNameWidth = 0;
    int m_nNameHeight = 0;
    std::unique_ptr<CTimedMotion> m_pFlight;
    GroundCheck m_GroundCheck{this};
    int m_nForgeValue = 0;
    int m_nRefineValue = 0;
    // The record's name, drawn on the ground; none for a model file.
    std::string m_strName;
};
