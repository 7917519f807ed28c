#pragma once
// The model files: our own line-based texts under "model/", found whatever
// the letter case of their names. Every load is remembered (GetModelLoads)
// so that tests and the debug console can see which files a scene read. A
// text registered in code (RegisterModelText) takes the place of a file of
// the same name.
//
// Common rules: one record a line, "<key> <values...>" separated by spaces;
// lines starting with '#' and empty lines are skipped. The first line names
// the kind and version ("lab 1", "lgo 1" or "lmo 1"); the last line is "end",
// so that a cut file is refused. Numbers must be finite and whole where an
// integer is asked; sizes lie in (0, kMaxModelSize] metres, offsets within
// kMaxModelSize. A file with an unknown key, a missing or extra value, a
// number out of range or more than kMaxModelBytes is refused as a whole,
// with a log line on "engine" naming the file and the line.
//
// Skeleton ".lab" (a character's frames and dummies):
//   name <display name>          GBK words (spaces between kept single);
//                                required
//   frames <count>               1..kMaxModelFrames; required
//   (box is required too)
//   box <x> <y> <z>              the character's box, centred on x and y,
//                                standing on z = 0
//   dummy <id> <x> <y> <z>       id 0..kMaxDummies-1, each at most once
//
// Part or item ".lgo":
//   shape box|sprite
//   size <x> <y> <z>
//   colour <AARRGGBB>            hexadecimal
//   offset <x> <y> <z>           the box centre's offset from the model's origin
//   vertex 1|2                   the vertex kind of the primitive
//   dummy <id> <x> <y> <z>       item dummies
//   height <h>                   the object height (default: the size's z)
//   stage1 0|1                   a second texture stage is present
//   anim rotz <frames>           default animation: one turn about z
//
// Scene object (a static object of parts), "lmo 1" whatever the file's
// extension (the scene-object table names "tree01.lgo"):
//   part <id> <sx> <sy> <sz> <ox> <oy> <oz> <AARRGGBB>
//                                a box part, its size and its offset (the
//                                part's matrix); ids 0..kMaxModelPartId,
//                                at most kMaxModelParts parts
//   bbox <id> <cx> <cy> <cz> <hx> <hy> <hz>
//                                the part's bounding box: centre and half size
//   helper <name> <x> <y> <z> <yaw degrees>
//                                a named helper dummy of the first part
//                                ("chair", "wall")
//   anim rotz <frames>
//   mesh <name> <x1> <y1> <z1> <x2> <y2> <z2> <x3> <y3> <z3>
//                                one triangle of a named helper mesh, in the
//                                object's space; the lines of one name make
//                                one mesh ("block": cells under it are
//                                blocked, "terrain": cells under it may be
//                                walked on), at most kMaxMeshTriangles in all
//
// Scene model ".lxo" (a set of typed nodes, "lxo 1"), read by
// VLBackdropModel:
//   node <id> <kind> <parent id> <sx> <sy> <sz> <ox> <oy> <oz> <AARRGGBB>
//                                a box node: id 0..kMaxSceneNodeId, kind 1
//                                (a drawn part), 2 (a dummy) or 3 (a
//                                helper); the parent is an earlier node's
//                                id of kind 2 or 3, or -1; the offset is
//                                from the parent. Id and kind together are
//                                unique; at most kMaxSceneNodes nodes
//   ctrl <node id> <node kind> <controller kind> <key 0> <key 1>
//                                an animation controller the node offers
//                                (controller kind 0..7, keys -1..15)
#include "engine/VLMath.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Vexlor {

constexpr int kMaxDummies = 24;
constexpr int kMaxModelParts = 16;
constexpr int kMaxModelPartId = 63;
constexpr int kMaxModelFrames = 100000;
constexpr float kMaxModelSize = 1000.0f;
constexpr size_t kMaxModelBytes = 64 * 1024;
constexpr int kMaxMeshTriangles = 256;

struct VLModelDummy {
    bool present = false;
    D3DXVECTOR3 offset;
};

struct VLDefaultAnim {
    int frames = 0;  // 0: none; else one turn about z over these frames
};

struct VLSkeletonFile {
    std::string name;
    int frames = 0;
    D3DXVECTOR3 box;
    VLModelDummy dummies[kMaxDummies];
};

enum class VLShape { Box, Sprite };

struct VLPartFile {
    VLShape shape = VLShape::Box;
    D3DXVECTOR3 size{1.0f, 1.0f, 1.0f};
    uint32_t colour = 0xffc0c0c0;
    D3DXVECTOR3 offset;
    int vertexKind = 1;
    VLModelDummy dummies[kMaxDummies];
    float height = -1.0f;  // negative: the size's z
    bool secondStage = false;
    VLDefaultAnim anim;
};

struct VLObjectPartFile {
    int id = 0;
    D3DXVECTOR3 size;
    D3DXVECTOR3 offset;
    uint32_t colour = 0;
    bool hasBox = false;
    D3DXVECTOR3 boxCentre;
    D3DXVECTOR3 boxHalf;
};

struct VLHelperDummy {
    std::string name;
    D3DXVECTOR3 offset;
    float yawDegrees = 0.0f;
};

struct VLMeshTriangle {
    D3DXVECTOR3 corner[3];
};

struct VLHelperMesh {
    std::string name;
    std::vector<VLMeshTriangle> triangles;
};

struct VLObjectFile {
    std::vector<VLObjectPartFile> parts;
    std::vector<VLHelperDummy> helpers;
    std::vector<VLHelperMesh> meshes;
    VLDefaultAnim anim;
};

constexpr int kMaxSceneNodes = 128;
constexpr int kMaxSceneNodeId = 999;

struct VLSceneNodeFile {
    int id = 0;
    int kind = 1;
    int parent = -1;
    D3DXVECTOR3 size;
    D3DXVECTOR3 offset;
    uint32_t colour = 0;
};

struct VLSceneCtrlFile {
    int nodeId = 0;
    int nodeKind = 0;
    int kind = 0;
    int keys[2] = {};
};

struct VLSceneModelFile {
    std::vector<VLSceneNodeFile> nodes;
    std::vector<VLSceneCtrlFile> ctrls;
};

bool ReadSceneModelText(const char* text, size_t size, const char* source, VLSceneModelFile* out);
bool LoadSceneModelFile(const std::string& file, VLSceneModelFile* out);

// Readers of a text already in memory; source names it in log lines. On a
// failure the output holds nothing useful.
bool ReadSkeletonText(const char* text, size_t size, const char* source, VLSkeletonFile* out);
bool ReadPartText(const char* text, size_t size, const char* source, VLPartFile* out);
bool ReadObjectText(const char* text, size_t size, const char* source, VLObjectFile* out);

// Readers of "model/<file>" (or of a text registered under that file name).
bool LoadSkeletonFile(const std::string& file, VLSkeletonFile* out);
bool LoadPartFile(const std::string& file, VLPartFile* out);
bool LoadObjectFile(const std::string& file, VLObjectFile* out);

// A model made in code: the text is read as if it were "model/<file>".
// Names compare without letter case. An empty text removes the entry.
void RegisterModelText(const std::string& file, const std::string& text);
void ClearModelTexts();

// Every model load since the last ClearModelLoads: the file and whether it
// was read.
struct VLModelLoad {
    std::string file;
    bool ok = false;
};
const std::vector<VLModelLoad>& GetModelLoads();
void ClearModelLoads();

} // namespace Vexlor
