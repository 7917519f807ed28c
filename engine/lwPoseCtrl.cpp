/*
 * Plays numbered frame ranges and reports their begin, key frames and end to a callback.
 * InsertPose checks and stores the ranges, PlayPose picks one and sets the starting frame, and
 * each FrameMove then advances by the velocity, in frames per call. FrameMove gathers its events
 * in a list and calls the callback only after the playing state is up to date.
 */
#include "engine/lwPoseCtrl.h"

#include "platform/LogSink.h"

#include <algorithm>
#include <cmath>

namespace Vexlor {
namespace {

// Returns the reason a record is refused, worded to finish the log line in InsertPose, or null for
// a good one. Both ends of the range are allowed as key frames.
const char* RecordFault(const lwPoseInfo& info)
{
    if (info.end < info.start)
        return "ends before it starts";
    if (info.key_frame_num > 4)
        return "has more than four key frames";
    for (uint32_t i = 0; i < info.key_frame_num; ++i) {
        if (info.key_frame_seq[i] < info.start || info.key_frame_seq[i] > info.end)
            return "has a key frame outside its range";
    }
    return nullptr;
}

bool Loops(uint32_t type) { return type == PLAY_LOOP || type == PLAY_LOOP_SMOOTH; }

} // namespace

long lwPoseCtrl::InsertPose(const lwPoseInfo* infos, int count)
{
    if (!infos || count < 0) {
        platform::LogLine("engine", "InsertPose: no records\n");
        return LW_RET_FAILED;
    }
    // All records are checked before the first is stored, so one bad record leaves the held poses
    // and their numbers as they were.
    for (int i = 0; i < count; ++i) {
        if (const char* fault = RecordFault(infos[i])) {
            platform::LogLine("engine", "InsertPose: record %d (%u..%u) %s; no pose is added\n", i, infos[i].start,
                              infos[i].end, fault);
            return LW_RET_BAD_POSE;
        }
    }
    m_poses.insert(m_poses.end(), infos, infos + count);
    return LW_RET_OK;
}

const lwPoseInfo* lwPoseCtrl::GetPoseInfo(uint32_t pose) const
{
    return pose < m_poses.size() ? &m_poses[pose] : nullptr;
}

long lwPoseCtrl::PlayPose(uint32_t pose, uint32_t type, float frame, float velocity)
{
    const lwPoseInfo* info = GetPoseInfo(pose);
    if (!info) {
        platform::LogLine("engine", "PlayPose: pose %u is not held (%d poses)\n", pose, GetPoseNum());
        return LW_RET_FAILED;
    }
    // A velocity that is not finite would spoil m_frame for good, so it becomes 0 and the pose
    // stands still.
    m_velocity = std::isfinite(velocity) ? velocity : 0.0f;
    // Asking again for the smooth loop that is already playing changes only its velocity; the
    // frame goes on and no new begin event is sent.
    if (type == PLAY_LOOP_SMOOTH && m_playing && m_pose == pose && m_type == type)
        return LW_RET_OK;
    m_playing = true;
    m_beginPending = true;
    m_pose = pose;
    m_type = type;
    const float span = float(info->end - info->start);
    // The frame is an offset from the start, held inside the range: for a pose of 10..30, offset 5
    // gives frame 15 and offset 50 gives 30.
    m_frame = float(info->start) + (std::isfinite(frame) ? std::clamp(frame, 0.0f, span) : 0.0f);
    m_nextKey = 0;
    return LW_RET_OK;
}

long lwPoseCtrl::PlayPoseInfo(const lwPlayPoseInfo& info)
{
    // Fields not marked in the mask keep their current value, except the frame, which falls back
    // to the start of the pose. Without a pose in the mask, a marked frame has no effect.
    if (info.bit_mask & PPI_MASK_POSE) {
        const uint32_t type = info.bit_mask & PPI_MASK_TYPE ? info.type : m_type;
        const float frame = info.bit_mask & PPI_MASK_FRAME ? info.frame : 0.0f;
        const float velocity = info.bit_mask & PPI_MASK_VELOCITY ? info.velocity : m_velocity;
        return PlayPose(info.pose, type, frame, velocity);
    }
    if (info.bit_mask & PPI_MASK_TYPE)
        m_type = info.type;
    if (info.bit_mask & PPI_MASK_VELOCITY)
        m_velocity = std::isfinite(info.velocity) ? info.velocity : 0.0f;
    return LW_RET_OK;
}

void lwPoseCtrl::SetKeyFrameProc(lwPoseKeyFrameProc proc, void* data)
{
    m_proc = proc;
    m_procData = data;
}

void lwPoseCtrl::_KeysUpTo(const lwPoseInfo& info, float frame, std::vector<Event>* events)
{
    // m_nextKey remembers how far the pass has come, so a key is reported once per pass. The
    // search stops at the first key still ahead, so keys are reported in the order they are
    // stored.
    while (m_nextKey < info.key_frame_num && float(info.key_frame_seq[m_nextKey]) <= frame) {
        events->push_back(Event{POSE_EVENT_KEY, m_pose, m_nextKey});
        ++m_nextKey;
    }
}

void lwPoseCtrl::FrameMove()
{
    if (!m_playing)
        return;
    const lwPoseInfo info = m_poses[m_pose];
    std::vector<Event> events;
    // The begin event waits for the first move after PlayPose, so it reaches the callback ahead of
    // that move's keys.
    if (m_beginPending) {
        events.push_back(Event{POSE_EVENT_BEGIN, m_pose, 0});
        m_beginPending = false;
    }
    m_frame += m_velocity;
    const float end = float(info.end);
    if (m_frame < end) {
        // A pose of a single frame cannot loop, as the fmod below would divide by a zero length;
        // it ends in the last branch instead.
        _KeysUpTo(info, m_frame, &events);
    } else if (Loops(m_type) && info.end > info.start) {
        _KeysUpTo(info, end, &events);
        events.push_back(Event{POSE_EVENT_END, m_pose, 0});
        // What runs past the end carries over: in 10..30, frame 28 with velocity 5 reaches 33 and
        // goes on at 13. A step longer than the whole range still sends just one end and one
        // begin.
        m_frame = float(info.start) + std::fmod(m_frame - end, end - float(info.start));
        events.push_back(Event{POSE_EVENT_BEGIN, m_pose, 0});
        m_nextKey = 0;
        // Keys between the start and the new frame belong to the new pass, so they follow its
        // begin event.
        _KeysUpTo(info, m_frame, &events);
    } else {
        m_frame = end;
        _KeysUpTo(info, end, &events);
        events.push_back(Event{POSE_EVENT_END, m_pose, 0});
        m_playing = false;
    }
    if (!m_proc)
        return;
    // The callback may start another pose or set another callback: the list is complete by now,
    // and these copies keep the whole batch going to the same receiver.
    const lwPoseKeyFrameProc proc = m_proc;
    void* data = m_procData;
    for (const Event& event : events)
        proc(event.kind, event.pose, event.key, data);
}

} // namespace Vexlor
