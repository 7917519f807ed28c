// The saved samples of the NPC, mission, shipyard, booth, forge and leave
// messages, cut at every length or with a flipped bit: each is read as far
// as it goes and never runs past its packet or its records.
#include "DamagedMessages.h"
#include "NetFixture.h"

#include "DispatcherInput.h"

#include "support/ScopedWorkDir.h"

#include <filesystem>
#include <string>

using NpcMessagesSafetyTest = NetFixture;

TEST_F(NpcMessagesSafetyTest, DamagedNpcShipBoothAndForgeMessagesAreReadSafely)
{
    const std::filesystem::path corpus = std::filesystem::path(GIX_SOURCE_DIR) / "fuzz/corpus/dispatcher";
    for (const char* seed :
         {"npc_talk", "npc_functions_nine", "npc_text", "npc_trade_page", "npc_trade_page_sea", "npc_trade_result",
          "npc_trade_item_update", "npc_trade_page_update", "npc_unused", "npc_state_change", "mission_trigger_hunt",
          "mission_trigger_item", "mission_page", "mislog_list", "mislog_info", "forge_update", "ship_form_open",
          "ship_form_open_mode1", "npc_ship_list", "booth_info", "booth_name", "exit_countdown"}) {
        SCOPED_TRACE(seed);
        const std::string bytes = testsupport::ReadFile((corpus / seed).string());
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(DispatchFuzzInput(Net(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 1);
        damaged::ExpectEveryDamagedCopyHandled(bytes, [&](std::string_view copy) {
            return DispatchFuzzInput(Net(), reinterpret_cast<const uint8_t*>(copy.data()), copy.size());
        }, damaged::ReadAsZerosWhenCut);
    }
}
