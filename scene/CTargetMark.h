#pragma once
// The mark that shows the player where the main character is heading: a
// marker model over a targeted character with a circle on the ground under
// it (mode 1), or a marker model on a clicked ground point (mode 2). Each
// scene holds one; the world scene makes its models in _Init. Without a
// model every operation leaves that model alone.
//
// Main thread only.
#include <cstdint>

class CCharacter;
class CGameScene;
class CSceneItem;
class CShadeEff;

class CTargetMark {
public:
    static constexpr int kModeNone = 0;
    static constexpr int kModeCha = 1;
    static constexpr int kModePos = 2;

    // Makes the character marker, the circle and the ground marker; stops
    // with a log line at the first that cannot be made.
    bool Init(CGameScene* scene);
    // Null hides the mark.
    void SetTargetCha(CCharacter* cha);
    // Centimetres; the height is the marker's offset above the ground.
    void SetTargetPos(int x, int y, int height);
    void Hide();
    // A character leaving the scene or dying takes the mark with it.
    void HideIfCha(const CCharacter* cha);
    // The character marker and its circle follow the marked character.
    void FrameMove(uint32_t tick);
    bool IsPosMark() const { return m_nMode == kModePos; }

    int GetMode() const { return m_nMode; }
    const CCharacter* GetCha() const { return m_pCha; }
    CSceneItem* GetChaMarker() const { return m_pChaMarker; }
    CShadeEff* GetCircle() const { return m_pCircle; }
    CSceneItem* GetPosMarker() const { return m_pPosMarker; }

private:
    CSceneItem* _MakeMarker(const char* file);
    void _HideMarker(CSceneItem* marker);
    void _PlaceCircle();

    int m_nMode = kModeNone;
    CGameScene* m_pScene = nullptr;
    CSceneItem* m_pChaMarker = nullptr;
    CShadeEff* m_pCircle = nullptr;
    CSceneItem* m_pPosMarker = nullptr;
    CCharacter* m_pCha = nullptr;
    int m_nPosX = 0;
    int m_nPosY = 0;
    int m_nPosHeight = 0;
};
