#pragma once
// The player's options, kept in the user options file "user\system.ini"
// (sections "video", "audio" and "gameOption", one decimal number a key).
// The file is read once before the window opens, applied at start and
// through the option windows, and written back when the game UI ends.
#include <cstdint>

struct SystemSetting {
    // The whole file is dropped when one of its first eleven keys is
    // missing (or holds -2).
    static constexpr int kMissingKey = -2;
    static constexpr int kNoFileName = -3;
    // Save: a later key that cannot be written.
    static constexpr int kWriteFailed = -1;
    static constexpr int kMaxTexture = 2;
    static constexpr int kMaxQuality = 2;
    static constexpr int kMaxVolume = 10;

    int32_t texture = 0;  // texture detail, 0 the best
    bool animation = true;
    bool cameraRotate = true;
    bool groundMark = true;  // character shadows and footprints
    bool depth32 = true;
    int32_t quality = 0;
    bool fullScreen = false;
    bool pixel1024 = false;
    int32_t musicSound = 5;   // 0..10
    int32_t musicEffect = 10; // 0..10
    bool runMode = true;
    // The option the server keeps for the player (sent with command 34,
    // given back on entering a map); never in the file.
    bool lockMode = false;
    bool helpMode = false;

    // 0, kNoFileName, or kMissingKey at the first missing key, the keys
    // before it already taken. helpMode alone reads 1 when missing. Numbers
    // are bounded to their ranges; a boolean is any value but 0.
    int Load(const char* fileName);
    // Writes the twelve keys (all but lockMode) in order, in one write of the
    // whole file renamed over the old one, creating the file's folder when
    // missing; the lines of a damaged file are left out. 0, kNoFileName,
    // kMissingKey when the file cannot even be created, or kWriteFailed.
    int Save(const char* fileName) const;

    // The help mode goes into the file at once whenever it changes; false
    // (logged) when the file cannot be written.
    bool WriteHelpMode() const;

    // Effect volume musicEffect / 10, music volume musicSound / 10.
    void ApplyAudio() const;
    void ApplyRunMode() const;
};
