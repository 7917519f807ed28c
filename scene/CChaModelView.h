#pragma once
// A character model shown inside a form's 3D control: the player's own
// portrait and the team-mates' portraits. The control's draw callback calls
// Render; the form's owner hands it looks with UpdateLook, and it reloads
// the model only when the look's type or its tracked item changes. The
// camera for each character type comes from the client attribute table
// that the scene scripts fill. Main thread only.
#include "engine/VLD3DTypes.h"
#include "net/stCompactLook.h"

#include <memory>

struct CChaRecord;
class CCharacterModel;

class CChaModelView {
public:
    static constexpr float kEyeHeight = 0.4f;

    CChaModelView();
    ~CChaModelView();
    CChaModelView(const CChaModelView&) = delete;
    CChaModelView& operator=(const CChaModelView&) = delete;

    // The control's screen rectangle, and a new empty model.
    void Init(int left, int top, int right, int bottom);
    // Loads the look's type when it changed, puts the tracked item (part
    // entry 0's, or the hair when that is 0) into part 0 when it changed,
    // and keeps the look.
    void UpdateLook(const stCompactLook& look);
    // The character type's model, its poses with pose 1 playing, and the
    // camera of its client attributes. Nothing changes without a model, a
    // record, or when a load fails.
    void LoadCha(int typeId);
    // The model inside the control, over a cleared depth buffer.
    void Render();

    bool IsLoaded() const { return m_bLoaded != 0; }
    const D3DVIEWPORT8& GetViewport() const { return m_Viewport; }
    const D3DXVECTOR3& GetModelPos() const { return m_vPos; }
    const D3DXMATRIX& GetViewMatrix() const { return m_matView; }
    const D3DXMATRIX& GetProjMatrix() const { return m_matProj; }
    CCharacterModel* GetModel() const { return m_pModel.get(); }
    const stCompactLook& GetLook() const { return m_Look; }

private:
    [[nodiscard]] bool _LoadModel(const CChaRecord& record);
    void _PlaceCamera(int typeId);

    uint8_t m_bLoaded = 0;
    D3DVIEWPORT8 m_Viewport;
    D3DXVECTOR3 m_vPos{0.0f, 0.0f, 0.0f};
    D3DXMATRIX m_matView;
    D3DXMATRIX m_matProj;
    std::unique_ptr<CCharacterModel> m_pModel;
    stCompactLook m_Look{};
};
