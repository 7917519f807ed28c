/*
 * Checks the reader of particle texts and the manager that turns a file name or a resource list
 * into numbered effects. The reader tests hand a text held in memory to ReadParticleText and
 * compare the fields of VLParticleFile. The manager tests first write files into a WorkDir, then
 * ask CVLResManger for an id and use that id to get the effect back. Where a refusal has to
 * explain itself, a LogCapture is set up before the call and searched afterwards.
 */
#include "ModelSamples.h"
#include "support/DamagedCopies.h"
#include "support/LogCapture.h"

#include "engine/CVLPartCtrl.h"
#include "engine/CVLResManger.h"
#include "engine/VLModelFile.h"
#include "engine/VLParticleFile.h"
#include "engine/VLTableSets.h"
#include "platform/Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace enginetest;
using namespace Vexlor;

namespace {

// Several tests share this text, so a changed value needs changes there too: the manager test
// expects 3 strips and the GBK name test a length of 1.5. The line feed after "end" matters to the
// test that cuts the text short.
const char* kSparkText =
    "par 1\n"
    "# a golden spark\n"
    "sprite 0.5 0.75\n"
    "colour c0ffd040\n"
    "length 1.5\n"
    "strips 3\n"
    "end\n";

bool Read(const std::string& text, VLParticleFile* out)
{
    return ReadParticleText(text.data(), text.size(), "spark.par", out);
}

} // namespace

TEST(VLParticleFile, ReadsSizeColourLengthAndStrips)
{
    VLParticleFile par;
    ASSERT_TRUE(Read(kSparkText, &par));
    EXPECT_FLOAT_EQ(par.width, 0.5f);
    EXPECT_FLOAT_EQ(par.height, 0.75f);
    EXPECT_EQ(par.colour, 0xc0ffd040u);
    EXPECT_FLOAT_EQ(par.length, 1.5f);
    EXPECT_EQ(par.strips, 3);
    // The same par is read into again. It still holds colour c0ffd040 and 3 strips from the first
    // text, so white and 0 below show that a reading resets the keys its text leaves out.
    ASSERT_TRUE(Read("par 1\r\nsprite 1 1\r\nlength 2\r\nend\r\n", &par)) << "CR LF lines";
    EXPECT_EQ(par.colour, 0xffffffffu) << "white without a colour line";
    EXPECT_EQ(par.strips, 0);
}

TEST(VLParticleFile, RefusesBrokenFilesWithALogLine)
{
    // Each text breaks one rule and the second column is the part of the log line that names it,
    // so a file refused for some other reason fails the case. A repeated key is refused even when
    // both lines give the same values.
    const struct {
        const char* text;
        const char* log;
    } kCases[] = {
        {"par 1\nsprite 1 1\nend\n", "the sprite or the length is missing"},
        {"par 1\nlength 1\nend\n", "the sprite or the length is missing"},
        {"par 1\nsprite 1 1\nlength 1\n", "the end line is missing"},
        {"lgo 1\nsprite 1 1\nlength 1\nend\n", "does not name this kind"},
        {"par 1\nsprite 1 1\nlength 1\nglow 2\nend\n", "a key is unknown"},
        {"par 1\nsprite 1 1\nsprite 1 1\nlength 1\nend\n", "a key is given twice"},
        {"par 1\nsprite 0 1\nlength 1\nend\n", "a size is out of range"},
        {"par 1\nsprite 1 101\nlength 1\nend\n", "a size is out of range"},
        {"par 1\nsprite 1 1\nlength 0\nend\n", "a length is out of range"},
        {"par 1\nsprite 1 1\nlength nan\nend\n", "not a number"},
        {"par 1\nsprite 1 1\nlength 1\nstrips 17\nend\n", "out of range"},
        {"par 1\nsprite 1\nlength 1\nend\n", "wrong number of values"},
        {"par 1\nsprite 1 1\nlength 1\ncolour red\nend\n", "eight hexadecimal digits"},
        {"par 1\nsprite 1 1\nlength 1\nend\nlength 2\n", "text follows the end line"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case keeps the message of an earlier text from satisfying a later
        // one.
        LogCapture log;
        VLParticleFile par;
        EXPECT_FALSE(Read(c.text, &par));
        EXPECT_TRUE(log.Contains(c.log));
        EXPECT_TRUE(log.Contains("particle file [spark.par]"));
    }
    LogCapture log;
    VLParticleFile par;
    // One byte over the limit. The text has no keys either, so the message is what shows that the
    // length was the reason.
    EXPECT_FALSE(Read(std::string(kMaxParticleBytes + 1, '#'), &par));
    EXPECT_TRUE(log.Contains("too long"));
}

TEST(VLParticleFile, DamagedCopiesGiveFailureOrAValidLookAndNeverCrash)
{
    LogCapture log;
    const std::string valid = kSparkText;
    testsupport::ForEachDamagedCopy(valid, [&](std::string_view copy) {
        VLParticleFile par;
        // A damaged copy may still be a good file, for instance when the change falls inside the #
        // line. Success is therefore allowed, but the values must then lie within the limits.
        if (ReadParticleText(copy.data(), copy.size(), "spark.par", &par)) {
            EXPECT_GT(par.width, 0.0f);
            EXPECT_LE(par.height, kMaxParticleSize);
            EXPECT_GT(par.length, 0.0f);
            EXPECT_GE(par.strips, 0);
            EXPECT_LE(par.strips, kMaxParticleStrips);
        }
    });
    testsupport::ForEachCut(valid, [&](std::string_view copy) {
        // The text has 79 bytes. A cut to 78 loses just the last line feed and still ends in a
        // whole "end", so it is left out; at 77 bytes or fewer the end line is incomplete and
        // reading must fail.
        if (copy.size() + 1 < valid.size()) {
            VLParticleFile par;
            EXPECT_FALSE(ReadParticleText(copy.data(), copy.size(), "spark.par", &par)) << copy.size();
        }
    });
}

TEST(CVLResManger, FindsParticleFilesByNameUnderTheEffectFolderAndNumbersThem)
{
    WorkDir dir("particles");
    dir.Write("effect/spark.par", kSparkText);
    dir.Write("effect/broken.par", "par 1\nsprite 1 1\n");
    LogCapture log;
    CVLResManger res;
    EXPECT_LT(res.GetPartCtrlID("missing.par"), 0);
    EXPECT_TRUE(log.Contains("cannot be opened"));
    EXPECT_LT(res.GetPartCtrlID("broken.par"), 0);
    EXPECT_TRUE(log.Contains("the end line is missing"));
    EXPECT_LT(res.GetPartCtrlID(nullptr), 0);
    // This is a good particle file that exists, so the relative names below can fail on their path
    // alone and not on the content.
    dir.Write("outside.par", kSparkText);
    for (const char* outside : {"../outside.par", "effect\\..\\outside.par", "/etc/outside.par"})
        EXPECT_LT(res.GetPartCtrlID(outside), 0) << outside;
    EXPECT_TRUE(log.Contains("leaves the effect folder"));
    EXPECT_LT(res.GetPartCtrlID(""), 0);

    const long id = res.GetPartCtrlID("spark.par");
    ASSERT_GE(id, 0);
    // Case, slash direction and a leading effect folder make no difference to which file is meant,
    // so these spellings lead to the one entry already loaded.
    for (const char* name : {"SPARK.par", "effect\\spark.par", "Effect/Spark.PAR"})
        EXPECT_EQ(res.GetPartCtrlID(name), id) << name;
    const CVLPartCtrl* part = res.GetPartCtrlByID(id);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetFileName(), "spark.par");
    EXPECT_EQ(part->GetStripNum(), 3);
    // The spellings above have not added a second entry, so the next number is still free.
    EXPECT_EQ(res.GetPartCtrlByID(id + 1), nullptr);
    EXPECT_EQ(res.GetPartCtrlByID(-1), nullptr);

    res.ClearEffects();
    EXPECT_EQ(res.GetPartCtrlByID(id), nullptr);
}

TEST(CVLResManger, ReadsTheResourceListsEffectsAndSkipsBrokenOnes)
{
    WorkDir dir("resources");
    dir.Write("effect/glow.par", kSparkText);
    dir.Write("effect/bad.par", "par 1\nend\n");
    // Rows 1, 2 and 4 have type 2, the effects. Row 2 lacks its sprite and length and row 4 climbs
    // out of the folder, so one effect is left to load. Row 3 shows that the .par ending does not
    // count, since its type is 1.
    dir.Write("ResourceInfo.txt",
              "// id\tfile\ttype\n0\tmodel\\a.lgo\t0\n1\teffect\\glow.par\t2\n2\teffect\\bad.par\t2\n3\ttexture\\glow.par\t1\n"
              "4\t..\\effect\\glow.par\t2\n");
    VLResourceSet list(10);
    ASSERT_TRUE(list.Load("ResourceInfo"));
    LogCapture log;
    CVLResManger res;
    EXPECT_EQ(res.LoadResourceEffects(list), 1);
    EXPECT_TRUE(log.Contains("bad.par"));
    EXPECT_TRUE(log.Contains("resource 4: [..\\effect\\glow.par] leaves the game folder"));
    const long id = res.GetPartCtrlID("glow.par");
    // The effect's number is its place among the loaded effects, not its id in the list, which is
    // 1.
    EXPECT_EQ(id, 0) << "read from the list, not again by name";
    // The result counts the effects of the list that are ready, not those newly read, so it stays
    // 1.
    EXPECT_EQ(res.LoadResourceEffects(list), 1) << "a second pass keeps the files it has";
    EXPECT_EQ(res.GetPartCtrlID("glow.par"), id);
}

TEST(CVLResManger, KeepsTheSingleEffectRecordsItIsGiven)
{
    CVLResManger res;
    EXPECT_EQ(res.GetMagicParam(3), nullptr);
    // The two records differ in each field, so a mix of old and new values would show. Neither
    // file is written here: a record can be kept without its file.
    res.RegisterMagicParam(3, VLMagicParam{"spark.par", 2, 8.0f, 1.5f, 0.8f});
    res.RegisterMagicParam(3, VLMagicParam{"bolt.par", 1, 10.0f, 0.0f, 1.0f});
    const VLMagicParam* param = res.GetMagicParam(3);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->file, "bolt.par") << "a later record replaces an earlier one";
    EXPECT_EQ(param->renderIdx, 1);
    EXPECT_FLOAT_EQ(param->vel, 10.0f);
}

TEST(VLParticleFile, EverySampleParticleFileReads)
{
    const std::filesystem::path folder = std::filesystem::path(GIX_SOURCE_DIR) / "gamedata/effect";
    int files = 0;
    // Each entry of the folder has to read, whatever its ending, so another kind of file or a
    // subfolder put there fails the test.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        VLParticleFile par;
        EXPECT_TRUE(LoadParticleFile(entry.path().string(), &par)) << entry.path();
        ++files;
    }
    // Without a least number, an empty folder would pass, as the loop would check nothing.
    EXPECT_GE(files, 8);
}

TEST(GbkFileNames, AFileWhoseNameEndsACharacterWithABackslashOrALetterIsFoundAndLoads)
{
    // "\x95\x5C" is one character whose second byte is '\'; "\x81\x41" and
    // "\x81\x61" are two characters whose second bytes are 'A' and 'a'.
    const std::string name = "\x95\x5C\x81\x41";
    LogCapture log;
    WorkDir dir("gbknames");
    dir.Write("effect/" + name + ".par", kSparkText);
    dir.Write("effect/\x95\x5C\x81\x61.par", "par 1\nend\n");
    dir.Write("model/" + name + ".lab", kSkeletonText);
    // The ASCII letters of folder and ending take the spelling found on disk, while the bytes of
    // the two-byte characters stay as they are.
    EXPECT_EQ(platform::ResolvePath("EFFECT\\" + name + ".PAR"), "effect/" + name + ".par");
    EXPECT_EQ(platform::ResolvePath("Model/" + name + ".lab"), "model/" + name + ".lab");

    CVLResManger res;
    const long id = res.GetPartCtrlID((name + ".par").c_str());
    ASSERT_GE(id, 0);
    EXPECT_EQ(res.GetPartCtrlID(("effect\\" + name + ".PAR").c_str()), id);
    EXPECT_FLOAT_EQ(res.GetPartCtrlByID(id)->GetLook().length, 1.5f);
    // Had the second byte been folded like a letter, this name would have given the id of the good
    // file.
    EXPECT_LT(res.GetPartCtrlID("\x95\x5C\x81\x61.par"), 0) << "the broken one is another file";

    VLSkeletonFile bone;
    EXPECT_TRUE(LoadSkeletonFile(name + ".lab", &bone));
    ClearModelLoads();
}
