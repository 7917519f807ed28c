/*
 * Reads the action text file into one entry per character type and finds entries by type id. Load
 * takes all lines into memory and goes over them twice: first to find the highest valid type id,
 * which sizes the arrays, then to fill each type through _ReadCharacter and _ReadPoses. Types and
 * poses are both stored at id - 1, so gaps in the ids leave blank records, marked by an id of 0.
 * An entry points into m_Poses, so the two arrays must be changed together.
 */
#include "world/CharacterActionTable.h"

#include "base/LG.h"
#include "base/StringSet.h"
#include "platform/GbkText.h"
#include "platform/MessageBox.h"
#include "platform/Path.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kMaxId = 32767;
constexpr int kTextBadPoseId = 24;
constexpr int kTextBadPoseIdCaption = 25;
constexpr char kSeparators[] = " ,\t\r\n";

} // namespace

CharacterActionTable& GetChaActionTable()
{
    static CharacterActionTable table;
    return table;
}

bool LoadChaActionTable() { return GetChaActionTable().Load("scripts\\txt\\CharacterAction.tx"); }

bool FindChaAction(int typeId, ChaActionInfo* out) { return GetChaActionTable().Find(typeId, out); }

void CharacterActionTable::Clear()
{
    m_Entries.clear();
    m_Poses.clear();
    m_sSize = 0;
    m_sCharacterNum = 0;
}

bool CharacterActionTable::_ReadLines(const char* path, std::vector<Line>* lines)
{
    platform::FilePtr file(platform::OpenFile(path, "rb"));
    if (!file) {
        LG("error", "msgLoad Raw Data Info Txt File [%s] Fail!\n", path);
        return false;
    }
    platform::TextLine line;
    for (int number = 1; platform::ReadTextLine(file.get(), kMaxLine, line); ++number) {
        if (line.bCut)
            LG("error", "%s line %d: longer than %zu bytes; the rest is ignored\n", path, number, kMaxLine);
        // Blank and comment lines are kept too, and each line carries its own number for the log
        // messages.
        lines->push_back({number, std::move(line.text)});
    }
    return true;
}

// Only spaces are skipped before the test, because a leading tab is what marks a pose line. A line
// with nothing but separators after the tab is skipped, so a Pose line has at least one token.
CharacterActionTable::LineKind CharacterActionTable::_Kind(const std::string& text)
{
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos || text[start] == '\r' || text.compare(start, 2, "//") == 0)
        return LineKind::Skipped;
    if (text[start] == '\t')
        return text.find_first_not_of(kSeparators, start) == std::string::npos ? LineKind::Skipped : LineKind::Pose;
    return LineKind::Character;
}

// Runs of separators count as one, so no empty tokens arise.
std::vector<int> CharacterActionTable::_Numbers(const std::string& text)
{
    std::vector<int> numbers;
    size_t pos = text.find_first_not_of(kSeparators);
    while (pos != std::string::npos) {
        const size_t end = text.find_first_of(kSeparators, pos);
        const std::string token = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        numbers.push_back(static_cast<int>(platform::ReadLeadingNumber(token, INT_MIN, INT_MAX)));
        pos = end == std::string::npos ? end : text.find_first_not_of(kSeparators, end);
    }
    return numbers;
}

bool CharacterActionTable::_IsValidId(int id, const char* what, const char* path, int lineNo)
{
    if (id >= 1 && id <= kMaxId)
        return true;
    LG("error", "%s line %d: %s id %d outside 1..%d; line skipped\n", path, lineNo, what, id, kMaxId);
    return false;
}

bool CharacterActionTable::Load(const char* path)
{
    Clear();
    std::vector<Line> lines;
    if (!_ReadLines(path, &lines))
        return false;

    int size = 0;
    for (const Line& line : lines) {
        if (_Kind(line.text) != LineKind::Character)
            continue;
        // Counts every character line, including repeated types and those whose id is rejected
        // below.
        ++m_sCharacterNum;
        const std::vector<int> numbers = _Numbers(line.text);
        // A line of commas alone has no token; it becomes id 0, which _IsValidId rejects.
        const int typeId = numbers.empty() ? 0 : numbers[0];
        if (_IsValidId(typeId, "character type", path, line.number))
            size = std::max(size, typeId);
    }
    // A file without a valid type is no failure; the table just stays empty.
    if (size == 0)
        return true;
    m_sSize = static_cast<int16_t>(size);
    m_Entries.assign(static_cast<size_t>(size), ChaActionInfo{});
    m_Poses.resize(static_cast<size_t>(size));

    for (size_t i = 0; i < lines.size(); ++i) {
        if (_Kind(lines[i].text) != LineKind::Character)
            continue;
        const std::vector<int> numbers = _Numbers(lines[i].text);
        const int typeId = numbers.empty() ? 0 : numbers[0];
        // The first pass has already logged these ids. The pose lines below such a type are passed
        // over, as this loop acts only on character lines.
        if (typeId < 1 || typeId > kMaxId)
            continue;
        if (!_ReadCharacter(lines, i + 1, typeId, path))
            break;
    }
    return true;
}

// Fills the entry from the lines between first and the next character line. A type named twice
// starts afresh, so its last block counts. Returns false on a pose id below 1, which makes Load
// stop: types read before stay, later ones get no entry, and Load still returns true.
bool CharacterActionTable::_ReadCharacter(const std::vector<Line>& lines, size_t first, int typeId,
                                          const char* path)
{
    ChaActionInfo& entry = m_Entries[static_cast<size_t>(typeId - 1)];
    m_Poses[static_cast<size_t>(typeId - 1)].clear();
    entry = ChaActionInfo{};
    entry.sCharacterType = static_cast<int16_t>(typeId);

    size_t last = first;
    int maxPose = 0;
    for (; last < lines.size(); ++last) {
        const LineKind kind = _Kind(lines[last].text);
        if (kind == LineKind::Character)
            break;
        if (kind == LineKind::Skipped)
            continue;
        const int poseId = _Numbers(lines[last].text)[0];
        if (poseId < 1) {
            LG("error", "%s line %d: pose id %d of character type %d; the table ends here\n", path,
               lines[last].number, poseId, typeId);
            platform::MessageBox(Text(kTextBadPoseId), Text(kTextBadPoseIdCaption), platform::MB_OK);
            return false;
        }
        // Counts pose lines, while maxPose sizes the array. Poses 1 and 3 give sPoseNum 2 and
        // sMaxPose 3, with record 2 left blank, so loops over pPoses must run to sMaxPose.
        ++entry.sPoseNum;
        if (poseId <= kMaxId)
            maxPose = std::max(maxPose, poseId);
    }
    entry.sMaxPose = static_cast<int16_t>(maxPose);
    if (entry.sPoseNum > 0 && maxPose > 0)
        _ReadPoses(lines, first, last, entry, path);
    return true;
}

void CharacterActionTable::_ReadPoses(const std::vector<Line>& lines, size_t first, size_t last,
                                      ChaActionInfo& entry, const char* path)
{
    std::vector<ChaPoseInfo>& poses = m_Poses[static_cast<size_t>(entry.sCharacterType - 1)];
    poses.assign(static_cast<size_t>(entry.sMaxPose), ChaPoseInfo{});
    for (size_t i = first; i < last; ++i) {
        if (_Kind(lines[i].text) != LineKind::Pose)
            continue;
        const std::vector<int> numbers = _Numbers(lines[i].text);
        if (!_IsValidId(numbers[0], "pose", path, lines[i].number))
            continue;
        if (numbers.size() < 3) {
            LG("error", "%s line %d: pose %d without its start and end frame; line skipped\n", path,
               lines[i].number, numbers[0]);
            continue;
        }
        ChaPoseInfo& pose = poses[static_cast<size_t>(numbers[0] - 1)];
        pose.sPoseID = static_cast<int16_t>(numbers[0]);
        pose.lStart = numbers[1];
        pose.lEnd = numbers[2];
        const size_t keys = std::min<size_t>(numbers.size() - 3, 4);
        for (size_t k = 0; k < keys; ++k)
            pose.lKeyFrame[k] = numbers[3 + k];
        pose.lKeyFrameNum = static_cast<int32_t>(keys);
    }
    // Taken after the array has its final size, since resizing could move the records.
    entry.pPoses = poses.data();
}

// The copy in out still points to the table's own pose records, so its pPoses must not be used
// after Clear or another Load.
bool CharacterActionTable::Find(int typeId, ChaActionInfo* out) const
{
    if (m_Entries.empty() || !out || typeId < 1 || typeId > m_sSize)
        return false;
    const ChaActionInfo& entry = m_Entries[static_cast<size_t>(typeId - 1)];
    if (entry.sCharacterType == 0)
        return false;
    *out = entry;
    return true;
}
