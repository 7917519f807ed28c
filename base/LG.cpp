/*
 * Turns a printf-style call into a time-stamped line in the file of its named channel. LG formats
 * the text on the stack, then either parks it in memory while lines are held or asks the manager
 * for the channel, which is built and opened at its first line. The channel drops fast repeats,
 * writes, flushes and renames its file when it is full. The folder, the switches and the held
 * lines sit in one shared Settings object. The folder is read only when a file is opened, so an
 * open channel moves to a new folder only after it has been closed.
 */
#include "base/LG.h"

#include "base/Utils.h"
#include "platform/GbkText.h"
#include "platform/LogSink.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"
#include "platform/Tick.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <new>
#include <stdexcept>
#include <sys/resource.h>
#include <vector>

namespace {

// Counts the terminating zero: a text of 8191 bytes fits. LG drops a longer one whole, while
// CLog2::Write and CLog2Mgr::Log cut it.
constexpr size_t kTextBuffer = 8192;

// Set when the manager is destroyed at exit. From then on Inst returns null, so a late LG call
// from another static's destructor does nothing instead of using a dead object.
std::atomic<bool> g_managerGone{false};

// The facility's process-wide switches. They are plain flags to readers; the
// folder name is guarded because a channel may open while another thread
// moves the folder.
struct HeldLine {
    std::string channel;
    std::string stamp;
    std::string text;
};

struct Settings {
    std::atomic<bool> msgBox{true};
    std::atomic<bool> eraseMode{false};
    std::mutex dirLock;
    std::string dir = "log";
    // Ends only under heldLock, together with the emptying of held; heldLeftOut is guarded by the
    // same lock.
    std::atomic<bool> holding{false};
    std::mutex heldLock;
    std::vector<HeldLine> held;
    size_t heldLeftOut = 0;
};

// A depth rather than a flag, so the end of an inner mute does not lift the outer one.
thread_local int t_msgBoxMutes = 0;

Settings& TheSettings()
{
    // The manager's constructor reaches this through CurrentDir, so the settings are complete
    // before the manager is and are destroyed after it.
    static Settings s_settings;
    return s_settings;
}

std::string CurrentDir()
{
    Settings& s = TheSettings();
    std::lock_guard<std::mutex> guard(s.dirLock);
    return s.dir;
}

void MakeStamp(char (&stamp)[100])
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0, hence the + 1: 5 March, 14:07:09 gives "03-05 14:07:09".
    std::snprintf(stamp, sizeof(stamp), "%02d-%02d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec);
}

// The count of repeats left out since the last line written, once.
void WriteLeftOut(FILE* file, const char* stamp, uint32_t& leftOut)
{
    if (leftOut > 0 && file)
        std::fprintf(file, "[%s]the line above came %u more times, left out of this log\n", stamp, leftOut);
    leftOut = 0;
}

// A channel's key and file name: its name with the letters A-Z in lower
// case, so "Error", "error" and "ERROR" write one file "error.log" whichever
// spelling came first. The second byte of a two-byte character stays.
// Channel names can come from other players (a character's log carries its
// name): a byte that would leave the log folder, start a folder, hide the
// file or break the line is written as '%' and two hex digits, a trail byte
// 0x5C as well, so every channel file stays in the log folder.
std::string ChannelFileName(const std::string& name)
{
    static const char kHex[] = "0123456789ABCDEF";
    const std::string lowered = platform::LowerText(name);
    std::string file;
    for (size_t i = 0; i < lowered.size(); ++i) {
        const auto c = static_cast<unsigned char>(lowered[i]);
        // '%' is escaped too, so an escaped name cannot meet a literal one: "a/b" becomes "a%2Fb",
        // while a channel called "a%2Fb" becomes "a%252fb". A second pass would therefore change
        // the name again; hand this function raw names only.
        if (c == '/' || c == '\\' || c == '%' || c < 0x20 || c == 0x7F || (i == 0 && c == '.')) {
            file += '%';
            file += kHex[c >> 4];
            file += kHex[c & 0x0F];
        } else {
            file += static_cast<char>(c);
        }
    }
    return file;
}

// A bare "msg" has nothing after the tag and counts as ordinary text.
bool IsMsgText(const char* text) { return std::strlen(text) > 3 && std::strncmp(text, "msg", 3) == 0; }

void ShowWhenMsg(const char* text)
{
    if (IsMsgText(text) && TheSettings().msgBox && t_msgBoxMutes == 0)
        platform::MessageBox(text + 3, "LOG", platform::MB_OK);
}

// False when lines are not held now, and the caller writes the line itself.
bool HoldLine(const char* channel, const char* text)
{
    Settings& s = TheSettings();
    if (!s.holding.load(std::memory_order_acquire))
        return false;
    std::lock_guard<std::mutex> guard(s.heldLock);
    // Asked again under the lock, because LG_ReleaseHeld may have ended the holding since the
    // first look. Without this the line would be added to a list that has already been taken away.
    // The first look keeps ordinary lines off the lock.
    if (!s.holding)
        return false;
    if (s.held.size() < kMaxHeldLines) {
        char stamp[100];
        MakeStamp(stamp);
        s.held.push_back({channel, stamp, text});
    } else {
        ++s.heldLeftOut;
    }
    return true;
}

// Lets the layers below the application log into LG channels.
void LogSinkToLG(const char* channel, const char* text) { LG(channel, "%s", text); }

// Keeps many channel files open at once, as every channel holds its file.
void RaiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    const rlim_t wanted = 2048;
    // The soft limit is raised only if the hard limit allows the whole 2048: 256 with a hard limit
    // of 4096 becomes 2048, with a hard limit of 1024 it stays 256.
    if (limit.rlim_cur < wanted && (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted)) {
        limit.rlim_cur = wanted;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

// ---- CLog2 ----

CLog2::CLog2(const std::string& name, const std::string& extension) : m_name(name), m_extension(extension)
{
    if (!Open())
        throw std::logic_error("Open file failed\n");
}

void CLog2::SetName(const std::string& name, const std::string& extension)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_name = name;
    m_extension = extension;
}

std::string CLog2::_Path() const
{
    std::string path = CurrentDir();
    path += "/";
    path += m_name;
    if (!m_extension.empty()) {
        path += ".";
        path += m_extension;
    }
    return path;
}

bool CLog2::Open()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (m_file)
        return true;
    const std::string path = _Path();
    // "a+" keeps what the file holds; erase mode skips it, so that "w" empties the file.
    FILE* f = TheSettings().eraseMode ? nullptr : platform::OpenFile(path, "a+");
    if (!f)
        f = platform::OpenFile(path, "w");
    m_file.reset(f);
    // Kept because the folder or name may change while the file is open; GetPath and _RollWhenFull
    // must go on using the path really opened.
    m_openPath = path;
    return m_file != nullptr;
}

std::string CLog2::GetPath()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return m_file ? m_openPath : _Path();
}

void CLog2::Close()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The count of left-out repeats belongs to the file they were left out
    // of, not to the next file this channel opens.
    char stamp[100];
    MakeStamp(stamp);
    WriteLeftOut(m_file.get(), stamp, m_leftOut);
    // Forgetting the text makes the first line after a reopening count as new, even if it equals
    // the last one before.
    m_lastText.clear();
    m_repeats = 0;
    m_file.reset();
}

void CLog2::Write(const char* format, ...)
{
    char text[kTextBuffer];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    WriteText(text);
}

void CLog2::WriteText(const char* text)
{
    char stamp[100];
    MakeStamp(stamp);
    WriteStamped(text, stamp);
    // Comes after WriteStamped has released the channel's lock, so other threads can still write
    // to the channel while the box is up.
    ShowWhenMsg(text);
}

void CLog2::WriteStamped(const char* text, const char* stamp)
{
    // Does nothing for an open file. After a Close it opens the channel again, in the folder set
    // by then.
    Open();
    const bool isMsg = IsMsgText(text);
    const char* body = isMsg ? text + 3 : text;
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (!_TakeRepeat(text, stamp) || !m_file)
        return;
    std::fprintf(m_file.get(), isMsg ? "[%s][MSG]%s" : "[%s]%s", stamp, body);
    // A text without its line end still makes a line of its own, so the next
    // one never runs on behind it.
    const size_t length = std::strlen(body);
    if (length == 0 || body[length - 1] != '\n')
        std::fputc('\n', m_file.get());
    // Flushed line by line, so a crash of the program does not lose lines already written.
    std::fflush(m_file.get());
    _RollWhenFull();
}

bool CLog2::_TakeRepeat(const char* text, const char* stamp)
{
    const uint32_t now = platform::GetTickCount();
    const bool repeat = m_lastText == text;
    // The first copy sets m_repeats to 0 and the next ten raise it to 10, so eleven lines are
    // written. From the twelfth on, a copy is left out if under 1000 ms have passed since the last
    // written one. The unsigned difference stays right when the tick count wraps. Only the
    // directly preceding text is compared, so two alternating texts are never repeats.
    if (repeat && ++m_repeats > kRepeatBurst && now - m_lastWriteTick < kRepeatIntervalMs) {
        ++m_leftOut;
        return false;
    }
    // Written before the new line, so that "the line above" is the repeated one.
    WriteLeftOut(m_file.get(), stamp, m_leftOut);
    if (!repeat) {
        m_lastText = text;
        m_repeats = 0;
    }
    m_lastWriteTick = now;
    return true;
}

void CLog2::_RollWhenFull()
{
    if (std::ftell(m_file.get()) <= kMaxFileBytes)
        return;
    m_file.reset();
    const std::string old = m_openPath + ".old";
    // The rename replaces an earlier ".old" file. If it fails, the full file is deleted, as the
    // channel must start small again either way.
    if (std::rename(m_openPath.c_str(), old.c_str()) != 0)
        std::remove(m_openPath.c_str());
    // If this fails, m_file is null and the next WriteStamped tries to open the channel again.
    m_file.reset(platform::OpenFile(m_openPath, "w"));
}

// ---- CLog2Mgr ----

CLog2Mgr* CLog2Mgr::Inst()
{
    if (g_managerGone.load(std::memory_order_acquire))
        return nullptr;
    // A function-local static is built once, under the run-time's own lock.
    static CLog2Mgr s_manager;
    return &s_manager;
}

CLog2Mgr::CLog2Mgr()
{
    RaiseOpenFileLimit();
    MakeDirPath(CurrentDir().c_str());
    m_own.SetName("LGMgr", "log");
    m_own.Open();
    // Installed last: a text arriving through the sink calls LG and so Inst, which must not be
    // entered again on this thread while the static manager is still being built.
    platform::SetLogSink(&LogSinkToLG);
}

CLog2Mgr::~CLog2Mgr()
{
    platform::SetLogSink(nullptr);
    g_managerGone.store(true, std::memory_order_release);
}

void CLog2Mgr::ReopenOwnChannel()
{
    m_own.Close();
    m_own.Open();
}

CLog2* CLog2Mgr::Find(const std::string& name)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_channels.find(ChannelFileName(name));
    return it == m_channels.end() ? nullptr : it->second.get();
}

CLog2* CLog2Mgr::Add(const std::string& name, const std::string& extension)
{
    const std::string fileName = ChannelFileName(name);
    // Held while the file is opened, so two threads logging to a new channel build it once. The
    // returned pointer stays valid outside the lock, because channels are closed but not removed
    // from the map while the manager lives.
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_channels.find(fileName);
    if (it != m_channels.end())
        return it->second.get();
    // Keeps a failed opening from throwing into the code that logs. The failed channel is not
    // stored, so its next line tries again.
    try {
        auto channel = std::make_unique<CLog2>(fileName, extension);
        CLog2* raw = channel.get();
        m_channels.emplace(fileName, std::move(channel));
        m_own.Write("Add LG [%s]\n", name.c_str());
        return raw;
    } catch (const std::bad_alloc&) {
        m_own.Write("Failed to new CLog2([%s.%s])\n", name.c_str(), extension.c_str());
    } catch (const std::logic_error& e) {
        m_own.WriteText(e.what());
    } catch (...) {
        m_own.Write("Unknown exception raised from new [%s.%s]\n", name.c_str(), extension.c_str());
    }
    return nullptr;
}

void CLog2Mgr::CloseAll()
{
    m_own.WriteText("Close All LG\n");
    try {
        std::lock_guard<std::mutex> guard(m_lock);
        const uint32_t start = platform::GetTickCount();
        uint32_t closing = 0;
        for (auto& [name, channel] : m_channels) {
            const uint32_t before = platform::GetTickCount();
            // Closes the file but keeps the channel, whose next line opens it again.
            channel->Close();
            closing += platform::GetTickCount() - before;
        }
        const uint32_t whole = platform::GetTickCount() - start;
        m_own.Write("CloseAll consume %ds\n", static_cast<int>(whole / 1000));
        m_own.Write("Close consume %ds\n", static_cast<int>(closing / 1000));
    } catch (...) {
        m_own.WriteText("Unknown excepton raised from CLog2Mgr::CloseAll()\n");
    }
}

void CLog2Mgr::SetDir(const std::string& dir)
{
    {
        Settings& s = TheSettings();
        std::lock_guard<std::mutex> guard(s.dirLock);
        s.dir = dir;
    }
    MakeDirPath(dir.c_str());
}

std::string CLog2Mgr::GetDir() { return CurrentDir(); }

void CLog2Mgr::Log(const char* format, ...)
{
    char text[kTextBuffer];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    m_own.WriteText(text);
}

// ---- facade ----

std::atomic<bool> g_bLGEnabled{true};

void LG(const char* name, const char* format, ...)
{
    if (!LG_IsOn() || !name)
        return;
    CLog2Mgr* mgr = CLog2Mgr::Inst();
    if (!mgr)
        return;
    char text[kTextBuffer];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    if (length < 0 || static_cast<size_t>(length) >= sizeof(text)) {
        mgr->Log("stack buffer overflow when LG [%s]\n", name);
        return;
    }
    // The box is raised here because LG_ReleaseHeld later writes through WriteStamped, which shows
    // none.
    if (HoldLine(name, text)) {
        ShowWhenMsg(text);
        return;
    }
    if (CLog2* channel = mgr->Add(name, "log"))
        channel->WriteText(text);
}

void LG_Enable(bool enable)
{
    // Inst builds the manager if needed; once it is gone, the switch is left as it is.
    if (CLog2Mgr::Inst())
        g_bLGEnabled = enable;
}

LG_MsgBoxMute::LG_MsgBoxMute() { ++t_msgBoxMutes; }

LG_MsgBoxMute::~LG_MsgBoxMute() { --t_msgBoxMutes; }

void LG_EnableMsgBox(bool enable)
{
    if (CLog2Mgr::Inst())
        TheSettings().msgBox = enable;
}

void LG_SetDir(const char* dir)
{
    CLog2Mgr* mgr = CLog2Mgr::Inst();
    if (!mgr || !dir)
        return;
    // The folder must be set and made first, as the reopening reads it. Other open channels stay
    // in the old folder until LG_CloseAll.
    mgr->SetDir(dir);
    mgr->ReopenOwnChannel();
}

std::string LG_GetDir() { return CurrentDir(); }

std::string LG_GetChannelPath(const char* name)
{
    const std::string channel = name ? name : "";
    CLog2Mgr* mgr = CLog2Mgr::Inst();
    // Find rather than Add, so that asking for a path creates no channel and no file.
    if (CLog2* known = mgr ? mgr->Find(channel) : nullptr)
        return known->GetPath();
    return CurrentDir() + "/" + ChannelFileName(channel) + ".log";
}

void LG_CloseAll()
{
    if (CLog2Mgr* mgr = CLog2Mgr::Inst())
        mgr->CloseAll();
}

void LG_SetEraseMode(bool erase)
{
    if (CLog2Mgr::Inst())
        TheSettings().eraseMode = erase;
}

void LG_HoldUntilReleased() { TheSettings().holding.store(true, std::memory_order_release); }

void LG_ReleaseHeld()
{
    Settings& s = TheSettings();
    std::vector<HeldLine> lines;
    size_t leftOut = 0;
    {
        std::lock_guard<std::mutex> guard(s.heldLock);
        if (!s.holding)
            return;
        // Taken out under the lock but written after it, so logging threads do not wait for the
        // files. Once holding is false they write directly, and their lines can land before held
        // ones.
        lines.swap(s.held);
        leftOut = s.heldLeftOut;
        s.heldLeftOut = 0;
        s.holding = false;
    }
    CLog2Mgr* mgr = CLog2Mgr::Inst();
    if (!mgr || !LG_IsOn())
        return;
    for (const HeldLine& line : lines)
        if (CLog2* channel = mgr->Add(line.channel, "log"))
            channel->WriteStamped(line.text.c_str(), line.stamp.c_str());
    if (leftOut > 0)
        mgr->Log("%zu lines logged before the log folder was set were left out\n", leftOut);
}

CLogMgr& CLogMgr::I()
{
    static CLogMgr s_manager;
    return s_manager;
}
