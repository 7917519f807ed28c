#pragma once
// Poses of a model and the clock that plays them.
//
// A pose is a frame range of the model's animation with up to four key
// frames (absolute frame numbers inside the range). A playing pose advances
// `velocity` frames at each FrameMove: the callers' velocity already holds
// their frame rate, so 1.0 plays one animation frame per frame step.
//
// Events go to the owner's key-frame callback (kind, pose, key, data):
//   kind 0 (the pose began) at the first FrameMove after a play, never
//   inside the play call (that step also moves the clock); kind 2 (key frame i) once for each key frame the
//   step reached, in order; kind 1 (the pose ended) when the step reached
//   the end frame. Play types 2 and 5 loop: at each wrap the pose ends and
//   begins again, and 5 keeps the current frame when the pose playing is
//   asked for again. The other types play once and hold the last frame.
// A step first moves the clock, then reports its events; a callback that
// plays another pose starts it without cutting the events of this step,
// and the new pose begins at the next FrameMove.
#include <cstdint>
#include <vector>

namespace Vexlor {

struct lwPoseInfo {
    uint32_t start;
    uint32_t end;
    uint32_t key_frame_seq[4];
    uint32_t key_frame_num;
};
static_assert(sizeof(lwPoseInfo) == 28, "a pose record is seven 32-bit values");

enum : uint32_t {
    PLAY_ONCE = 1,
    PLAY_LOOP = 2,
    PLAY_FRAME = 3,
    PLAY_ONCE_SMOOTH = 4,
    PLAY_LOOP_SMOOTH = 5,
};

enum : uint32_t {
    POSE_EVENT_BEGIN = 0,
    POSE_EVENT_END = 1,
    POSE_EVENT_KEY = 2,
};

// The members a play applies, by bit_mask.
enum : uint32_t {
    PPI_MASK_POSE = 0x01,
    PPI_MASK_TYPE = 0x02,
    PPI_MASK_VELOCITY = 0x04,
    PPI_MASK_FRAME = 0x08,
};

struct lwPlayPoseInfo {
    uint32_t bit_mask = 0;
    uint32_t pose = 0;
    uint32_t type = PLAY_ONCE;
    float frame = 0.0f;
    float velocity = 1.0f;
};

using lwPoseKeyFrameProc = void (*)(uint32_t kind, uint32_t pose, uint32_t key, void* data);

constexpr long LW_RET_OK = 0;
constexpr long LW_RET_FAILED = -1;
constexpr long LW_RET_BAD_POSE = -2;

class lwPoseCtrl {
public:
    // Adds the records after those already held, all or none: a record
    // ending before it starts, with more than four key frames or a key
    // outside its range gives LW_RET_BAD_POSE with a log line.
    long InsertPose(const lwPoseInfo* infos, int count);
    int GetPoseNum() const { return int(m_poses.size()); }
    // Null for a pose that is not held.
    const lwPoseInfo* GetPoseInfo(uint32_t pose) const;

    // Plays a held pose from start + frame (within the range).
    long PlayPose(uint32_t pose, uint32_t type, float frame, float velocity);
    // Applies the members the mask names; a pose member plays that pose.
    long PlayPoseInfo(const lwPlayPoseInfo& info);
    void SetKeyFrameProc(lwPoseKeyFrameProc proc, void* data);

    void FrameMove();

    bool IsPlaying() const { return m_playing; }
    uint32_t GetCurPose() const { return m_pose; }
    uint32_t GetPlayType() const { return m_type; }
    float GetCurFrame() const { return m_frame; }
    float GetVelocity() const { return m_velocity; }
    void SetVelocity(float velocity) { m_velocity = velocity; }

private:
    struct Event {
        uint32_t kind;
        uint32_t pose;
        uint32_t key;
    };
    void _KeysUpTo(const lwPoseInfo& info, float frame, std::vector<Event>* events);

    std::vector<lwPoseInfo> m_poses;
    bool m_playing = false;
    bool m_beginPending = false;
    uint32_t m_pose = 0;
    uint32_t m_type = PLAY_ONCE;
    float m_frame = 0.0f;
    float m_velocity = 1.0f;
    uint32_t m_nextKey = 0;
    lwPoseKeyFrameProc m_proc = nullptr;
    void* m_procData = nullptr;
};

} // namespace Vexlor
