#include "ui/SystemSetting.h"

#include "app/CGameApp.h"
#include "base/GameConfig.h"
#include "base/LG.h"
#include "platform/Path.h"
#include "platform/PrivateProfile.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kVideo = "video";
constexpr const char* kAudio = "audio";
constexpr const char* kGameOption = "gameOption";

// A key of the file and where it lives in the record.
struct IntKey {
    const char* section;
    const char* key;
    int32_t SystemSetting::* field;
    int max;
};
struct BoolKey {
    const char* section;
    const char* key;
    bool SystemSetting::* field;
};

// Reads one key; false when it is missing.
bool ReadInt(const char* file, const IntKey& key, SystemSetting& setting)
{
    const int value = platform::GetPrivateProfileInt(key.section, key.key, SystemSetting::kMissingKey, file);
    if (value == SystemSetting::kMissingKey)
        return false;
    setting.*key.field = std::clamp(value, 0, key.max);
    return true;
}

bool ReadBool(const char* file, const BoolKey& key, SystemSetting& setting)
{
    const int value = platform::GetPrivateProfileInt(key.section, key.key, SystemSetting::kMissingKey, file);
    if (value == SystemSetting::kMissingKey)
        return false;
    setting.*key.field = value != 0;
    return true;
}

// The damaged lines go with the write, as with a save of every key.
bool Write(const char* file, const char* section, const char* key, int value)
{
    return platform::WritePrivateProfileStrings({{section, key, std::to_string(value)}}, file);
}

// The folder of the file ("user" of "user\system.ini"), made when missing.
void MakeFolderOf(std::string_view file)
{
    const size_t slash = file.find_last_of("/\\");
    if (slash == std::string_view::npos || slash == 0)
        return;
    const std::string_view folder = file.substr(0, slash);
    if (!platform::IsDirectory(folder) && !platform::MakeDirectory(folder))
        LG("error", "%.*s cannot be created for the options file\n", static_cast<int>(folder.size()), folder.data());
}

// A damaged file is named in the log; its options fall back to the
// defaults from the first key it lacks, and the next save leaves the damage out.
void ReportDamage(const char* file, int result)
{
    const std::vector<int> damaged = platform::DamagedProfileLines(file);
    if (!damaged.empty())
        LG("error", "%s is damaged (%zu unreadable lines, the first line %d); they are left out when it is next saved\n",
           file, damaged.size(), damaged.front());
    if (result == SystemSetting::kMissingKey && platform::PathExists(file))
        LG("error", "%s lacks some options; those and the ones after them take their defaults\n", file);
}

} // namespace

int SystemSetting::Load(const char* fileName)
{
    if (!fileName || !fileName[0])
        return kNoFileName;
    // The keys in the file's order: texture, the four switches, quality, the
    // two screen switches, the two volumes, the run mode.
    const bool read = ReadInt(fileName, {kVideo, "texture", &SystemSetting::texture, kMaxTexture}, *this) &&
                      ReadBool(fileName, {kVideo, "animation", &SystemSetting::animation}, *this) &&
                      ReadBool(fileName, {kVideo, "cameraRotate", &SystemSetting::cameraRotate}, *this) &&
                      ReadBool(fileName, {kVideo, "groundMark", &SystemSetting::groundMark}, *this) &&
                      ReadBool(fileName, {kVideo, "depth32", &SystemSetting::depth32}, *this) &&
                      ReadInt(fileName, {kVideo, "quality", &SystemSetting::quality, kMaxQuality}, *this) &&
                      ReadBool(fileName, {kVideo, "fullScreen", &SystemSetting::fullScreen}, *this) &&
                      ReadBool(fileName, {kVideo, "pixel1024", &SystemSetting::pixel1024}, *this) &&
                      ReadInt(fileName, {kAudio, "musicSound", &SystemSetting::musicSound, kMaxVolume}, *this) &&
                      ReadInt(fileName, {kAudio, "musicEffect", &SystemSetting::musicEffect, kMaxVolume}, *this) &&
                      ReadBool(fileName, {kGameOption, "runMode", &SystemSetting::runMode}, *this);
    if (!read) {
        ReportDamage(fileName, kMissingKey);
        return kMissingKey;
    }
    helpMode = platform::GetPrivateProfileInt(kGameOption, "helpMode", 1, fileName) != 0;
    ReportDamage(fileName, 0);
    return 0;
}

// Every key in one write of the whole file (renamed over the old one), so a
// program killed meanwhile leaves the old options or the new ones whole; the
// lines of a damaged file are left out.
int SystemSetting::Save(const char* fileName) const
{
    if (!fileName || !fileName[0])
        return kNoFileName;
    MakeFolderOf(fileName);
    const struct {
        const char* section;
        const char* key;
        int value;
    } kKeys[] = {
        {kVideo, "texture", texture},        {kVideo, "animation", animation},       {kVideo, "cameraRotate", cameraRotate},
        {kVideo, "groundMark", groundMark},  {kVideo, "depth32", depth32},           {kVideo, "quality", quality},
        {kVideo, "fullScreen", fullScreen},  {kVideo, "pixel1024", pixel1024},       {kAudio, "musicSound", musicSound},
        {kAudio, "musicEffect", musicEffect}, {kGameOption, "runMode", runMode},     {kGameOption, "helpMode", helpMode},
    };
    std::vector<platform::ProfileEntry> entries;
    for (const auto& key : kKeys)
        entries.push_back({key.section, key.key, std::to_string(key.value)});
    if (!platform::WritePrivateProfileStrings(entries, fileName)) {
        LG("error", "%s cannot be written; the options of this run are not kept\n", fileName);
        return platform::PathExists(fileName) ? kWriteFailed : kMissingKey;
    }
    return 0;
}

bool SystemSetting::WriteHelpMode() const
{
    constexpr const char* kHelpModeFile = "./user/system.ini";
    MakeFolderOf(kHelpModeFile);
    if (Write(kHelpModeFile, kGameOption, "helpMode", helpMode))
        return true;
    LG("error", "%s cannot be written; the help mode %d holds for this run only\n", kHelpModeFile, helpMode ? 1 : 0);
    return false;
}

void SystemSetting::ApplyAudio() const
{
    SetSoundVolume(static_cast<float>(musicEffect) / kMaxVolume);
    CGameApp::SetMusicVolume(static_cast<float>(musicSound) / kMaxVolume);
}

void SystemSetting::ApplyRunMode() const { g_Config.SetRunMode(runMode); }
