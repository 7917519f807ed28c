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

bool Write(const char* file, const char* section, const char* key, int value)
{
    return platform::WritePrivateProfileString(section, key, std::to_string(value), file);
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

bool CreateEmptyFile(const char* file)
{
    FILE* created = platform::OpenFile(file, "wb");
    if (!created)
        return false;
    std::fclose(created);
    return true;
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
    if (!read)
        return kMissingKey;
    helpMode = platform::GetPrivateProfileInt(kGameOption, "helpMode", 1, fileName) != 0;
    return 0;
}

// A file that cannot take the first key is made anew (empty) and the first
// key written again, so a damaged or missing file ends up whole.
int SystemSetting::Save(const char* fileName) const
{
    if (!fileName || !fileName[0])
        return kNoFileName;
    MakeFolderOf(fileName);
    if (!Write(fileName, kVideo, "texture", texture)) {
        if (!CreateEmptyFile(fileName)) {
            LG("error", "%s cannot be created; the options are not kept\n", fileName);
            return kMissingKey;
        }
        if (!Write(fileName, kVideo, "texture", texture))
            return kWriteFailed;
    }
    const struct {
        const char* section;
        const char* key;
        int value;
    } kRest[] = {
        {kVideo, "animation", animation},    {kVideo, "cameraRotate", cameraRotate}, {kVideo, "groundMark", groundMark},
        {kVideo, "depth32", depth32},        {kVideo, "quality", quality},           {kVideo, "fullScreen", fullScreen},
        {kVideo, "pixel1024", pixel1024},    {kAudio, "musicSound", musicSound},     {kAudio, "musicEffect", musicEffect},
        {kGameOption, "runMode", runMode},   {kGameOption, "helpMode", helpMode},
    };
    for (const auto& key : kRest)
        if (!Write(fileName, key.section, key.key, key.value)) {
            LG("error", "%s: [%s] %s cannot be written\n", fileName, key.section, key.key);
            return kWriteFailed;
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
