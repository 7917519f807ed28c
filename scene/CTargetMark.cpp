/*
 * Keeps a single mark in the scene, either on a character or on a ground point, by showing one
 * marker model and hiding the other. Init must run first to make the models; after that the two
 * setters switch the mode, and FrameMove moves the marker only in character mode. The marked
 * character is held by plain pointer, so HideIfCha has to be called before that character goes
 * away. Positions arrive in centimetres and are divided by 100 for the circle and the ground
 * height.
 */
#include "scene/CTargetMark.h"

#include "app/CGameApp.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "tables/CShadeSet.h"
#include "world/CCharacter.h"
#include "world/CSceneItem.h"
#include "world/CShadeEff.h"

namespace {

constexpr int kTextNoChaMarker = 377;
constexpr int kTextNoCircle = 378;
constexpr int kTextNoPosMarker = 379;
constexpr int kCircleShade = 2;
constexpr const char* kChaMarkerFile = "targeta.lgo";
constexpr const char* kPosMarkerFile = "target.lgo";

// Position and offset are set before the marker is unhidden, and its FrameMove runs at once so
// that it is updated within this call.
void ShowMarkerAt(CSceneItem* marker, int heightOff, int x, int y)
{
    marker->SetHeightOff(heightOff);
    marker->SetPos(x, y);
    marker->SetHide(false);
    marker->FrameMove(CGameApp::GetCurTick());
}

} // namespace

// Clears the pointers before making anything, so after a failure the models not reached are null
// and the other methods pass over them.
bool CTargetMark::Init(CGameScene* scene)
{
    m_pScene = scene;
    m_nMode = kModeNone;
    m_pCha = nullptr;
    m_pChaMarker = m_pPosMarker = nullptr;
    m_pCircle = nullptr;
    if (!scene)
        return false;
    m_pChaMarker = _MakeMarker(kChaMarkerFile);
    if (!m_pChaMarker) {
        LG("init", "%s", FormatMessageText(Text(kTextNoChaMarker), kTextNoChaMarker).c_str());
        return false;
    }
    m_pCircle = scene->GetFreeShadeEff();
    if (!m_pCircle || !m_pCircle->CreateFromInfo(GetShadeInfo(kCircleShade))) {
        // An effect that could not be set up is dropped, so later null tests treat it as absent.
        m_pCircle = nullptr;
        LG("init", "%s", Text(kTextNoCircle));
        return false;
    }
    const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
    m_pCircle->PlayAt(0, &origin);
    m_pCircle->SetValid(true);
    m_pCircle->SetHide(true);
    m_pPosMarker = _MakeMarker(kPosMarkerFile);
    if (!m_pPosMarker) {
        LG("init", "%s", Text(kTextNoPosMarker));
        return false;
    }
    return true;
}

CSceneItem* CTargetMark::_MakeMarker(const char* file)
{
    CSceneItem* marker = m_pScene->AddSceneItemByFile(file);
    if (!marker)
        return nullptr;
    marker->SetHeadItem(true);
    // Nothing is marked yet: a marker shown now would stand at the map origin.
    marker->SetHide(true);
    marker->PlayObjImpPose(0, 0, 2, 0.0f, 2.0f);
    return marker;
}

void CTargetMark::SetTargetCha(CCharacter* cha)
{
    if (!cha) {
        Hide();
        return;
    }
    // Only the ground marker is hidden; the character marker is reused when the target changes
    // from one character to another.
    _HideMarker(m_pPosMarker);
    m_pCha = cha;
    m_nMode = kModeCha;
    if (!m_pChaMarker)
        return;
    if (m_pCircle)
        m_pCircle->SetHide(false);
    // Reads m_pCha, which therefore has to be set above.
    _PlaceCircle();
    const CChaRecord* record = cha->GetDefaultChaInfo();
    // The record's height becomes centimetres: 1.5 gives an offset of 150, and no record gives 0.
    const int heightOff = record ? static_cast<int>(record->fHeight * 100.0f) : 0;
    ShowMarkerAt(m_pChaMarker, heightOff, cha->GetCurX(), cha->GetCurY());
}

void CTargetMark::SetTargetPos(int x, int y, int height)
{
    m_nMode = kModePos;
    m_nPosX = x;
    m_nPosY = y;
    m_nPosHeight = height;
    _HideMarker(m_pChaMarker);
    if (m_pPosMarker)
        ShowMarkerAt(m_pPosMarker, height, x, y);
}

void CTargetMark::Hide()
{
    m_nMode = kModeNone;
    m_pCha = nullptr;
    _HideMarker(m_pPosMarker);
    _HideMarker(m_pChaMarker);
}

void CTargetMark::HideIfCha(const CCharacter* cha)
{
    if (cha && m_nMode == kModeCha && m_pCha == cha)
        Hide();
}

void CTargetMark::FrameMove(uint32_t)
{
    if (m_nMode != kModeCha || !m_pChaMarker || !m_pCha)
        return;
    m_pChaMarker->SetPos(m_pCha->GetCurX(), m_pCha->GetCurY());
    _PlaceCircle();
}

// The circle has no mode of its own: it goes out together with the character marker. A marker
// already hidden ends the call early.
void CTargetMark::_HideMarker(CSceneItem* marker)
{
    if (!marker || marker->IsHide())
        return;
    if (marker == m_pChaMarker && m_pCircle)
        m_pCircle->SetHide(true);
    marker->SetHide(true);
    marker->FrameMove(CGameApp::GetCurTick());
}

void CTargetMark::_PlaceCircle()
{
    if (!m_pCircle || !m_pCha || !m_pScene)
        return;
    // A character at 12350 centimetres stands at 123.5 here, and the ground height is taken at
    // that same point to lay the circle on the terrain.
    const float x = static_cast<float>(m_pCha->GetCurX()) / 100.0f;
    const float y = static_cast<float>(m_pCha->GetCurY()) / 100.0f;
    const D3DXVECTOR3 point(x, y, m_pScene->GetGridHeight(x, y));
    m_pCircle->MoveTo(&point);
}
