/*
 * Saves, loads, seeks and clears scene characters and answers with a message text or an empty one.
 * Saving writes one call-like line per spawn character, and loading reads back only the numbers in
 * the brackets, so writer and parser must agree on their order. One filter decides both what is
 * saved and what can be sought, and it leaves out the main character; seeking therefore changes
 * what a later save contains. Loading adds to the characters already present and does not clear
 * them first.
 */
#include "devtools/ConsoleMonsterCommand.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/Utils.h"
#include "platform/GbkText.h"
#include "platform/Path.h"
#include "scene/CGameScene.h"
#include "tables/CChaRecordSet.h"
#include "world/CCharacter.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

enum MonsterText {
    kTextNoName = 110,
    kTextCannotOpen = 111,
    kTextCreateChannel = 112,
    kTextCreateFailed = 113,
    kTextLoaded = 114,
    kTextSaved = 115,
    kTextDone = 116,
};

constexpr const char* kFolder = "monster";
// The playable character types 1 to 4 are never part of a spawn script.
constexpr int kLastPlayableType = 4;
constexpr size_t kMaxLineChars = 254;
// One more than the seven numbers of the patrol form.
constexpr size_t kMaxNumbers = 8;
constexpr size_t kPlainNumbers = 5;

using File = platform::FilePtr;

// One character of a spawn script.
struct SpawnLine {
    int type = 0;
    int x = 0;
    int y = 0;
    int angle = 0;
    int value = 0;
    // A mark x of 0 means no patrol point: saving then uses the shorter form.
    int markX = 0;
    int markY = 0;
};

// A plain file name: no folder and no way out of the spawn folder.
bool IsPlainName(const std::string& name)
{
    // Two dots are refused anywhere, even inside a name such as "a..b".
    return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

// Expects a name that CheckName has passed: "camp" becomes "monster/camp.lua".
std::string ScriptPath(const std::string& name) { return std::string(kFolder) + "/" + name + ".lua"; }

// Characters a spawn script holds: valid, not the main character, no
// playable type.
bool IsSpawnCharacter(const CCharacter* cha)
{
    return cha && cha->IsValid() && cha != CGameScene::GetMainCha() && cha->GetTypeID() > kLastPlayableType;
}

// The numbers between "(" and the next ")", separated by "," or tab (a run
// of them counts as one).
std::vector<int> LineNumbers(const std::string& line)
{
    std::vector<int> numbers;
    const size_t open = line.find('(');
    if (open == std::string::npos)
        return numbers;
    const size_t close = line.find(')', open + 1);
    // In "CreateCha(12,300,400,90,5)" the brackets are at 9 and 25, which leaves 15 characters.
    // Without a closing bracket the rest of the line is used.
    const std::string inside = line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    std::vector<std::string> words;
    SplitString(inside.c_str(), words, kMaxNumbers, ',', '\t');
    for (const std::string& word : words)
        numbers.push_back(Str2Int(word));
    return numbers;
}

bool ParseSpawnLine(const std::string& line, SpawnLine& spawn)
{
    const std::vector<int> numbers = LineNumbers(line);
    // On too few numbers the caller's spawn is left as it was.
    if (numbers.size() < kPlainNumbers)
        return false;
    spawn = SpawnLine{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], 0, 0};
    // The count of numbers, not the word before the bracket, decides whether there is a mark; with
    // six numbers mark y is 0.
    if (numbers.size() > kPlainNumbers) {
        spawn.markX = numbers[5];
        spawn.markY = numbers.size() > 6 ? numbers[6] : 0;
    }
    return true;
}

void CreateSpawn(CGameScene& scene, const SpawnLine& spawn)
{
    CCharacter* cha = scene.AddCharacter(spawn.type);
    // A type that cannot be created is logged, and the load goes on with the next line.
    if (!cha) {
        LG(Text(kTextCreateChannel), "%s\n", FormatMessageText(Text(kTextCreateFailed), spawn.type).c_str());
        return;
    }
    cha->SetPos(spawn.x, spawn.y);
    cha->SetYaw(spawn.angle);
    cha->SetSpawnValue(static_cast<int16_t>(spawn.value));
    cha->SetMarkPos(spawn.markX, spawn.markY);
}

const char* LoadScript(CGameScene& scene, const std::string& name)
{
    File file(platform::OpenFile(ScriptPath(name), "rb"));
    if (!file)
        return Text(kTextCannotOpen);
    // A line longer than the limit is read as its front, and the reading ends after it.
    platform::TextLine line;
    for (int number = 1; platform::ReadTextLine(file.get(), kMaxLineChars, line) && !line.text.empty(); ++number) {
        SpawnLine spawn;
        if (ParseSpawnLine(line.text, spawn))
            CreateSpawn(scene, spawn);
        else
            LG("error", "monster/%s.lua line %d holds no character (a \"(\" and five numbers); it is skipped\n",
               name.c_str(), number);
        // Tested after the parse, so the front of a cut line can still give a character.
        if (line.bCut)
            break;
    }
    // Skipped lines and failed creations do not change this reply; they show only in the log.
    return Text(kTextLoaded);
}

void WriteSpawnLine(FILE* file, const CCharacter& cha, int overrideValue)
{
    // An override of 0 means none, so the character keeps its own value. An override word that is
    // no number reads as 0 and acts the same.
    const int value = overrideValue != 0 ? overrideValue : cha.GetSpawnValue();
    const int angle = NormalizeAngle(cha.GetYaw());
    if (cha.GetMarkX() == 0)
        std::fprintf(file, "CreateCha(%d, %d, %d, %d, %d)\r\n", cha.GetTypeID(), cha.GetCurX(), cha.GetCurY(), angle,
                     value);
    else
        std::fprintf(file, "CreatePatrolCha(%d, %d, %d, %d, %d, %d, %d)\r\n", cha.GetTypeID(), cha.GetCurX(),
                     cha.GetCurY(), angle, value, cha.GetMarkX(), cha.GetMarkY());
}

const char* SaveScript(const CGameScene& scene, const std::string& name, const std::string& overrideWord)
{
    // The folder has to exist before a file can be opened in it.
    MakeDirPath(kFolder);
    const int overrideValue = overrideWord.empty() ? 0 : Str2Int(overrideWord);
    // Binary mode keeps the written CR LF as it is; text mode on Windows would put another CR
    // before the LF. An existing script of this name is emptied here.
    File file(platform::OpenFile(ScriptPath(name), "wb"));
    if (!file) {
        LG("error", "monster/%s.lua cannot be created; nothing is saved\n", name.c_str());
        return Text(kTextCannotOpen);
    }
    for (int i = 0; i < scene.GetChaCnt(); ++i)
        if (const CCharacter* cha = scene.GetCha(i); IsSpawnCharacter(cha))
            WriteSpawnLine(file.get(), *cha, overrideValue);
    return Text(kTextSaved);
}

bool MatchesSeek(const CCharacter& cha, const std::string& word, int type)
{
    const CChaRecord* record = GetChaRecordInfo(cha.GetTypeID());
    return record && (word == record->szName || cha.GetTypeID() == type);
}

void SeekCharacter(CGameScene& scene, const std::string& word)
{
    // A name reads as type 0, which no spawn character has, so it can match by name only. The word
    // "12" matches type 12 or a character named "12".
    const int type = Str2Int(word);
    for (int i = 0; i < scene.GetChaCnt(); ++i) {
        CCharacter* cha = scene.GetCha(i);
        // The current main character fails the filter, so with two characters of one type,
        // repeating the word switches between them.
        if (IsSpawnCharacter(cha) && MatchesSeek(*cha, word, type)) {
            scene.SetMainCha(cha->GetID());
            return;
        }
    }
}

void ClearCharacters(CGameScene& scene)
{
    // The spawn filter is not applied here: the main character and the playable types go out of
    // use too.
    for (int i = 0; i < scene.GetChaCnt(); ++i)
        if (CCharacter* cha = scene.GetCha(i))
            cha->SetValid(false);
}

// The words that take a file name refuse anything but a plain one.
const char* CheckName(const std::string& name)
{
    if (name.empty())
        return Text(kTextNoName);
    if (!IsPlainName(name)) {
        LG("error", "monster: [%s] is not a plain file name; nothing is read or written\n", name.c_str());
        return Text(kTextNoName);
    }
    // Null means that the name is accepted; the caller returns any other result as the reply.
    return nullptr;
}

} // namespace

const char* ConsoleMonsterCommand(const char* word0, const char* word1, const char* word2)
{
    CGameScene* scene = CGameApp::GetCurScene();
    // Tested before the words are looked at, so outside editor mode no line reads or writes a
    // script.
    if (!g_Config.m_bEditor || !scene)
        return "";
    const std::string command = word0 ? word0 : "";
    const std::string name = word1 ? word1 : "";
    if (command == "load" || command == "save") {
        if (const char* refused = CheckName(name))
            return refused;
        return command == "load" ? LoadScript(*scene, name) : SaveScript(*scene, name, word2 ? word2 : "");
    }
    if (command == "seek") {
        if (name.empty())
            return Text(kTextNoName);
        SeekCharacter(*scene, name);
        // The reply is the same whether or not a character was found.
        return "";
    }
    if (command == "clear")
        ClearCharacters(*scene);
    // Reached by "clear" and also by an unknown word, which changes nothing in the scene.
    return Text(kTextDone);
}
