/*
 * Tests the map object file: a 44-byte header, an index with one 8-byte entry per section, then
 * fixed-size blocks of records. Small files are built by hand, byte by byte, and opened, read,
 * written, converted, compacted and trimmed in the test's own folder, with the bytes on disk
 * compared before and after. Callers see absolute positions, while version 600 stores them
 * relative to the section. The editor flag in the global configuration decides whether anything
 * may be written, so tests switch it off for a scope. Message boxes are caught by the fixture,
 * which records their texts and supplies the answer.
 */
#include "SceneObjFileInput.h"
#include "support/SceneTestDir.h"

#include "base/GameConfig.h"
#include "base/MessageFormat.h"
#include "base/StringSet.h"
#include "base/TextHelpers.h"
#include "platform/MessageBox.h"
#include "support/SavedValue.h"
#include "support/ScopedWorkDir.h"
#include "support/SourceTree.h"
#include "world/CSceneObjFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The header and the index of an empty file: 44 + 512 * 512 * 8 = 2097196. The first block
// appended to a new file therefore starts at this offset.
constexpr int64_t kDefaultFileSize = 2097196;

// Builds a record from the raw type word, which carries the kind in its top bits and the type id
// below; height and yaw are fixed values that the tests can look for after a round trip.
SceneObjInfo Record(int typeWord, int x, int y)
{
    SceneObjInfo record;
    record.sTypeID = static_cast<int16_t>(typeWord);
    record.nX = x;
    record.nY = y;
    record.sHeightOff = 30;
    record.sYawAngle = -45;
    return record;
}

// Overwrites bytes in place and does not grow the string, so at + sizeof(T) must lie within it.
// The type decides how many bytes are written, which is why callers name it.
template <typename T>
void Put(std::string& bytes, size_t at, T value)
{
    std::memcpy(&bytes[at], &value, sizeof(value));
}

// A small version-600 (or 500) file of 4 x 4 sections of 8 m, 2 records a
// block, with section 5 holding one record at (10, 20) within it (absolute
// (810, 820) for version 500).
std::string SmallFile(int32_t version)
{
    // Header, 16 index entries and one block of two records: 44 + 128 + 40 = 212 bytes. The zero
    // fill leaves the other 15 sections without a block.
    std::string bytes(44 + 16 * 8 + 40, '\0');
    // The text has 15 characters, so the 16 bytes copied include its terminating zero.
    std::memcpy(&bytes[0], "QD Object File!", 16);
    Put<int32_t>(bytes, 16, version);
    Put<int32_t>(bytes, 20, int32_t(bytes.size()));
    // Offsets 24 and 28 take the section counts, 4 by 4; offsets 32 and 36 take the section size,
    // 8 by 8.
    for (int i = 0; i < 4; ++i)
        Put<int32_t>(bytes, size_t(24 + 4 * i), i < 2 ? 4 : 8);
    Put<int32_t>(bytes, 40, 2);
    // The entry of section 5 is the block's offset, 172, followed by its record count.
    Put<int32_t>(bytes, 44 + 5 * 8, 44 + 16 * 8);
    Put<int32_t>(bytes, 44 + 5 * 8 + 4, 1);
    // Section 5 in a grid four wide is column 1, row 1. Its origin is at 800, as 8 m are 800
    // units, so 10 within the section is 810 on the map.
    const SceneObjInfo record = Record(7, version == 500 ? 810 : 10, version == 500 ? 820 : 20);
    std::memcpy(&bytes[44 + 16 * 8], &record, sizeof(record));
    return bytes;
}

// The test's own folder with the sample texts; editor mode on, boxes
// answered by the test.
class SceneObjFileTest : public SceneTestDir {
protected:
    void SetUp() override
    {
        SceneTestDir::SetUp();
        // The texts are global; the copy is put back in TearDown so that later tests find what was
        // there before.
        m_SavedTexts = g_StringSet;
        g_StringSet.LoadTxt((GIX_SOURCE_DIR + "/gamedata/scripts/table/StringSet.txt").c_str());
        fs::create_directories("map");
        // The presenter holds a pointer to this fixture and must be taken off in TearDown, before
        // the fixture is destroyed. Only yes/no boxes get m_nAnswer; the others are answered with
        // OK.
        platform::SetMessageBoxPresenter([this](const char* text, const char*, uint32_t style) {
            m_Boxes.push_back(text);
            return style == platform::MB_YESNO ? m_nAnswer : int(platform::IDOK);
        });
    }
    void TearDown() override
    {
        m_File.Close();
        platform::SetMessageBoxPresenter(nullptr);
        g_StringSet = m_SavedTexts;
        SceneTestDir::TearDown();
    }

    // Declared before m_File, so editor mode is on for the whole life of the file object.
    testsupport::SavedValue<int> m_Editor{g_Config.m_bEditor, 1};
    CSceneObjFile m_File;
    std::vector<std::string> m_Boxes;
    int m_nAnswer = platform::IDYES;
    StringSet m_SavedTexts;
};

TEST_F(SceneObjFileTest, ANewFileIsEmptyAndSection513AppendsItsBlockWithRelativePositions)
{
    ASSERT_TRUE(m_File.Open("map/new.obj", true));
    EXPECT_EQ(fs::file_size("map/new.obj"), uint64_t(kDefaultFileSize));
    SceneObjInfo read[CSceneObjFile::kMaxSectionObjs];
    int count = -1;
    // The first section, one in the middle and the last; 512 * 512 below is the first number
    // outside the map.
    for (int section : {0, 513, 512 * 512 - 1}) {
        ASSERT_TRUE(m_File.ReadSection(section, read, &count));
        EXPECT_EQ(count, 0);
    }
    EXPECT_FALSE(m_File.ReadSection(512 * 512, read, &count));

    // Section 513 is column 1, row 1, covering 800 to 1599 both ways, so the last record sits on
    // its far corner.
    const SceneObjInfo three[] = {Record(5, 1000, 1200), Record(6, 850, 900), Record(0x4003, 1599, 1599)};
    ASSERT_TRUE(m_File.WriteSection(513, three, 3));
    const std::string bytes = testsupport::ReadFile("map/new.obj");
    // The section had no block, so a whole one is appended: 500 bytes, although only three records
    // are used.
    ASSERT_EQ(int64_t(bytes.size()), kDefaultFileSize + 500);
    SceneObjInfo stored;
    std::memcpy(&stored, &bytes[kDefaultFileSize], sizeof(stored));
    // Stored relative to the section's origin: 1000 - 800 = 200 and 1200 - 800 = 400. ReadSection
    // adds the origin back below.
    EXPECT_EQ(stored.nX, 200);
    EXPECT_EQ(stored.nY, 400);
    ASSERT_TRUE(m_File.ReadSection(513, read, &count));
    ASSERT_EQ(count, 3);
    EXPECT_EQ(read[0].nX, 1000);
    EXPECT_EQ(read[2].nY, 1599);
    EXPECT_EQ(read[2].GetKind(), SceneObjInfo::kEffect);
    EXPECT_EQ(read[1].sYawAngle, -45);
    EXPECT_NE(ReadLogText("readmap").find("Seek Offset [1 1] = 2097196"), std::string::npos);

    // Zero records reset the count only. The 500 bytes remain in the file until Compact leaves out
    // the blocks that hold nothing.
    ASSERT_TRUE(m_File.WriteSection(513, three, 0));
    EXPECT_EQ(int64_t(fs::file_size("map/new.obj")), kDefaultFileSize + 500) << "the block stays";
    ASSERT_TRUE(m_File.ReadSection(513, read, &count));
    EXPECT_EQ(count, 0);
    m_File.Close();
    // The file is closed first because Compact works on the path, not on the open object. False
    // asks for no backup.
    EXPECT_EQ(CSceneObjFile::Compact("map/new.obj", false), CSceneObjFile::kCompacted);
    EXPECT_EQ(int64_t(fs::file_size("map/new.obj")), kDefaultFileSize) << "compaction drops it";
    EXPECT_FALSE(fs::exists("map/new.obj.bak"));
}

TEST_F(SceneObjFileTest, RecordWordsAndARecordWithoutTypeId)
{
    EXPECT_EQ(Record(0x4065, 0, 0).GetKind(), SceneObjInfo::kEffect);
    EXPECT_EQ(Record(0x4065, 0, 0).GetTypeID(), 101);
    EXPECT_EQ(Record(0x0065, 0, 0).GetKind(), SceneObjInfo::kSceneObj);
    EXPECT_EQ(Record(0x0065, 0, 0).GetTypeID(), 101);
    // The top two bits of 0x8065 are 10, which is -2 as a signed two-bit number, so the word is
    // neither of the two known kinds. 0x4065 has 01 there, and 0x65 is type 101.
    EXPECT_EQ(Record(int16_t(0x8065), 0, 0).GetKind(), -2);

    testsupport::WriteFile("map/small.obj", SmallFile(600));
    ASSERT_TRUE(m_File.Open("map/small.obj", true));
    // A type id of 0 is not refused on writing; the test expects it back from ReadSection together
    // with a line in the error log.
    const SceneObjInfo none = Record(0, 8, 8);
    ASSERT_TRUE(m_File.WriteSection(0, &none, 1));
    SceneObjInfo read[CSceneObjFile::kMaxSectionObjs];
    int count = 0;
    ASSERT_TRUE(m_File.ReadSection(0, read, &count));
    EXPECT_EQ(count, 1) << "still returned";
    EXPECT_NE(ReadLogText("error").find(Text(364)), std::string::npos);
    const SceneObjInfo tooMany[3] = {none, none, none};
    EXPECT_FALSE(m_File.WriteSection(1, tooMany, 3)) << "more than the block holds";
}

TEST_F(SceneObjFileTest, AnOldFileIsConvertedWithABackupAndOutsideEditorModeOnlyInMemory)
{
    const std::string old = SmallFile(500);
    testsupport::WriteFile("map/old.obj", old);
    // Takes the first backup name, so the conversion has to find another one and must leave this
    // file alone.
    testsupport::WriteFile("map/old.obj.bak", "taken");
    {
        // Outside editor mode for this scope; the fixture's value 1 is back for the second Open
        // below.
        testsupport::SavedValue<int> player(g_Config.m_bEditor, 0);
        ASSERT_TRUE(m_File.Open("map/old.obj", true));
        SceneObjInfo read[CSceneObjFile::kMaxSectionObjs];
        int count = 0;
        ASSERT_TRUE(m_File.ReadSection(5, read, &count));
        ASSERT_EQ(count, 1);
        // The version 500 file already holds 810; the same answer after conversion in memory shows
        // that the position was not shifted twice.
        EXPECT_EQ(read[0].nX, 810);
        EXPECT_FALSE(m_File.WriteSection(5, read, 1)) << "nothing is written outside editor mode";
        m_File.Close();
        EXPECT_EQ(testsupport::ReadFile("map/old.obj"), old);
    }
    ASSERT_TRUE(m_File.Open("map/old.obj", true));
    EXPECT_EQ(testsupport::ReadFile("map/old.obj.bak.bak"), old);
    EXPECT_EQ(testsupport::ReadFile("map/old.obj.bak"), "taken");
    EXPECT_EQ(m_File.GetHeader().nVersion, CSceneObjFile::kVersion);
    SceneObjInfo read[CSceneObjFile::kMaxSectionObjs];
    int count = 0;
    ASSERT_TRUE(m_File.ReadSection(5, read, &count));
    ASSERT_EQ(count, 1);
    EXPECT_EQ(read[0].nX, 810);
    EXPECT_EQ(read[0].nY, 820);
    // Both opens together show two boxes; the last names the file and the backup that was really
    // made.
    ASSERT_EQ(m_Boxes.size(), 2u);
    EXPECT_EQ(m_Boxes[1], FormatMessageText(Text(362), "map/old.obj", "map/old.obj.bak.bak"));
    // The file on disk is version 600 by now, so converting it again is reported as nothing to do.
    EXPECT_EQ(CSceneObjFile::ConvertFrom500("map/old.obj", false), CSceneObjFile::kNotOld);
}

TEST_F(SceneObjFileTest, EveryFailureLeavesTheFileByteForByte)
{
    const std::string good = SmallFile(600);
    // Takes the last 10 bytes from the block, so that section 5 points at data that is only partly
    // there.
    std::string cut = good.substr(0, good.size() - 10);
    std::string badCount = good;
    Put<int32_t>(badCount, 24, 0);
    std::string outside = good;
    // Moves the block of section 5 to offset 1000 in a file of 212 bytes.
    Put<int32_t>(outside, 44 + 5 * 8, 1000);
    std::string huge = good;
    // With both counts at their maximum, the index size, count times count times 8, is beyond even
    // a signed 64-bit integer.
    Put<int32_t>(huge, 24, 0x7fffffff);
    Put<int32_t>(huge, 28, 0x7fffffff);
    std::string wide = good;
    // Here the index, 0x0ffffff0 * 8 = 0x7fffff80 bytes, still fits a signed 32-bit integer, but
    // the count times the section width does not.
    Put<int32_t>(wide, 24, 0x0ffffff0);
    Put<int32_t>(wide, 28, 1);
    Put<int32_t>(wide, 32, 0x7fffffff);
    const struct {
        const char* what;
        std::string bytes;
    } kCases[] = {{"cut", cut}, {"no sections", badCount}, {"block outside", outside}, {"overflowing index", huge},
                     {"overflowing width", wide}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteFile("map/bad.obj", c.bytes);
        EXPECT_FALSE(m_File.Open("map/bad.obj", false));
        EXPECT_FALSE(m_File.IsOpen());
        EXPECT_EQ(testsupport::ReadFile("map/bad.obj"), c.bytes);
    }
    // Counted before the steps below, which may add boxes of their own.
    EXPECT_EQ(m_Boxes.size(), 5u) << "each refusal shows its box";

    // No room for the new file (its temporary name is taken by a folder, as
    // a full disk would refuse it): nothing is put in the file's place.
    testsupport::WriteFile("map/good.obj", good);
    // The folder gets a subfolder because an empty one could simply be removed to free the name.
    fs::create_directories("map/good.obj.tmp/x");
    EXPECT_EQ(CSceneObjFile::Compact("map/good.obj", true), CSceneObjFile::kNoBackupName);
    EXPECT_EQ(testsupport::ReadFile("map/good.obj"), good);
    EXPECT_FALSE(fs::exists("map/good.obj.bak"));
    // A folder under the record's name keeps the record from being opened for writing, and the
    // trim must give up before it touches an object file.
    fs::create_directories("map/TrimRecord.txt");
    EXPECT_FALSE(TrimObjFiles("map", true)) << "no record file, nothing touched";
    EXPECT_EQ(testsupport::ReadFile("map/good.obj"), good);

    ASSERT_TRUE(m_File.Open("map/good.obj", true));
    const SceneObjInfo record = Record(3, 8, 8);
    {
        testsupport::SavedValue<int> player(g_Config.m_bEditor, 0);
        CSceneObjFile readOnly;
        ASSERT_TRUE(readOnly.Open("map/good.obj", true));
        EXPECT_FALSE(readOnly.WriteSection(0, &record, 1));
        SceneObjInfo read[CSceneObjFile::kMaxSectionObjs];
        // Starts at -1 so that the 0 expected below must come from ReadSection.
        int count = -1;
        ASSERT_TRUE(readOnly.ReadSection(0, read, &count));
        EXPECT_EQ(count, 0) << "the index is unchanged";
    }
    EXPECT_EQ(testsupport::ReadFile("map/good.obj"), good);
}

TEST_F(SceneObjFileTest, DamagedFilesNeverReadOutOfBounds)
{
    // Every cut and every byte flipped of a small file; opening and reading
    // every section either works or fails cleanly.
    const std::string good = SmallFile(600);
    std::vector<std::string> damaged;
    // One file for each length from 0 to 211, then one for each byte with all eight bits inverted:
    // 424 damaged files.
    for (size_t length = 0; length < good.size(); ++length)
        damaged.push_back(good.substr(0, length));
    for (size_t at = 0; at < good.size(); ++at) {
        std::string flipped = good;
        flipped[at] = char(~flipped[at]);
        damaged.push_back(flipped);
    }
    testsupport::SavedValue<int> player(g_Config.m_bEditor, 0);
    for (const std::string& bytes : damaged) {
        testsupport::WriteFile("map/fuzz.obj", bytes);
        if (!m_File.Open("map/fuzz.obj", true))
            continue;
        SceneObjInfo read[CSceneObjFile::kMaxSectionObjs];
        int count = 0;
        for (int section = 0; section < 16; ++section)
            if (m_File.ReadSection(section, read, &count)) {
                // The good file's block holds two records, so a larger count would come from
                // damage that should have been refused.
                EXPECT_LE(count, 2);
            }
        m_File.Close();
    }
}

// The fuzz target's saved inputs, replayed under the sanitizers of this build.
TEST_F(SceneObjFileTest, EverySavedFuzzInputIsReadWithinItsFile)
{
    testsupport::SavedValue<int> player(g_Config.m_bEditor, 0);
    // The inputs are read from the source tree, while the object files made from them go into the
    // test's own map folder.
    const fs::path corpus = fs::path(GIX_SOURCE_DIR) / "fuzz/corpus/scene_obj_file";
    int inputs = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = testsupport::ReadFile(entry.path().string());
        const std::string name = entry.path().filename().string();
        const long records = ReadSceneObjFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                                   ("map/" + name + ".obj").c_str());
        const bool refused = name.starts_with("refused");
        // The input's name decides the result: -1 when refused, 0 for the empty one, 6 for the
        // mixed one and 1 for the rest. An input added to the corpus must be named to match.
        const long expected = refused ? -1 : name == "empty" ? 0 : name == "objects_and_effect" ? 6 : 1;
        EXPECT_EQ(records, expected) << "a refused input is named so";
        EXPECT_EQ(testsupport::ReadFile("map/" + name + ".obj"), bytes) << "reading leaves the file as it was";
        ++inputs;
    }
    // Without this an empty folder would pass with nothing checked.
    EXPECT_GT(inputs, 0) << "the corpus is where the fuzz script keeps it";
}

TEST_F(SceneObjFileTest, TheTrimToolReportsEachFileAndAnswersNoByChangingNothing)
{
    testsupport::WriteFile("map/a.obj", SmallFile(600));
    testsupport::WriteFile("map/b.obj", SmallFile(500));
    testsupport::WriteFile("map/c.obj", "not an object file");
    // Answering no counts as success, so the call returns true, yet it leaves no record file
    // behind.
    m_nAnswer = platform::IDNO;
    EXPECT_TRUE(TrimObjFiles("map", false));
    EXPECT_FALSE(fs::exists("map/TrimRecord.txt"));

    m_nAnswer = platform::IDYES;
    // Both spellings must give the same paths in the record, so a slash already present is not
    // doubled.
    for (const char* folder : {"map", "map/"}) {
        SCOPED_TRACE(folder);
        // Removes the record of the previous round, so the texts found below were written by this
        // call.
        fs::remove("map/TrimRecord.txt");
        EXPECT_TRUE(TrimObjFiles(folder, true));
        const std::string record = testsupport::ReadFile("map/TrimRecord.txt");
        const std::string first = record.substr(0, record.find('\n'));
        // The first line is message 368 with 24 characters filled in. They change from run to run,
        // so only the length is compared.
        EXPECT_EQ(first.size(), FormatMessageText(Text(368), "").size() + 24) << first;
        EXPECT_NE(record.find("map/a.obj:\n" + std::string(Text(369))), std::string::npos) << record;
        // The trim does not convert: a version 500 file gets the same message as one that is no
        // object file at all.
        EXPECT_NE(record.find("map/b.obj:\n" + std::string(Text(373))), std::string::npos);
        EXPECT_NE(record.find("map/c.obj:\n" + std::string(Text(373))), std::string::npos);
    }
    EXPECT_TRUE(fs::exists("map/a.obj.bak"));
    // The first box came from the call that was answered with no; its text names the folder.
    EXPECT_EQ(m_Boxes[0], FormatMessageText(Text(367), "map"));

    // The prepared answer is yes here, so the false comes from the mode and not from the user.
    testsupport::SavedValue<int> player(g_Config.m_bEditor, 0);
    const std::string before = testsupport::ReadFile("map/a.obj");
    EXPECT_FALSE(TrimObjFiles("map", false)) << "refused outside editor mode";
    EXPECT_EQ(testsupport::ReadFile("map/a.obj"), before);
}

// D5 5C is one GBK character whose second byte is the code of '\\': a folder
// name ending in it still needs its separator.
TEST_F(SceneObjFileTest, TheTrimRecordGoesIntoAFolderWhoseNameEndsInTrailByte5C)
{
    // A check of the last byte alone would take 5C for a separator and leave out the real one,
    // which puts the record beside the folder.
    const std::string folder = "map\xD5\x5C";
    fs::create_directories(folder);
    testsupport::WriteFile(folder + "/a.obj", SmallFile(600));
    EXPECT_TRUE(TrimObjFiles(folder.c_str(), true));
    EXPECT_TRUE(fs::exists(folder + "/TrimRecord.txt"));
    EXPECT_FALSE(fs::exists(folder + "TrimRecord.txt")) << "the record beside the folder";
}

TEST(CompareText, ComparesDoubleByteCharactersAsWholeCodes)
{
    // Covers equal texts, order by the second byte, a longer text after its own prefix and null
    // before text. The row with z needs unsigned bytes: as a signed char, B0 would be negative and
    // sort before it.
    const struct {
        const char* a;
        const char* b;
        int sign;
    } kCases[] = {{"map", "map", 0},     {"a", "b", -1},        {"\xb0\xa1", "\xb0\xa2", -1},
                  {"z", "\xb0\xa1", -1}, {"\xb0\xa1x", "\xb0\xa1", 1}, {nullptr, "a", -1}};
    for (const auto& c : kCases) {
        const int result = CompareText(c.a, c.b);
        // Only the sign is compared, as the size of the result is not part of the rule; the
        // message swaps null for a word so that no null pointer is printed.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << (c.a ? c.a : "null") << " " << c.b;
    }
}

} // namespace
