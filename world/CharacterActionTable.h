#pragma once
// The character action table ("scripts\txt\CharacterAction.tx"): for every
// character type, the frames of the model's animation that make up each game
// pose and where its key frames lie. Read once at start-up and kept for the
// whole process; a character model reads its type's entry when it loads its
// poses.
//
// The file is text. A line whose first character (after spaces) is not a
// tab names a character type by its first token; the tab-led lines after it
// are that type's poses: pose id, start frame, end frame, then up to four key
// frames. Tokens are separated by blanks, commas and tabs; empty lines and
// lines starting with "//" are skipped anywhere.
//
//   1
//   	1	0	29
//   	3	30	59	44
//
// Type and pose ids are kept in 1..32767; a line naming another is skipped
// with a log line. Lines are at most 1023 bytes; a longer one is cut.
#include <cstdint>
#include <string>
#include <vector>

struct ChaPoseInfo {
    int16_t sPoseID = 0;  // 0: no such pose
    int32_t lStart = 0;
    int32_t lEnd = 0;
    int32_t lKeyFrame[4] = {};
    int32_t lKeyFrameNum = 0;
};

struct ChaActionInfo {
    int16_t sCharacterType = 0;  // 0: no entry
    // The highest pose id of the type; the records of pPoses.
    int16_t sMaxPose = 0;
    int16_t sPoseNum = 0;
    // By pose id - 1; owned by the table. Null when the type has no poses.
    ChaPoseInfo* pPoses = nullptr;
};

class CharacterActionTable {
public:
    static constexpr size_t kMaxLine = 1023;

    // Replaces what the table held. False when the file cannot be read.
    bool Load(const char* path);
    void Clear();
    // Copies the type's entry out; false for a type without one.
    bool Find(int typeId, ChaActionInfo* out) const;

    int16_t GetSize() const { return m_sSize; }
    int16_t GetCharacterNum() const { return m_sCharacterNum; }

private:
    struct Line {
        int number;
        std::string text;
    };
    enum class LineKind { Skipped, Character, Pose };

    static bool _ReadLines(const char* path, std::vector<Line>* lines);
    static LineKind _Kind(const std::string& text);
    static std::vector<int> _Numbers(const std::string& text);
    static bool _IsValidId(int id, const char* what, const char* path, int lineNo);
    bool _ReadCharacter(const std::vector<Line>& lines, size_t first, int typeId, const char* path);
    void _ReadPoses(const std::vector<Line>& lines, size_t first, size_t last, ChaActionInfo& entry,
                    const char* path);

    int16_t m_sSize = 0;
    int16_t m_sCharacterNum = 0;
    std::vector<ChaActionInfo> m_Entries;
    std::vector<std::vector<ChaPoseInfo>> m_Poses;
};

// The process's table.
CharacterActionTable& GetChaActionTable();
// Loads "scripts\txt\CharacterAction.tx" into the process's table.
bool LoadChaActionTable();
bool FindChaAction(int typeId, ChaActionInfo* out);
