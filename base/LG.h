#pragma once
// The program's one logging call. Each named channel ("init", "error",
// "table", ...) is one text file "<channel>.log" in the log folder; lines carry
// a local time stamp. A text that begins with "msg" is tagged [MSG] and, when
// message boxes are on, also shown to the user in a box captioned "LOG".
// Any thread may log; logging never throws to its caller.
//
// Channel names that differ only in letter case share one channel and one
// file, named in lower case: "Error", "error" and "ERROR" all write
// "error.log", whichever spelling comes first.
#include "engine/LGInfo.h"
#include "platform/Path.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

void LG(const char* name, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The switch of LG_Enable, read inline.
extern std::atomic<bool> g_bLGEnabled;
// Whether LG writes at all: a caller checks it before working out the
// values of lines that are written only when logging is on.
inline bool LG_IsOn() { return g_bLGEnabled.load(std::memory_order_relaxed); }

void LG_Enable(bool enable);
void LG_EnableMsgBox(bool enable);

// While one lives on a thread, the "msg" texts that thread logs are written
// as usual but raise no box: what the server sends must never put a
// developer's box in front of the player.
class LG_MsgBoxMute {
public:
    LG_MsgBoxMute();
    ~LG_MsgBoxMute();
    LG_MsgBoxMute(const LG_MsgBoxMute&) = delete;
    LG_MsgBoxMute& operator=(const LG_MsgBoxMute&) = delete;
};
void LG_SetDir(const char* dir);
std::string LG_GetDir();
// The file a channel writes: the file it has open, which stays in the folder
// it was opened in, else "<log folder>/<channel file name>.log".
std::string LG_GetChannelPath(const char* name);
void LG_CloseAll();
void LG_SetEraseMode(bool erase);

// The start-up logs before it knows its own log folder (the configuration
// it reads says whether to log at all, and the running-copy counter names
// the folder). While held, lines wait in memory with their time stamps and
// open no file; LG_ReleaseHeld writes them, in their order, to their
// channels in the folder then set, after the folder's files were begun anew,
// so they land where the rest of the run's lines are and stay there. A "msg"
// text still raises its box at once. Lines past kMaxHeldLines are counted,
// and the count is written in their stead.
constexpr size_t kMaxHeldLines = 1000;
void LG_HoldUntilReleased();
// Writes the held lines (dropped when logging was switched off meanwhile)
// and ends the holding; does nothing when nothing is held.
void LG_ReleaseHeld();

// One channel and its file. A channel never fills the disk: a line that
// comes again and again (a missing picture asked for every frame) is written
// kRepeatBurst times in a row, then at most once a second, each time with the
// count of the copies left out; and a file that grows past kMaxFileBytes is
// renamed to "<name>.log.old" (replacing the one before) and begun anew.
class CLog2 {
public:
    static constexpr uint32_t kRepeatBurst = 10;
    static constexpr uint32_t kRepeatIntervalMs = 1000;
    static constexpr long kMaxFileBytes = 4L * 1024 * 1024;

    CLog2() = default;
    // Throws std::logic_error("Open file failed\n") when the file cannot be opened.
    CLog2(const std::string& name, const std::string& extension);
    CLog2(const CLog2&) = delete;
    CLog2& operator=(const CLog2&) = delete;

    void SetName(const std::string& name, const std::string& extension);
    bool Open();
    void Close();
    void Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Writes a finished text as it stands; a percent sign stays a percent sign.
    void WriteText(const char* text);
    // Writes a text under the time stamp it was logged at, raising no box.
    void WriteStamped(const char* text, const char* stamp);

    const std::string& GetName() const { return m_name; }
    // The open file's path, else the path the next opening takes.
    std::string GetPath();

private:
    std::string _Path() const;
    // Under the lock: false when the text is a repeat to leave out now.
    bool _TakeRepeat(const char* text, const char* stamp);
    void _RollWhenFull();

    std::string m_name;
    std::string m_extension;
    platform::FilePtr m_file;
    std::string m_openPath;
    std::recursive_mutex m_lock;
    std::string m_lastText;
    uint32_t m_repeats = 0;
    uint32_t m_leftOut = 0;
    uint32_t m_lastWriteTick = 0;
};

// Owns every channel; created on first use and alive until the process ends.
class CLog2Mgr {
public:
    static CLog2Mgr* Inst();

    CLog2* Add(const std::string& name, const std::string& extension);
    // The file of a known channel (CLog2::GetPath); null when none is known.
    CLog2* Find(const std::string& name);
    void CloseAll();
    void SetDir(const std::string& dir);
    std::string GetDir();
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Reopens the manager's own channel "LGMgr" in the current folder.
    void ReopenOwnChannel();

    CLog2Mgr();
    ~CLog2Mgr();
    CLog2Mgr(const CLog2Mgr&) = delete;
    CLog2Mgr& operator=(const CLog2Mgr&) = delete;

private:
    // Keyed by the lower-case file name.
    std::map<std::string, std::unique_ptr<CLog2>> m_channels;
    std::mutex m_lock;
    CLog2 m_own;
};

// The folder in which the open-log command looks for a channel's file: the
// current log folder. It deletes nothing.
class CLogMgr {
public:
    static CLogMgr& I();
    std::string GetDir() const { return LG_GetDir(); }
};
