// The client's dispatcher meets arbitrary packets in a world: every parser
// reads its fields from bytes it cannot trust, and the handlers run to their
// ends on the characters in sight. Each input starts from the same world.
#include "DispatcherInput.h"
#include "DispatcherWorld.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/StringSet.h"
#include "net/NetIF.h"
#include "platform/MessageBox.h"
#include "scene/CScript.h"
#include "tables/CChaRecordSet.h"
#include "tables/CItemRecordSet.h"
#include "tables/CPoseSet.h"
#include "tables/CSkillStateRecord.h"
#include "tulua/TuLua.h"
#include "ui/social/ChatSessions.h"
#include "world/CharacterActionTable.h"
#include "world/LitTable.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// A set-up that fails leaves nothing worth fuzzing: the run stops at once.
void Require(bool ok, const char* what)
{
    if (ok)
        return;
    std::fprintf(stderr, "fuzz_dispatcher: %s failed; see the log folder\n", what);
    std::abort();
}

// The folder the target starts in (scripts/fuzz.sh starts it in the fuzz
// build folder) becomes the program's working folder: it gets copies of the
// sample tables, texts, models, maps and textures, so that nothing an input
// does writes into the checkout, and the target stays there, where the
// corpus paths it was given lead. The character, item, pose and skill-state
// tables, the action and lit tables and the handle table are read once;
// message boxes answer by themselves.
class FuzzWorld {
public:
    FuzzWorld()
    {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        _CopySampleData();
        LG_SetDir((fs::current_path() / "log").c_str());
        LG_EnableMsgBox(false);
        TLU_SetErrorFile("lua_err.txt");
        platform::SetMessageBoxPresenter(
            [](const char*, const char*, uint32_t style) { return platform::DefaultMessageBoxAnswer(style); });
        Require(CScript::InitTable(), "the handle table");
        g_StringSet.LoadTxt(StringSet::kTxtPath);
        g_bBinaryTable = false;
        Require(m_ChaSet.LoadRawDataInfo("scripts/table/Characterinfo", false), "the character table");
        Require(m_ItemSet.LoadRawDataInfo("scripts/table/iteminfo", false), "the item table");
        Require(m_PoseSet.LoadRawDataInfo("scripts/table/characterposeinfo", false), "the pose table");
        Require(m_SkillStateSet.LoadRawDataInfo("scripts/table/skilleff", false), "the skill-state table");
        Require(LoadChaActionTable(), "the character action table");
        Require(GetLitTable().Load(".\\scripts\\txt\\lit.tx"), "the lit table");
        g_pGameApp = &m_App;
        Require(m_World.LoadTables("scripts/table/"), "the world's tables");
    }

    // The world made anew, then the input dispatched in it.
    void Run(const uint8_t* data, size_t size)
    {
        Require(m_World.Make(), "making the world");
        DispatchFuzzInput(m_Net, data, size);
        // The private chats an input opened end with it: the program ends
        // them with the GUI, which this world never starts, and left to the
        // process's end they would release timers the GUI no longer holds.
        ClearChatSessions();
    }

private:
    static void _CopySampleData()
    {
        const fs::path data = GIX_FUZZ_GAMEDATA_DIR;
        for (const char* sub : {"scripts/table", "scripts/txt", "model", "map", "texture"}) {
            fs::create_directories(sub);
            fs::copy(data / sub, sub, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }

    CGameApp m_App;
    CChaRecordSet m_ChaSet{0, 1200, 128};
    CItemRecordSet m_ItemSet{0, 6000, 128};
    CPoseSet m_PoseSet{0, 60};
    CSkillStateRecordSet m_SkillStateSet{0, 200, 128};
    DispatcherWorld m_World;
    NetIF m_Net;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzWorld world;
    world.Run(data, size);
    return 0;
}
