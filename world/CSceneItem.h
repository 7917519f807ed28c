#pragma once
// An item model in the world: lying on the ground, or hanging on a
// character's model. Items on the ground can show their name under them,
// and that name label can be hit with the mouse.
#include "engine/VLSceneItem.h"
#include "world/CSceneNode.h"

#include <string>

class CSceneItem : public Vexlor::VLSceneItem, public CSceneNode {
public:
    static constexpr int kOnGround = -1;

    CSceneItem() = default;

    // kOnGround, or the mark of the character the item hangs on.
    void SetAttachChaID(int id) { m_nAttachChaID = id; }
    int GetAttachChaID() const { return m_nAttachChaID; }

    void SetName(const std::string& name) { m_strName = name; }
    // Shown, the name is measured with the GUI font.
    void ShowName(bool show);
    bool IsShowName() const { return m_bShowName; }
    // Whether the screen point lies on the shown name label, centred under
    // the item's screen position; edges count.
    bool IsNameHit(int x, int y) const;

    // Filled by the kind's own loading.
    bool Create(int typeId, int parameter) override;

    // ---- scene frame and drawing ----
    void FrameMove(uint32_t) override { VLSceneItem::FrameMove(); }
    void Render() override { VLSceneItem::Render(); }
    // FIXME: the name label's drawing comes with the items' issue; until
    // then the calls are counted.
    void RenderName() { ++m_nNameRenders; }
    int GetNameRenders() const { return m_nNameRenders; }

protected:
    void _UpdateYaw() override;
    void _UpdatePitch() override;
    void _UpdateRoll() override;
    void _UpdatePos() override;
    void _UpdateXY() override;

private:
    int m_nAttachChaID = kOnGround;
    std::string m_strName;
    bool m_bShowName = false;
    int m_nNameWidth = 0;
    int m_nNameHeight = 0;
    int m_nNameRenders = 0;
};
