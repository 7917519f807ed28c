/*
 * Runs the lines typed into the developer console and hides passwords in them. ConsoleCommandProc
 * splits a line into words and looks the first one up in kCommands, where each row pairs a word
 * with a condition and a function. The function's Outcome decides whether the standard reply or an
 * empty text is returned, or whether the search goes on; words that no row settles go to
 * ConsoleMonsterCommand. Most commands act on global state such as the game app, the current scene
 * and the configuration, and test for a missing app or scene before using it. MaskConsoleLine
 * works on the raw text and runs no command.
 */
#include "devtools/ConsoleCommand.h"

#include "app/CGameApp.h"
#include "base/CrashHandler.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "devtools/CTerrainEditor.h"
#include "devtools/ConsoleEffectTests.h"
#include "devtools/ConsoleItemCommands.h"
#include "devtools/ConsoleLine.h"
#include "devtools/ConsoleMonsterCommand.h"
#include "engine/VLRender.h"
#include "gui/controls/CItemCommand.h"
#include "gui/controls/CItemObj.h"
#include "gui/core/CForm.h"
#include "gui/core/CFormMgr.h"
#include "gui/draw/CHintBox.h"
#include "jzr/DataSocket.h"
#include "net/LoginRequests.h"
#include "net/NetIF.h"
#include "platform/Path.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "scene/CGameScene.h"
#include "tables/CItemRecordSet.h"
#include "tables/CSceneObjSet.h"
#include "ui/social/InviteForms.h"
#include "ui/social/UIChat.h"
#include "world/CActionState.h"
#include "world/CActor.h"
#include "world/CCharacter.h"
#include "world/CSceneObj.h"
#include "world/CSkillStateMgr.h"
#include "world/MoveValues.h"
#include "world/OtherStates.h"
#include "net/ActionParams.h"
#include "net/ActionRequests.h"

#include <csignal>
#include <fstream>
#include <stdexcept>
#include <string>
#include <ucontext.h>

namespace {

enum ConsoleText {
    kTextReply = 120,
    kTextThanksFirst = 121,
    kTextThanksSecond = 122,
    kTextThanksLast = 123,
    kTextNoGate = 124,
    kTextSceneState = 125,
    kTextHintSaved = 129,
    kTextAutoTestStart = 130,
    kTextAutoTestEnd = 131,
};

// How a command ends the line: with the console's reply, with an empty
// text, or (only "?") by going on down the table as if unmatched.
enum class Outcome { kReply, kEmpty, kGoOn };

// The word is compared exactly, including upper and lower case. A row whose condition is false is
// treated as if it were not in the table, so its word falls through to the monster command.
struct CommandRow {
    const char* word;
    bool (*condition)();
    Outcome (*run)(const ConsoleLine& line);
};

// Rows of 64 bytes, as the help has always been laid out; the empty row
// ends it.
constexpr char kHelpRows[][64] = {
    "command       param    detail",
    "brushheight   0.6",
    "",
};

constexpr const char* kCredits[] = {
    "  Programming: the gix client team",
    "  World and maps: the level designers",
    "  Models and effects: the art team",
    "  Tables and scripts: the game designers",
    "  Testing: everybody who played along",
};

// The UI words (show, hide, frame, close, background) exist only after "ui on".
bool g_bConsoleUI = false;

bool Always() { return true; }
bool IsUISwitchOn() { return g_bConsoleUI; }
bool IsStatisticsOn() { return g_pGameApp && g_pGameApp->IsShowStatistics(); }
bool IsEditorMode() { return g_Config.m_bEditor != 0; }

Outcome Done() { return Outcome::kReply; }

// Passes a printf-style message to the game app, or drops it when there is no app. Arguments must
// fit the format, so strings go in as c_str().
template <typename... Args>
void SysInfo(const char* format, Args... args)
{
    if (g_pGameApp)
        g_pGameApp->SysInfo(format, args...);
}

void AddConsoleText(const char* text)
{
    if (g_pGameApp)
        g_pGameApp->GetConsole()->AddText(text);
}

// Returns kGoOn, so after the rows are printed the search continues and "?" ends at
// ConsoleMonsterCommand, whose text becomes the reply.
Outcome PrintHelp(const ConsoleLine&)
{
    for (const char* row : kHelpRows) {
        // Each row is a 64-byte array, so the end marker is an empty string and not a null
        // pointer.
        if (!row[0])
            break;
        AddConsoleText(row);
    }
    return Outcome::kGoOn;
}

Outcome PrintThanks(const ConsoleLine&)
{
    AddConsoleText(Text(kTextThanksFirst));
    AddConsoleText(Text(kTextThanksSecond));
    for (const char* line : kCredits)
        AddConsoleText(line);
    AddConsoleText(Text(kTextThanksLast));
    return Outcome::kReply;
}

Outcome NoOp(const ConsoleLine&) { return Done(); }

Outcome SetFrameRate(const ConsoleLine& line)
{
    const int rate = line.Int(1);
    // A rate of 0 selects 40 frames per second.
    if (g_pGameApp)
        g_pGameApp->SetFrameRate(rate == 0 ? 40 : rate);
    return Done();
}

// One flag does two things: it shows the GUI's debug display and unlocks the rows guarded by
// IsUISwitchOn.
Outcome SetUISwitch(const ConsoleLine& line)
{
    g_bConsoleUI = line.Flag(1);
    GUI::CFormMgr::SetShowDebug(g_bConsoleUI);
    return Done();
}

// Returns null for a missing name, and callers also take null to mean that no form was found; show
// and hide then do nothing but still give the normal reply.
GUI::CForm* FindNamedForm(const ConsoleLine& line)
{
    return line.Word(1).empty() ? nullptr : GUI::CFormMgr::I().Find(line.Word(1).c_str());
}

Outcome ShowForm(const ConsoleLine& line)
{
    if (GUI::CForm* form = FindNamedForm(line))
        form->Show();
    return Done();
}

Outcome HideForm(const ConsoleLine& line)
{
    if (GUI::CForm* form = FindNamedForm(line))
        form->Close();
    return Done();
}

Outcome CloseActiveForm(const ConsoleLine&)
{
    if (GUI::CForm* form = GUI::CForm::GetActive())
        form->Dismiss();
    return Done();
}

// Takes the account as word 1 and the password as word 2; the ticket comes from the configuration.
// MaskConsoleLine relies on this word order.
Outcome NetLogin(const ConsoleLine& line)
{
    CS_Login(line.Word(1).c_str(), line.Word(2).c_str(), g_Config.m_szLoginTicket);
    return Done();
}

Outcome InviteTwice(const ConsoleLine&)
{
    ShowTeamInviteForm(213, "abcdef");
    ShowTeamInviteForm(214, "435223");
    return Done();
}

// Closes the two forms of InviteTwice by the same ids, the later one first, so the ids in both
// functions must change together.
Outcome RefuseTwice(const ConsoleLine&)
{
    CloseTeamInviteForm(214);
    CloseTeamInviteForm(213);
    return Done();
}

// Asks the server to end a skill state of the main character, when any is on.
void StopSkillState(int stateId)
{
    CCharacter* main = CGameScene::GetMainCha();
    if (!main || main->GetSkillStateMgr()->GetActiveCnt() < 1)
        return;
    // The request carries the id as 16 bits, so a typed id has to lie within -32768 to 32767.
    stNetStopSkillState stop{static_cast<int16_t>(stateId)};
    CS_BeginAction(main, kActionStopSkillState, &stop, nullptr);
}

// Sends the game's own window an Insert key press, so the normal key handling does the work. It
// needs both a current scene and the app, which supplies the window handle.
Outcome PressInsert(const ConsoleLine&)
{
    if (!CGameApp::GetCurScene() || !g_pGameApp)
        return Done();
    platform::SendMessage(g_pGameApp->GetHWND(), platform::WM_KEYDOWN, platform::VK_INSERT, 0);
    return Done();
}

// A memory fault is never caught and resumed: the report a fault would
// give is written from here, and the program goes on.
Outcome WriteCrashReport(const ConsoleLine&)
{
    ucontext_t context;
    // getcontext records the registers at this point, so the trace describes the console call
    // itself. If that fails, WriteStackTrace is skipped and the error is logged; the crash
    // reporter is started in either case.
    if (::getcontext(&context) != 0 || !WriteStackTrace(&context, 0, GetStackFrameFormat()))
        LG("error", "console throw: the crash report could not be written\n");
    StartCrashReporter();
    return Done();
}

Outcome RaiseDivideByZero(const ConsoleLine&)
{
    // Raises the signal directly, with no division taking place, so the process's SIGFPE handling
    // can be tried out. The reply is reached only if a handler returns; the default action ends
    // the process.
    std::raise(SIGFPE);
    return Done();
}

Outcome RaiseBreakpoint(const ConsoleLine&)
{
    // Works like th1 with SIGTRAP, the signal a debugger stops on.
    std::raise(SIGTRAP);
    return Done();
}

// Nothing between here and ConsoleCommandProc catches the exception, so it leaves through that
// function to its caller.
Outcome ThrowLogicError(const ConsoleLine&) { throw std::logic_error("test\n"); }

Outcome ShowLogNo(const ConsoleLine&)
{
    SysInfo("LogNo:%d", g_nLogNo);
    return Done();
}

Outcome OpenCheckLogs(const ConsoleLine&)
{
    if (g_pGameApp)
        for (const char* name : {"gui", "roadsay", "iteminfoerror"})
            g_pGameApp->OpenLogFile(name, true);
    return Done();
}

// The member pointer is a template argument, so each log switch gets a plain function that fits
// the command table.
template <bool LGInfo::*Byte>
Outcome SetLogByte(const ConsoleLine& line)
{
    if (!g_pGameApp)
        return Done();
    // The whole configuration is read, changed in one field and written back, which keeps the
    // other settings as they were.
    LGInfo info = g_pGameApp->GetLGConfig();
    info.*Byte = line.Int(1) != 0;
    g_pGameApp->LG_Config(info);
    return Done();
}

Outcome CloseLogs(const ConsoleLine&)
{
    LG_CloseAll();
    return Done();
}

Outcome ShowGate(const ConsoleLine&)
{
    // The socket is asked for only while the connection is up; otherwise the "no gate" text is
    // shown in place of the peer's address.
    jzr::DataSocket* socket = g_pNetIF && g_pNetIF->IsConnected() ? g_pNetIF->GetConnection().GetDataSocket() : nullptr;
    if (socket)
        SysInfo("%s", socket->GetPeerIP());
    else
        SysInfo("%s", Text(kTextNoGate));
    return Done();
}

Outcome LogTeamLeader(const ConsoleLine&)
{
    LG("teamleaderid", "msg%u\n", GetTeamLeaderID());
    return Done();
}

Outcome ShowSceneState(const ConsoleLine&)
{
    if (CGameScene* scene = CGameApp::GetCurScene())
        SysInfo("%s", FormatMessageText(Text(kTextSceneState), scene->GetValidEffectCnt(), scene->GetChaDrawCnt(),
                                        scene->GetSceneObjDrawCnt())
                          .c_str());
    return Done();
}

// Adds one scene object of every type from 1 to the last id and marks each one not valid straight
// away. Ids for which no object comes back are skipped.
Outcome ShowAllObjects(const ConsoleLine&)
{
    CGameScene* scene = CGameApp::GetCurScene();
    const CSceneObjSet* types = CSceneObjSet::I();
    if (!scene || !types)
        return Done();
    for (int type = 1; type <= types->GetLastID(); ++type)
        if (CSceneObj* obj = scene->AddSceneObj(type))
            obj->SetValid(false);
    return Done();
}

void AppendItemIdLine(const std::string& file)
{
    // The cast also gives null when no hint item is set, so this one test covers a missing item
    // and one of another class.
    const auto* item = dynamic_cast<const GUI::CItemCommand*>(GUI::CItemObj::GetHintItem());
    if (!item || !item->GetItemInfo())
        return;
    // Append mode keeps what the file already holds, and binary mode writes the line end
    // unchanged.
    std::ofstream out(platform::ResolvePath(file), std::ios::app | std::ios::binary);
    if (!out) {
        LG("error", "write_hint: %s cannot be opened; the id line is not written\n", file.c_str());
        return;
    }
    out << "ID:" << item->GetItemInfo()->lID << "\n";
}

Outcome WriteHint(const ConsoleLine& line)
{
    const std::string& file = line.Word(1);
    if (file.empty())
        return Done();
    // The id line is written first, and its stream is closed on return, before SaveToFile is given
    // the same file name.
    AppendItemIdLine(file);
    const GUI::CHintBox& box = GUI::GetHintBox();
    const int lines = box.SaveToFile(file.c_str());
    if (lines > 0)
        SysInfo("%s", FormatMessageText(Text(kTextHintSaved), box.GetLine(0).text, lines).c_str());
    return Done();
}

Outcome StartRepair(const ConsoleLine&)
{
    StartRepairState();
    return Done();
}

Outcome SetMoveSegment(const ConsoleLine& line)
{
    g_nMoveSegmentLen = line.Int(1);
    return Done();
}

Outcome ShowStoneHint(const ConsoleLine& line)
{
    if (g_pGameApp)
        SysInfo("Hint:%s", g_pGameApp->GetLuaCaller()->CallFuncStr(line.Word(1).c_str(), line.Int(2)).c_str());
    return Done();
}

Outcome CallLuaFunc(const ConsoleLine& line)
{
    std::string result;
    // The signature "d-s" stands for one integer in and one string out, matching the two arguments
    // after it. A failed call prints nothing.
    if (g_pGameApp && g_pGameApp->GetLuaCaller()->CallFunc(line.Word(1).c_str(), "d-s", line.Int(2), &result))
        SysInfo("return:%s", result.c_str());
    return Done();
}

Outcome RunAutoTest(const ConsoleLine&)
{
    if (!g_pGameApp)
        return Done();
    // The console is hidden before the test begins and is not shown again here.
    g_pGameApp->GetConsole()->Show(false);
    g_pGameApp->AutoTestInfo("%s", Text(kTextAutoTestStart));
    g_pGameApp->AutoTest();
    g_pGameApp->AutoTestInfo("%s", Text(kTextAutoTestEnd));
    return Done();
}

Outcome TestEffects(const ConsoleLine& line)
{
    // A false result from the test empties the reply, so the console does not confirm a test that
    // did not run.
    return ConsoleTestEffect(line.Int(1), line.Int(2), line.Int(3)) ? Outcome::kReply : Outcome::kEmpty;
}

Outcome TestSkillEffects(const ConsoleLine& line)
{
    return ConsoleTestSkillEffect(line.Int(1), line.Int(2), line.Int(3)) ? Outcome::kReply : Outcome::kEmpty;
}

Outcome ClearChaEffects(const ConsoleLine&)
{
    if (CCharacter* main = CGameScene::GetMainCha())
        main->HideLinkedEffects();
    return Done();
}

Outcome ShowNumbersAsText(const ConsoleLine&)
{
    // Steps of 3 from 0 to 99 print 34 samples. A remainder of 0 becomes -500 and one of 999
    // becomes 499, so both signs are covered.
    for (int i = 0; i < 100; i += 3) {
        const int value = platform::Rand() % 1000 - 500;
        SysInfo("%d, %s", value, ConvertNumToText(value).c_str());
    }
    return Done();
}

Outcome FinishCurrentState(const ConsoleLine&)
{
    CCharacter* main = CGameScene::GetMainCha();
    // Without a main character the state is null as well, so one test covers both cases.
    if (CActionState* state = main ? main->GetActor()->GetCurState() : nullptr)
        state->Finish();
    return Done();
}

// The logs are closed before std::exit, which runs static destructors and does not return; that is
// why there is no Outcome at the end. The typed number becomes the process's exit code.
Outcome ExitAtOnce(const ConsoleLine& line)
{
    if (g_pGameApp)
        g_pGameApp->QuitAtOnce(line.Int(1));
    LG_CloseAll();
    std::exit(line.Int(1));
}

Outcome SetPathMarkers(const ConsoleLine& line)
{
    if (g_pGameApp)
        g_pGameApp->GetMarkerList().SetMaxCount(line.Int(1));
    return Done();
}

Outcome SetClientMove(const ConsoleLine& line)
{
    // Any number other than 0 is stored as 1, so the setting holds just 0 or 1.
    g_Config.m_btRunMode = line.Int(1) != 0 ? 1 : 0;
    return Done();
}

// Turns a command that returns nothing into one that gives the standard reply, so that it fits
// CommandRow::run.
template <void (*Command)(const ConsoleLine&)>
Outcome Run(const ConsoleLine& line)
{
    Command(line);
    return Done();
}

// Not wrapped in Run because this command has to leave the reply empty.
Outcome CreateCharacters(const ConsoleLine& line)
{
    ConsoleCreateCha(line);
    return Outcome::kEmpty;
}

// Searched from the top, and the first row that matches and does not return kGoOn ends the search.
// A second row for the same word is therefore reached only if the first one's condition fails. The
// lambdas capture nothing, which lets them convert to plain function pointers.
const CommandRow kCommands[] = {
    {"?", Always, PrintHelp},
    {"thanks", Always, PrintThanks},
    {"reload", Always, NoOp},
    {"loadmap", Always, NoOp},
    {"savemap", Always, NoOp},
    {"brushheight", Always,
     [](const ConsoleLine& line) {
         g_TerrainEditor.m_nBrushValue = line.Int(1);
         return Done();
     }},
    {"delobj", Always, NoOp},
    {"login", Always, NoOp},
    {"cha_light", Always, NoOp},
    {"cha_color", Always, NoOp},
    {"light_dir", Always,
     [](const ConsoleLine& line) {
         Vexlor::g_Render.SetDirectLightDir(line.Float(1), line.Float(2), line.Float(3));
         return Done();
     }},
    {"light_color", Always,
     [](const ConsoleLine& line) {
         Vexlor::g_Render.SetDirectLightColor(line.Float(1), line.Float(2), line.Float(3), 1.0f);
         return Done();
     }},
    {"freefps", Always, SetFrameRate},
    {"perf", Always,
     [](const ConsoleLine& line) {
         Vexlor::g_Render.EnablePrint(1, line.Int(1));
         return Done();
     }},
    {"ui", Always, SetUISwitch},
    {"show", IsUISwitchOn, ShowForm},
    {"hide", IsUISwitchOn, HideForm},
    {"frame", IsUISwitchOn,
     [](const ConsoleLine& line) {
         GUI::CFormMgr::SetShowDebugFrame(line.Flag(1));
         return Done();
     }},
    {"close", IsUISwitchOn, CloseActiveForm},
    {"background", IsUISwitchOn,
     [](const ConsoleLine& line) {
         GUI::CFormMgr::SetShowDebugBackground(line.Flag(1));
         return Done();
     }},
    {"netlogin", Always, NetLogin},
    {"invite", Always, InviteTwice},
    {"refuse", Always, RefuseTwice},
    {"unhide", Always,
     [](const ConsoleLine&) {
         StopSkillState(43);
         return Done();
     }},
    {"unshield", Always,
     [](const ConsoleLine&) {
         StopSkillState(83);
         return Done();
     }},
    {"unstate", IsStatisticsOn,
     [](const ConsoleLine& line) {
         // Sends the same request as unhide and unshield, but with a typed id, and only while the
         // statistics are shown.
         StopSkillState(line.Int(1));
         return Done();
     }},
    {"up", Always, PressInsert},
    {"throw", Always, WriteCrashReport},
    {"th1", Always, RaiseDivideByZero},
    {"th2", Always, RaiseBreakpoint},
    {"th3", Always, ThrowLogicError},
    {"logno", Always, ShowLogNo},
    {"checkfile", Always, OpenCheckLogs},
    {"lg", Always, SetLogByte<&LGInfo::bEnableAll>},
    {"lgmsg", Always, SetLogByte<&LGInfo::bMsgBox>},
    {"lgclear", Always, CloseLogs},
    {"gate", Always, ShowGate},
    {"teamleaderid", Always, LogTeamLeader},
    {"state", Always, ShowSceneState},
    {"refine", IsEditorMode, Run<ConsoleRefine>},
    {"forge", Always, Run<ConsoleForge>},
    {"take", IsEditorMode, Run<ConsoleTake>},
    {"ShowAllObjects", IsEditorMode, ShowAllObjects},
    {"write_hint", Always, WriteHint},
    {"repair", Always, StartRepair},
    {"move", Always, SetMoveSegment},
    {"luaGetStoneHint", Always, ShowStoneHint},
    {"luaFunc", Always, CallLuaFunc},
    {"autotest", Always, RunAutoTest},
    {"testeffect", Always, TestEffects},
    {"testskilleffect", Always, TestSkillEffects},
    {"cha_effect", Always, Run<ConsoleChaEffect>},
    {"cha_clear", Always, ClearChaEffects},
    {"copy", Always, Run<ConsoleCopy>},
    {"numtostring", Always, ShowNumbersAsText},
    {"playpose", Always, Run<ConsolePlayPose>},
    {"playallpose", Always, Run<ConsolePlayAllPose>},
    {"clear_state", Always, FinishCurrentState},
    {"exit", Always, ExitAtOnce},
    {"showpath", Always, SetPathMarkers},
    {"client_move", Always, SetClientMove},
    {"createcha", Always, CreateCharacters},
};
// Stops the build when a row is added or lost by accident; change the number together with the
// table.
static_assert(std::size(kCommands) == 62);

} // namespace

// The returned pointer refers to a static string, so it stays valid only until the next call; a
// caller that needs the text longer must copy it.
const char* ConsoleCommandProc(const char* line)
{
    static std::string s_reply;
    const ConsoleLine words(line);
    // Set before the command runs, because kReply leaves the text as it is and only kEmpty clears
    // it.
    s_reply = Text(kTextReply);
    const std::string& word = words.Word(0);
    for (const CommandRow& row : kCommands) {
        // The condition is asked at the moment of the call, so "ui on" unlocks its words from the
        // very next line.
        if (word != row.word || !row.condition())
            continue;
        const Outcome outcome = row.run(words);
        if (outcome == Outcome::kGoOn)
            continue;
        if (outcome == Outcome::kEmpty)
            s_reply.clear();
        return s_reply.c_str();
    }
    // Reached by unknown words, by words whose condition is false, and by "?" after its help.
    // Missing words are passed on as whatever ConsoleLine gives for them.
    s_reply = ConsoleMonsterCommand(word.c_str(), words.Word(1).c_str(), words.Word(2).c_str());
    return s_reply.c_str();
}

// Returns the line with the password of a netlogin command replaced by as many stars: "netlogin
// bob secret" becomes "netlogin bob ******". Other commands, and a netlogin without a password,
// come back unchanged.
std::string MaskConsoleLine(const std::string& line)
{
    const ConsoleLine words(line.c_str());
    const std::string& password = words.Word(2);
    if (words.Word(0) != "netlogin" || password.empty())
        return line;
    // The search moves past the command and then past the account, so a password equal to the
    // account is still found in its own place. In "netlogin bob bob" the account is at 9, the next
    // search starts at 12 and finds the password at 13.
    const size_t account = line.find(words.Word(1), line.find("netlogin") + 8);
    const size_t at = line.find(password, account + words.Word(1).size());
    if (at == std::string::npos)
        return line;
    return line.substr(0, at) + std::string(password.size(), '*') + line.substr(at + password.size());
}
