/*
 * Feeds small model texts to the readers for skeletons, parts, objects and scene models, then
 * checks the scene classes built on them. Formats() pairs each reader with a good sample, so the
 * refusal and damage tests can treat the four formats alike. Texts given to RegisterModelText and
 * the list of recorded loads outlive a single test, so what one test leaves behind can reach the
 * next. LogCapture shows that a refusal also leaves a log line.
 */
#include "ModelSamples.h"
#include "support/LogCapture.h"

#include "engine/VLModelFile.h"
#include "engine/VLSceneObject.h"
#include "engine/VLSceneModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace enginetest;
using namespace Vexlor;

namespace {

// A set of a helper with a dummy under it, two parts and their controllers.
const char* kSetText = "lxo 1\n"
                       "node 99 3 -1 0.1 0.1 0.1 0 0 0 00000000\n"
                       "node 4 2 99 0.1 0.1 0.1 1 2 3 00000000\n"
                       "node 1 1 -1 2 2 4 -5 0 2 ffb06040\n"
                       "node 2 1 4 2 2 4 5 0 2 ff4080b0\n"
                       "ctrl 1 1 2 0 0\n"
                       "ctrl 4 2 1 -1 -1\n"
                       "end\n";

using Reader = std::function<bool(const std::string&)>;

// One text format with a sample its reader accepts; read returns only success, as the parsed
// result is thrown away inside the lambda.
struct Format {
    const char* name;
    const char* text;
    Reader read;
};

std::vector<Format> Formats()
{
    return {
        {"skeleton", kSkeletonText,
         [](const std::string& t) {
             VLSkeletonFile out;
             return ReadSkeletonText(t.data(), t.size(), "test.lab", &out);
         }},
        {"part", kSwordText,
         [](const std::string& t) {
             VLPartFile out;
             return ReadPartText(t.data(), t.size(), "test.lgo", &out);
         }},
        {"object", kHouseText,
         [](const std::string& t) {
             VLObjectFile out;
             return ReadObjectText(t.data(), t.size(), "test.lmo", &out);
         }},
        {"scene model", kSetText,
         [](const std::string& t) {
             VLSceneModelFile out;
             return ReadSceneModelText(t.data(), t.size(), "test.lxo", &out);
         }},
    };
}

// Whether the byte lies in a name or a comment (not in its key, its
// separator or the line's end).
bool InsideFreeText(const std::string& text, size_t at)
{
    // The search begins one byte before at, so a line end counts as part of the line it closes.
    // The tests for at == 0 keep at - 1 from wrapping round and give line start 0.
    const size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t lineStart = start == std::string::npos || at == 0 ? 0 : start + 1;
    const size_t lineEnd = text.find('\n', at);
    if (at == lineEnd)
        return false;
    const std::string line = text.substr(lineStart, lineEnd - lineStart);
    const size_t column = at - lineStart;
    for (const char* key : {"name ", "#", "helper ", "mesh "}) {
        const size_t keyLength = std::strlen(key);
        // After name or # the text is free to the end of the line, but helper and mesh lines go on
        // with numbers, so there only the bytes up to the next space count: in "mesh block 0 0"
        // those are columns 5 to 9.
        const bool namedLine = std::strcmp(key, "helper ") == 0 || std::strcmp(key, "mesh ") == 0;
        if (line.compare(0, keyLength, key) == 0 && column >= keyLength &&
            (!namedLine || column < line.find(' ', keyLength)))
            return true;
    }
    return false;
}

TEST(VLModelFile, ReadsEveryFieldOfTheSamples)
{
    VLSkeletonFile bone;
    ASSERT_TRUE(ReadSkeletonText(kSkeletonText, std::strlen(kSkeletonText), "a.lab", &bone));
    EXPECT_EQ(bone.name, "Walker");
    EXPECT_EQ(bone.frames, 120);
    EXPECT_FLOAT_EQ(bone.box.z, 2.0f);
    EXPECT_TRUE(bone.dummies[9].present);
    EXPECT_FLOAT_EQ(bone.dummies[9].offset.x, 0.5f);
    EXPECT_FALSE(bone.dummies[1].present);

    VLPartFile sword;
    ASSERT_TRUE(ReadPartText(kSwordText, std::strlen(kSwordText), "a.lgo", &sword));
    EXPECT_EQ(sword.colour, 0xffd0d0e0u);
    EXPECT_EQ(sword.vertexKind, 2);
    EXPECT_FLOAT_EQ(sword.height, 1.2f);
    EXPECT_TRUE(sword.secondStage);
    EXPECT_EQ(sword.anim.frames, 60);

    VLObjectFile stage;
    // The list of parts is in file order, so the only part sits at index 0 although its id is 63,
    // the highest one allowed. The house's second part likewise has id 3.
    const char* stageText = "lmo 1\npart 63 1 1 1 0 0 0 ff000000\nbbox 63 0 0 0 1 1 1\nend\n";
    ASSERT_TRUE(ReadObjectText(stageText, std::strlen(stageText), "stage.lmo", &stage));
    EXPECT_EQ(stage.parts[0].id, 63) << "ids run past the part count";

    VLObjectFile house;
    ASSERT_TRUE(ReadObjectText(kHouseText, std::strlen(kHouseText), "a.lmo", &house));
    ASSERT_EQ(house.parts.size(), 2u);
    EXPECT_EQ(house.parts[1].id, 3);
    EXPECT_TRUE(house.parts[0].hasBox);
    EXPECT_FALSE(house.parts[1].hasBox);
    ASSERT_EQ(house.helpers.size(), 1u);
    EXPECT_EQ(house.helpers[0].name, "chair");
    ASSERT_EQ(house.meshes.size(), 2u) << "the lines of one name make one mesh";
    EXPECT_EQ(house.meshes[0].name, "block");
    EXPECT_EQ(house.meshes[0].triangles.size(), 2u);
    EXPECT_EQ(house.meshes[1].name, "terrain");
    EXPECT_FLOAT_EQ(house.meshes[1].triangles[0].corner[1].z, 3.5f);
}

TEST(VLModelFile, HelperMeshesHaveAnOverallTriangleCap)
{
    std::string text = "lmo 1\npart 0 1 1 1 0 0 0 ff000000\n";
    // The two names take turns, so neither mesh reaches the cap alone; the cap holds for their
    // sum, and one more triangle is too many.
    for (int i = 0; i < kMaxMeshTriangles; ++i)
        text += i % 2 ? "mesh block 0 0 1 1 0 1 0 1 1\n" : "mesh terrain 0 0 1 1 0 1 0 1 1\n";
    VLObjectFile out;
    EXPECT_TRUE(ReadObjectText((text + "end\n").data(), text.size() + 4, "full.lmo", &out));
    LogCapture log;
    text += "mesh block 0 0 1 1 0 1 0 1 1\nend\n";
    EXPECT_FALSE(ReadObjectText(text.data(), text.size(), "over.lmo", &out));
    EXPECT_TRUE(log.Contains("too many triangles"));
}

TEST(VLModelFile, TheSceneObjectHitsItsHelperMeshesUnderItsMatrixAndListsItsBoxes)
{
    RegisterModelText("house.lmo", kHouseText);
    VLSceneObject house;
    ASSERT_EQ(house.Load("house.lmo", 1), 0);
    D3DXMATRIX at;
    D3DXMatrixTranslation(&at, 10.0f, 20.0f, 0.0f);
    // With the object moved by (10, 20, 0), the ray at (11, 21) meets the mesh at its own point
    // (1, 1). It starts at z = 100 and hits at 3.5, a distance of 96.5. A ray at (1, 1) falls on
    // (-9, -19) and misses.
    house.GetMatrixCtrl()->SetMatrix(at);
    const D3DXVECTOR3 down(0.0f, 0.0f, -1.0f);
    lwPickInfo info;
    ASSERT_EQ(house.HitTestHelperMesh(D3DXVECTOR3(11.0f, 21.0f, 100.0f), down, &info, "terrain"), 0);
    EXPECT_FLOAT_EQ(info.pos.z, 3.5f);
    EXPECT_FLOAT_EQ(info.dis, 96.5f);
    EXPECT_EQ(house.HitTestHelperMesh(D3DXVECTOR3(11.0f, 21.0f, 100.0f), down, &info, "roof"), -1);
    EXPECT_EQ(house.HitTestHelperMesh(D3DXVECTOR3(1.0f, 1.0f, 100.0f), down, &info, "block"), -1)
        << "the mesh moved with the object";

    lwIHelperObject* helper = house.GetHelperObject();
    ASSERT_NE(helper, nullptr);
    ASSERT_EQ(helper->GetBoundingBoxNum(), 1) << "only part 0 has a box";
    EXPECT_FLOAT_EQ(helper->GetBoundingBox(0)->half.x, 2.0f);
    // The index counts the boxes, not the parts: the house has two parts but lists one box, so
    // index 1 is already past the end.
    EXPECT_EQ(helper->GetBoundingBox(1), nullptr);
    ClearModelTexts();
}

TEST(VLModelFile, RefusesFaultyLinesWithALogLine)
{
    // Each text is meant to break one rule, which why names for the failure message. The row of
    // seventeen parts uses ids 0 to 15 and 63, all valid and different, so only the count is
    // wrong. In the row with a controller of no node, node 1 exists as kind 1, but the line asks
    // for kind 2.
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"lab 1\nname A\nframes 0\nbox 1 1 1\nend\n", "frame count out of range"},
        {"lab 1\nname A\nframes 10\nbox 1 -1 1\nend\n", "negative size"},
        {"lab 1\nname A\nframes 10\nbox 1 1 1\ndummy 24 0 0 0\nend\n", "dummy out of range"},
        {"lab 1\nname A\nframes 10\nbox 1 1 1\ndummy 2 0 0 0\ndummy 2 0 0 0\nend\n", "dummy twice"},
        {"lab 1\nname A\nframes 10\nbox 1 1 nan\nend\n", "not a number"},
        {"lab 1\nname A\nframes 10\nbox 1 1 1\nend\nname B\n", "text after the end"},
        {"lab 2\nname A\nframes 10\nbox 1 1 1\nend\n", "unknown version"},
        {"lgo 1\nshape cone\nend\n", "unknown shape"},
        {"lgo 1\ncolour fff\nend\n", "short colour"},
        {"lgo 1\nvertex 3\nend\n", "vertex kind 3"},
        {"lgo 1\nsize 1 1\nend\n", "missing value"},
        {"lgo 1\nwings 2\nend\n", "unknown key"},
        {"lmo 1\nend\n", "no part"},
        {"lmo 1\npart 0 1 1 1 0 0 0 ff000000\nbbox 4 0 0 0 1 1 1\nend\n", "box of a missing part"},
        {"lmo 1\npart 0 1 1 1 0 0 0 ff000000\npart 0 1 1 1 0 0 0 ff000000\nend\n", "part id twice"},
        {"lmo 1\npart 64 1 1 1 0 0 0 ff000000\nend\n", "part id out of range"},
        {"lmo 1\npart 0 1 1 1 0 0 0 ff000000\npart 1 1 1 1 0 0 0 ff000000\npart 2 1 1 1 0 0 0 ff000000\n"
         "part 3 1 1 1 0 0 0 ff000000\npart 4 1 1 1 0 0 0 ff000000\npart 5 1 1 1 0 0 0 ff000000\n"
         "part 6 1 1 1 0 0 0 ff000000\npart 7 1 1 1 0 0 0 ff000000\npart 8 1 1 1 0 0 0 ff000000\n"
         "part 9 1 1 1 0 0 0 ff000000\npart 10 1 1 1 0 0 0 ff000000\npart 11 1 1 1 0 0 0 ff000000\n"
         "part 12 1 1 1 0 0 0 ff000000\npart 13 1 1 1 0 0 0 ff000000\npart 14 1 1 1 0 0 0 ff000000\n"
         "part 15 1 1 1 0 0 0 ff000000\npart 63 1 1 1 0 0 0 ff000000\nend\n", "seventeen parts"},
        {"lxo 1\nend\n", "no node"},
        {"lxo 1\nnode 1 4 -1 1 1 1 0 0 0 ff000000\nend\n", "node kind 4"},
        {"lxo 1\nnode 1 1 2 1 1 1 0 0 0 ff000000\nnode 2 2 -1 1 1 1 0 0 0 ff000000\nend\n", "parent given later"},
        {"lxo 1\nnode 1 1 -1 1 1 1 0 0 0 ff000000\nnode 2 1 1 1 1 1 0 0 0 ff000000\nend\n", "a part as parent"},
        {"lxo 1\nnode 1 1 -1 1 1 1 0 0 0 ff000000\nnode 1 1 -1 1 1 1 0 0 0 ff000000\nend\n", "node twice"},
        {"lxo 1\nnode 1 1 -1 1 1 1 0 0 0 ff000000\nctrl 1 2 0 0 0\nend\n", "controller of no node"},
        {"lxo 1\nnode 1 1 -1 1 1 1 0 0 0 ff000000\nctrl 1 1 8 0 0\nend\n", "controller kind 8"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const std::string text = c.text;
        // Each text goes to the four readers in turn, stopping early only if one accepts it, since
        // a reader must also turn down the other formats.
        bool read = false;
        for (const Format& format : Formats())
            read = read || format.read(text);
        EXPECT_FALSE(read) << c.why;
        EXPECT_TRUE(log.Contains("is not loaded")) << c.why;
    }
}

TEST(VLModelFile, DamagedSamplesFailAtEveryLengthAndNeverCrash)
{
    LogCapture log;
    for (const Format& format : Formats()) {
        const std::string text = format.text;
        ASSERT_TRUE(format.read(text)) << format.name;
        // The bound leaves out the cut that drops just the final line end: the longest cut of
        // kSetText still breaks its last word into "en". Clearing the log each time ties the
        // message to this very cut.
        for (size_t length = 0; length + 1 < text.size(); ++length) {
            log.Lines().clear();
            EXPECT_FALSE(format.read(text.substr(0, length))) << format.name << " cut at " << length;
            EXPECT_TRUE(log.Contains("is not loaded")) << format.name << " cut at " << length;
        }
        for (size_t at = 0; at < text.size(); ++at) {
            std::string flipped = text;
            // All eight bits change, so an ASCII character becomes a byte of 0x80 or more, which
            // cannot pass for another digit, key letter or space.
            flipped[at] = char(flipped[at] ^ 0xff);
            // A flip inside a name or a comment may leave a readable file;
            // everywhere else the file is refused.
            const bool harmless = InsideFreeText(text, at);
            const bool read = format.read(flipped);
            if (!harmless && read)
                ADD_FAILURE() << format.name << " read with byte " << at << " flipped";
        }
    }
}

TEST(VLModelFile, FindsFilesWithoutLetterCaseAndRecordsEveryLoad)
{
    LogCapture log;
    WorkDir dir("VLModelFile");
    // The file is stored under Model/ with its ending in capitals and asked for by its bare
    // lower-case name, so the loader has to add the folder and ignore case.
    dir.Write("Model/0001.LAB", kSkeletonText);
    ClearModelLoads();
    VLSkeletonFile bone;
    EXPECT_TRUE(LoadSkeletonFile("0001.lab", &bone));
    EXPECT_FALSE(LoadSkeletonFile("0002.lab", &bone));
    EXPECT_TRUE(log.Contains("cannot be opened"));

    RegisterModelText("Made.lgo", kSwordText);
    VLPartFile part;
    EXPECT_TRUE(LoadPartFile("made.LGO", &part));
    RegisterModelText("made.lgo", "");
    EXPECT_FALSE(LoadPartFile("made.lgo", &part));

    // Failed loads are listed too, in the order of the calls, and file keeps the name as it was
    // asked for. The list is held by reference, so it is read before ClearModelLoads runs.
    const std::vector<VLModelLoad>& loads = GetModelLoads();
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_EQ(loads[0].file, "0001.lab");
    EXPECT_TRUE(loads[0].ok);
    EXPECT_FALSE(loads[1].ok);
    EXPECT_TRUE(loads[2].ok);
    EXPECT_FALSE(loads[3].ok);
    ClearModelLoads();
    ClearModelTexts();
}

} // namespace

TEST(VLSceneModel, NodesStandOnTheirParentsAndTestRaysAgainstTheirBoxes)
{
    RegisterModelText("scene/set.lxo", kSetText);
    VLSceneModel model;
    ASSERT_TRUE(model.Load("set.lxo"));
    VLSceneNode* dummy = model.QueryNode(4, 2);
    VLSceneNode* part = model.QueryNode(2, 1);
    ASSERT_TRUE(dummy && part);
    EXPECT_EQ(model.QueryNode(4, 1), nullptr) << "id and kind together";
    D3DXMATRIX world;
    model.GetNodeMatrix(part, &world);
    // The part's offset (5, 0, 2) adds to that of its parent, node 4 at (1, 2, 3), and to node 99
    // at the origin, giving (6, 2, 5); _41 and _43 are the x and z of that position.
    EXPECT_FLOAT_EQ(world._41, 6.0f);
    EXPECT_FLOAT_EQ(world._43, 5.0f);
    // The first argument is the child, the second its new parent. Node 4 already stands under node
    // 99, so this link would close a ring with no top.
    EXPECT_FALSE(model.Attach(model.QueryNode(99, 3), dummy)) << "a node never stands under itself";
    // Node 99 lies at the origin, so cutting node 4 loose from it leaves the part, which still
    // hangs on node 4, at z = 5.
    model.Detach(dummy);
    model.GetNodeMatrix(part, &world);
    EXPECT_FLOAT_EQ(world._43, 5.0f);
    // The ray climbs from z = -20 at the part's own x and y and meets its box; at x = -6 it passes
    // by. The null shows that a caller may do without the pick result.
    EXPECT_TRUE(model.HitTest(part, D3DXVECTOR3(6, 2, -20), D3DXVECTOR3(0, 0, 1), nullptr));
    EXPECT_FALSE(model.HitTest(part, D3DXVECTOR3(-6, 2, -20), D3DXVECTOR3(0, 0, 1), nullptr));

    const uint32_t keys[] = {0, 125, 500, 600};
    VLSceneNode* first = model.QueryNode(1, 1);
    ASSERT_EQ(first->CreatePoses(keys, 4), LW_RET_OK);
    // Poses are numbered from 0, so number 2 starts at the third key, 500.
    EXPECT_EQ(first->GetPoseCtrl()->GetPoseInfo(2)->start, 500u);
    lwAnimCtrlPlay play;
    // kSetText gives node 1 a single controller, of kind 2, so kind 2 plays and kind 3 is turned
    // down.
    play.kind = 2;
    EXPECT_EQ(first->PlayAnimCtrl(play), LW_RET_OK);
    play.kind = 3;
    EXPECT_EQ(first->PlayAnimCtrl(play), LW_RET_FAILED) << "the node has no such controller";
    RegisterModelText("scene/set.lxo", "");
}
