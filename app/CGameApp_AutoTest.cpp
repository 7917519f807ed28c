// The automatic model test: every effect, character type, hair part and item
// is shown once, item files and effect references and the refine tables are
// checked, and every finding is reported as it happens.
#include "app/CGameApp.h"

#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/Utils.h"
#include "devtools/ConsoleCommand.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "tables/CHairRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CItemRefineEffectSet.h"
#include "tables/CItemRefineSet.h"
#include "tables/CMagicSet.h"
#include "world/CCharacter.h"
#include "world/CEffectObj.h"
#include "world/CSceneItem.h"

#include <array>
#include <cstring>
#include <string>

namespace {

// Numbers of the message texts that Text() looks up. Each one is formatted with the arguments at
// its _Report or SysInfo call, so the placeholders in a text must agree with that call in number,
// order and type.
enum AutoTestText {
    kTextEffects = 80,
    kTextEffectFailed = 81,
    kTextCharacters = 82,
    kTextChaFailed = 83,
    kTextHairs = 84,
    kTextHairMainFailed = 85,
    kTextHairPartFailed = 86,
    kTextItems = 87,
    kTextItemModel = 88,
    kTextItemWornModel = 89,
    kTextItemIcon = 90,
    kTextItemEffect = 91,
    kTextItemListEffect = 92,
    kTextItemWearerEffect = 93,
    kTextItemDropEffect = 94,
    kTextItemFailed = 95,
    kTextRefines = 96,
    kTextRefineMissing = 97,
    kTextRefineEffects = 98,
    kTextRefineEffectMissing = 99,
    kTextDone = 100,
};

// Character types 1 to 4 are held at index 0 to 3 in the hair flags and in the models array, hence
// the i + 1 wherever a type number is needed.
constexpr int kPlayableTypes = 4;
constexpr int kTestLevels = 4;
// A model or icon name of "0" in an item record stands for no file and is not reported as missing.
constexpr const char* kNoFile = "0";

// Where the test shows what it creates: effects in metres, objects in
// centimetres, left of the main character, or at the origin without one.
struct TestPlaces {
    D3DXVECTOR3 effect{0.0f, 0.0f, 0.0f};
    int x = 0;
    int y = 0;
};

TestPlaces PlacesNearMainCha()
{
    // The defaults stay in force when there is no main character. Both shifts are the same
    // distance: 3.0 metres for effects is 300 centimetres for objects.
    TestPlaces places;
    if (const CCharacter* main = CGameScene::GetMainCha()) {
        places.effect = main->GetPos();
        places.effect.x -= 3.0f;
        places.x = main->GetCurX() - 300;
        places.y = main->GetCurY();
    }
    return places;
}

// Each set walked from id 0 to its last id, ids without a record skipped.
template <typename Set, typename Visit>
void ForEachRecord(Visit visit)
{
    Set* set = Set::I();
    // A set that isn't loaded gives a null pointer, which ends the loop before GetLastID is
    // called. The last id itself is included.
    for (int id = 0; set && id <= set->GetLastID(); ++id)
        if (typename Set::Record* record = Set::Find(id))
            visit(id, *record);
}

// One run of the test over a given application and scene, both held by reference, so they must
// outlive it. The places are worked out once at construction, and all passes then show their
// objects there. The passes that create things report a failure and go on with the next id, so one
// bad record doesn't end the run.
class AutoTestRun {
public:
    AutoTestRun(CGameApp& app, CGameScene& scene) : m_app(app), m_scene(scene), m_places(PlacesNearMainCha()) {}

    void Run()
    {
        _TestEffects();
        _TestCharacters();
        _TestHairs();
        _TestEffects();
        _TestItems();
        _CheckRefines();
        _CheckRefineEffects();
    }

private:
    template <typename... Args>
    void _Report(int textId, Args... args)
    {
        // The finished message is handed over as an argument of "%s", so a percent sign in an item
        // name or text is not read as a format a second time.
        m_app.AutoTestInfo("%s", FormatMessageText(Text(textId), args...).c_str());
    }

    // Shown for three frames, then out of use again.
    void _Show(CSceneNode& node)
    {
        m_app.RefreshFrames();
        node.SetValid(false);
    }

    void _TestEffects()
    {
        _Report(kTextEffects);
        ForEachRecord<CMagicSet>([this](int id, const CMagicInfo&) {
            CEffectObj* effect = m_scene.GetFreeEffect();
            // Without a free effect object this id is passed over and no message is given.
            if (!effect)
                return;
            // On failure the object is left before SetValid(true), so it is not put into use.
            if (!effect->CreateEffect(id)) {
                _Report(kTextEffectFailed, id);
                return;
            }
            effect->Emission(-1, &m_places.effect, nullptr);
            effect->SetValid(true);
            _Show(*effect);
        });
    }

    void _TestCharacters()
    {
        _Report(kTextCharacters);
        ForEachRecord<CChaRecordSet>([this](int id, const CChaRecord&) {
            CCharacter* cha = m_scene.AddCharacter(id);
            if (!cha) {
                _Report(kTextChaFailed, id);
                return;
            }
            cha->SetPos(m_places.x, m_places.y);
            _Show(*cha);
        });
    }

    void _TestHairs()
    {
        _Report(kTextHairs);
        std::array<CCharacter*, kPlayableTypes> models{};
        // The four models stand 100 centimetres apart along y, from y - 200 for type 1 to y + 100
        // for type 4. They are created once and kept for all hair records. A type whose model
        // could not be created stays null and is skipped below.
        for (int i = 0; i < kPlayableTypes; ++i)
            if ((models[i] = m_scene.AddCharacter(i + 1)))
                models[i]->SetPos(m_places.x, m_places.y + 100 * i - 200);
        ForEachRecord<CHairRecordSet>([&](int id, const CHairRecord& hair) {
            for (int i = 0; i < kPlayableTypes; ++i)
                if (hair.bChaTypeFlags[i] && models[i])
                    _LoadHair(*models[i], id, i + 1, hair);
        });
        // The models are released here and not through _Show, because each must stay valid while
        // the hair records are tried on it one after another.
        for (CCharacter* model : models)
            if (model)
                model->SetValid(false);
    }

    // Loads the main hair model and then each further part into part 0 of the model. A part that
    // fails is reported through SysInfo, unlike the other findings, and the remaining parts are
    // still tried. Frames are refreshed once, after the last part.
    void _LoadHair(CCharacter& model, int hairId, int type, const CHairRecord& hair)
    {
        if (!model.LoadPart(0, hair.nModelPart))
            m_app.SysInfo("%s", FormatMessageText(Text(kTextHairMainFailed), hairId, type, hair.nModelPart).c_str());
        for (int i = 0; i < hair.nPartCount; ++i)
            if (!model.LoadPart(0, hair.nParts[i]))
                m_app.SysInfo("%s", FormatMessageText(Text(kTextHairPartFailed), hairId, type, hair.nParts[i]).c_str());
        m_app.RefreshFrames();
    }

    void _TestItems()
    {
        _Report(kTextItems);
        ForEachRecord<CItemRecordSet>([this](int id, const CItemRecord& item) {
            // The file and effect checks come before the item is created, so their findings are
            // reported even when AddSceneItem fails.
            _CheckItemModels(id, item);
            if (std::strcmp(item.szIcon, kNoFile) != 0 && !IsFileExist(item.GetIconFile()))
                _Report(kTextItemIcon, id, item.szName, item.szIcon);
            _CheckItemEffects(id, item);
            CSceneItem* shown = m_scene.AddSceneItem(id, 0);
            if (!shown) {
                _Report(kTextItemFailed, id, item.szName);
                return;
            }
            shown->SetPos(m_places.x, m_places.y);
            _Show(*shown);
        });
    }

    // A model file is looked for among the item models, then among the
    // character models.
    static bool HasModelFile(const char* name)
    {
        // Records hold the name without its extension; a name "abc" is looked for as
        // model/item/abc.lgo and then model/character/abc.lgo.
        const std::string file = std::string(name) + ".lgo";
        return IsFileExist(("model/item/" + file).c_str()) || IsFileExist(("model/character/" + file).c_str());
    }

    void _CheckItemModels(int id, const CItemRecord& item)
    {
        for (int i = 0; i < CItemRecord::kModelCount; ++i) {
            const char* name = item.szModel[i];
            if (std::strcmp(name, kNoFile) == 0 || HasModelFile(name))
                continue;
            // Entry 0 is the item's own model; the others are the worn models, and their message
            // also carries the index to tell which one is missing.
            if (i == 0)
                _Report(kTextItemModel, id, item.szName, name);
            else
                _Report(kTextItemWornModel, id, item.szName, i, name);
        }
    }

    void _CheckItemEffect(int textId, int id, const CItemRecord& item, int effectId)
    {
        // Zero and negative ids mean that no effect is set, so they are not looked up.
        if (effectId > 0 && !GetMagicInfo(effectId))
            _Report(textId, id, item.szName, effectId);
    }

    void _CheckItemEffects(int id, const CItemRecord& item)
    {
        _CheckItemEffect(kTextItemEffect, id, item, item.sEffect);
        // The count comes from the record, so it is also bounded by the size of the list to keep a
        // wrong value from reading past its end. The first number of each entry is the effect id.
        for (int i = 0; i < item.sEffectNum && i < CItemRecord::kEffectListSize; ++i)
            _CheckItemEffect(kTextItemListEffect, id, item, item.sEffectList[i][0]);
        _CheckItemEffect(kTextItemWearerEffect, id, item, item.sWearerEffect[0]);
        _CheckItemEffect(kTextItemDropEffect, id, item, item.sDropEffect[0]);
    }

    void _CheckRefines()
    {
        _Report(kTextRefines);
        ForEachRecord<CItemRefineSet>([this](int id, const CItemRefineInfo& refine) {
            // A refine record names refine effects, not magic effects. This pass checks that first
            // link, and _CheckRefineEffects follows the second one from there to the magic table.
            for (int16_t effectId : refine.sEffectID)
                if (effectId > 0 && !GetItemRefineEffectInfo(effectId))
                    _Report(kTextRefineMissing, id, refine.szDataName, static_cast<int>(effectId));
        });
    }

    void _CheckRefineEffects()
    {
        _Report(kTextRefineEffects);
        ForEachRecord<CItemRefineEffectSet>([this](int id, const CItemRefineEffectInfo& record) {
            // Here the type is a plain index from 0 to 3, and each type has its own count of
            // effects.
            for (int type = 0; type < kPlayableTypes; ++type)
                for (int i = 0; i < record.GetEffectNum(type); ++i)
                    _CheckRefineLevels(id, record, record.sEffectID[type][i]);
        });
    }

    // A refine effect stores a base id, and the effect for a level has the id base * 10 + level.
    // Base 12 is therefore checked as 120, 121, 122 and 123, and each missing one is reported by
    // its full id. A base of zero or less means no effect.
    void _CheckRefineLevels(int id, const CItemRefineEffectInfo& record, int baseId)
    {
        if (baseId <= 0)
            return;
        for (int level = 0; level < kTestLevels; ++level)
            if (!GetMagicInfo(baseId * 10 + level))
                _Report(kTextRefineEffectMissing, id, record.szDataName, baseId * 10 + level);
    }

    CGameApp& m_app;
    CGameScene& m_scene;
    const TestPlaces m_places;
};

} // namespace

void CGameApp::AutoTest()
{
    // These two commands are issued before the scene is looked up, so they go out even when there
    // is no scene and the rest is skipped.
    ConsoleCommandProc("testeffect 0 5000 1");
    ConsoleCommandProc("testskilleffect 0 5000 1");
    CGameScene* scene = GetCurScene();
    if (!scene)
        return;
    AutoTestRun(*this, *scene).Run();
    AutoTestInfo("%s", Text(kTextDone));
    // The logs are opened last, once the findings have been reported. A log that doesn't exist is
    // passed over, since OpenLogFile just returns false for it.
    OpenLogFile("iteminfoerror", true);
    OpenLogFile("autotest", true);
}
