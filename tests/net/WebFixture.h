#pragma once
// The test gate's web port with one account of the world, in the test's own
// folder with its own log, the settings put back at the end.
#include "base/GameConfig.h"
#include "tools/gate/Gate.h"

#include "support/SampleGateWorld.h"
#include "support/SavedValue.h"
#include "support/ScopedLogDir.h"
#include "support/ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <string>

class WebFixture : public ::testing::Test {
protected:
    static constexpr const char* kAccount = "sailor";
    static constexpr const char* kPassword = "helm-42";

    WebFixture() : m_gate(Options()) {}

    gixgate::GateWeb& Web() { return m_gate.Web(); }
    uint16_t WebPort() const { return m_gate.WebPort(); }
    std::string WebAddress() const { return "127.0.0.1:" + std::to_string(m_gate.WebPort()); }

private:
    static gixgate::GateOptions Options()
    {
        gixgate::GateOptions options = testsupport::SampleGateOptions();
        options.sendChallenge = false;
        options.keepAliveMs = 0;
        options.accounts = {{kAccount, kPassword}};
        options.scriptFolder = GIX_SOURCE_DIR + "/gamedata/scripts/lua";
        options.configPath = GIX_SOURCE_DIR + "/gamedata/scripts/gix.cfg";
        return options;
    }

    testsupport::ScopedWorkDir m_workDir;
    testsupport::ScopedLogDir m_logDir;
    testsupport::SavedValue<GameConfig> m_config{g_Config};
    gixgate::Gate m_gate;
};
