/*
 * Parses four kinds of model text into structs, checking ranges, duplicates and references on the
 * way. A Load function goes through LoadModel, which takes a registered text or the file's bytes,
 * passes them to the matching Read function and logs the outcome. The Read function resets the
 * output, lets ReadRecordText feed its line callback, and, except for parts, then checks that the
 * required records came. Callbacks write straight into the output, so a record must follow those
 * it refers to, and a failed read may leave the output partly filled. The registered texts and the
 * load log are shared statics used without a lock.
 */
#include "engine/VLModelFile.h"

#include "engine/VLRecordText.h"
#include "platform/GbkText.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Vexlor {
namespace {

// Keyed by the lower-cased file name, so registering and looking up ignore case as LowerText
// defines it.
std::map<std::string, std::string>& Registered()
{
    static std::map<std::string, std::string> texts;
    return texts;
}

// Gets one entry per load, failed ones included, in call order, and grows until ClearModelLoads.
std::vector<VLModelLoad>& Loads()
{
    static std::vector<VLModelLoad> loads;
    return loads;
}

// The three kinds of model file share their rules and differ in the first word.
constexpr VLRecordFormat kSkeletonFormat{"model", "lab", kMaxModelBytes, kMaxModelSize * kMaxModelFrames};
constexpr VLRecordFormat kPartFormat{"model", "lgo", kMaxModelBytes, kMaxModelSize * kMaxModelFrames};
constexpr VLRecordFormat kObjectFormat{"model", "lmo", kMaxModelBytes, kMaxModelSize * kMaxModelFrames};
constexpr VLRecordFormat kSceneModelFormat{"model", "lxo", kMaxModelBytes, kMaxModelSize * kMaxModelFrames};

// Reads three words starting at index first. It indexes them unchecked, so callers test the word
// count with in.Words beforehand. With size true each value must be above 0 and at most
// kMaxModelSize; otherwise zero and negative values down to -kMaxModelSize pass too.
bool Vector(const VLRecordLine& in, const std::vector<std::string>& words, size_t first, D3DXVECTOR3* out, bool size)
{
    if (!in.Float(words[first], &out->x) || !in.Float(words[first + 1], &out->y) ||
        !in.Float(words[first + 2], &out->z))
        return false;
    for (float v : {out->x, out->y, out->z}) {
        // The size test is a negated range check, so a NaN fails it as well.
        if (size ? !(v > 0.0f && v <= kMaxModelSize) : std::fabs(v) > kMaxModelSize)
            return in.Fail(size ? "a size is out of range" : "an offset is out of range");
    }
    return true;
}

// Expects dummies to have kMaxDummies entries. The id is range-checked first because it indexes
// that array directly; the present flag is what reveals a repeated id.
bool Dummy(const VLRecordLine& in, const std::vector<std::string>& words, VLModelDummy* dummies)
{
    int id = 0;
    if (!in.Int(words[1], 0, kMaxDummies - 1, &id))
        return false;
    if (dummies[id].present)
        return in.Fail("a dummy is given twice");
    dummies[id].present = true;
    return Vector(in, words, 2, &dummies[id].offset, false);
}

// "rotz" is the only kind accepted, and at least one frame is required. A later anim line replaces
// the frame count of an earlier one.
bool Anim(const VLRecordLine& in, const std::vector<std::string>& words, VLDefaultAnim* anim)
{
    if (words[1] != "rotz")
        return in.Fail("an animation kind is unknown");
    return in.Int(words[2], 1, kMaxModelFrames, &anim->frames);
}

// The target arrives as void* through the reader's callback and must be the VLSkeletonFile that
// ReadSkeletonText passed. In the checks below, in.Words stands before each indexed word, and &&
// keeps that order.
bool SkeletonLine(const VLRecordLine& in, const std::vector<std::string>& w, void* target)
{
    auto* out = static_cast<VLSkeletonFile*>(target);
    if (w[0] == "name") {
        if (w.size() < 2)
            return in.Fail("a name is missing");
        // The name comes in as separate words and is joined again with single spaces: the words
        // "Old", "Oak" give "Old Oak".
        for (size_t i = 1; i < w.size(); ++i)
            out->name += (i > 1 ? " " : "") + w[i];
        return true;
    }
    if (w[0] == "frames")
        return in.Words(w, 2) && in.Int(w[1], 1, kMaxModelFrames, &out->frames);
    if (w[0] == "box")
        return in.Words(w, 4) && Vector(in, w, 1, &out->box, true);
    if (w[0] == "dummy")
        return in.Words(w, 5) && Dummy(in, w, out->dummies);
    return in.Fail("a key is unknown");
}

// No key is required: whatever a file leaves out keeps the default of VLPartFile. A repeated key
// overwrites the earlier value, except dummy, where a repeated id is an error.
bool PartLine(const VLRecordLine& in, const std::vector<std::string>& w, void* target)
{
    auto* out = static_cast<VLPartFile*>(target);
    if (w[0] == "shape") {
        if (!in.Words(w, 2))
            return false;
        if (w[1] != "box" && w[1] != "sprite")
            return in.Fail("a shape is unknown");
        out->shape = w[1] == "box" ? VLShape::Box : VLShape::Sprite;
        return true;
    }
    if (w[0] == "size")
        return in.Words(w, 4) && Vector(in, w, 1, &out->size, true);
    if (w[0] == "colour")
        return in.Words(w, 2) && in.Colour(w[1], &out->colour);
    if (w[0] == "offset")
        return in.Words(w, 4) && Vector(in, w, 1, &out->offset, false);
    if (w[0] == "vertex")
        return in.Words(w, 2) && in.Int(w[1], 1, 2, &out->vertexKind);
    if (w[0] == "dummy")
        return in.Words(w, 5) && Dummy(in, w, out->dummies);
    // Checked here and not by Vector, since a height of 0 is allowed while a size of 0 is not.
    if (w[0] == "height") {
        if (!in.Words(w, 2) || !in.Float(w[1], &out->height))
            return false;
        return out->height >= 0.0f && out->height <= kMaxModelSize ? true : in.Fail("a height is out of range");
    }
    if (w[0] == "stage1") {
        int on = 0;
        // The comma expression stores the flag and then yields true; without it "stage1 0" would
        // count as a failed line.
        return in.Words(w, 2) && in.Int(w[1], 0, 1, &on) && (out->secondStage = on != 0, true);
    }
    if (w[0] == "anim")
        return in.Words(w, 3) && Anim(in, w, &out->anim);
    return in.Fail("a key is unknown");
}

// The pointer goes into file->parts, so it must not be kept across a push_back, which may move the
// elements.
VLObjectPartFile* FindPart(VLObjectFile* file, int id)
{
    for (VLObjectPartFile& part : file->parts) {
        if (part.id == id)
            return &part;
    }
    return nullptr;
}

// Adds a triangle to the mesh named by w[1], creating that mesh at its first triangle; meshes
// therefore stand in order of first appearance. The limit applies to the triangles of all meshes
// together.
bool MeshTriangle(const VLRecordLine& in, const std::vector<std::string>& w, VLObjectFile* out)
{
    size_t triangles = 0;
    for (const VLHelperMesh& mesh : out->meshes)
        triangles += mesh.triangles.size();
    if (triangles >= size_t(kMaxMeshTriangles))
        return in.Fail("the helper meshes have too many triangles");
    VLMeshTriangle triangle;
    // Corners start at words 2, 5 and 8, after the key and the mesh name, which makes up the 11
    // words ObjectLine demands.
    for (size_t i = 0; i < 3; ++i)
        if (!Vector(in, w, 2 + 3 * i, &triangle.corner[i], false))
            return false;
    auto mesh = std::find_if(out->meshes.begin(), out->meshes.end(), [&](const VLHelperMesh& m) { return m.name == w[1]; });
    // insert returns an iterator to the new element, which stays right even when the vector had to
    // reallocate; the old end iterator would not.
    if (mesh == out->meshes.end())
        mesh = out->meshes.insert(out->meshes.end(), VLHelperMesh{w[1], {}});
    mesh->triangles.push_back(triangle);
    return true;
}

bool ObjectLine(const VLRecordLine& in, const std::vector<std::string>& w, void* target)
{
    auto* out = static_cast<VLObjectFile*>(target);
    if (w[0] == "part") {
        // Filled as a local and appended after the last check, so a rejected line adds no part.
        // The words are the id, three sizes, three offsets and the colour, nine with the key.
        VLObjectPartFile part;
        if (!in.Words(w, 9) || !in.Int(w[1], 0, kMaxModelPartId, &part.id) || !Vector(in, w, 2, &part.size, true) ||
            !Vector(in, w, 5, &part.offset, false) || !in.Colour(w[8], &part.colour))
            return false;
        if (FindPart(out, part.id))
            return in.Fail("a part id is given twice");
        if (out->parts.size() >= size_t(kMaxModelParts))
            return in.Fail("the object has too many parts");
        out->parts.push_back(part);
        return true;
    }
    if (w[0] == "bbox") {
        int id = 0;
        if (!in.Words(w, 8) || !in.Int(w[1], 0, kMaxModelPartId, &id))
            return false;
        // The part line has to come before its bbox line, as the search sees only the parts read
        // so far.
        VLObjectPartFile* part = FindPart(out, id);
        if (!part || part->hasBox)
            return in.Fail("a bounding box names no part, or its part has one already");
        part->hasBox = true;
        return Vector(in, w, 2, &part->boxCentre, false) && Vector(in, w, 5, &part->boxHalf, true);
    }
    if (w[0] == "helper") {
        VLHelperDummy helper;
        if (!in.Words(w, 6) || !Vector(in, w, 2, &helper.offset, false) || !in.Float(w[5], &helper.yawDegrees))
            return false;
        helper.name = w[1];
        out->helpers.push_back(helper);
        return true;
    }
    if (w[0] == "mesh")
        return in.Words(w, 11) && MeshTriangle(in, w, out);
    if (w[0] == "anim")
        return in.Words(w, 3) && Anim(in, w, &out->anim);
    return in.Fail("a key is unknown");
}

// A node is identified by id and kind together, so nodes of different kinds may share an id.
const VLSceneNodeFile* FindNode(const VLSceneModelFile& file, int id, int kind)
{
    for (const VLSceneNodeFile& node : file.nodes) {
        if (node.id == id && node.kind == kind)
            return &node;
    }
    return nullptr;
}

bool SceneNodeLine(const VLRecordLine& in, const std::vector<std::string>& w, VLSceneModelFile* out)
{
    VLSceneNodeFile node;
    if (!in.Words(w, 11) || !in.Int(w[1], 0, kMaxSceneNodeId, &node.id) || !in.Int(w[2], 1, 3, &node.kind) ||
        !in.Int(w[3], -1, kMaxSceneNodeId, &node.parent) || !Vector(in, w, 4, &node.size, true) ||
        !Vector(in, w, 7, &node.offset, false) || !in.Colour(w[10], &node.colour))
        return false;
    if (FindNode(*out, node.id, node.kind))
        return in.Fail("a node is given twice");
    // A parent of -1 means none. Otherwise the id must belong to a node of kind 2 or 3 already in
    // the list; a node of kind 1 can't be a parent. As the new node isn't in the list yet, parents
    // stand before their children and no cycle can form. A child given before its parent is
    // rejected.
    if (node.parent >= 0 && !FindNode(*out, node.parent, 2) && !FindNode(*out, node.parent, 3))
        return in.Fail("a parent is not an earlier dummy or helper");
    if (out->nodes.size() >= size_t(kMaxSceneNodes))
        return in.Fail("the model has too many nodes");
    out->nodes.push_back(node);
    return true;
}

bool SceneModelLine(const VLRecordLine& in, const std::vector<std::string>& w, void* target)
{
    auto* out = static_cast<VLSceneModelFile*>(target);
    if (w[0] == "node")
        return SceneNodeLine(in, w, out);
    // A controller must follow the node it names, matched by id and kind. Several controllers may
    // name the same node.
    if (w[0] == "ctrl") {
        VLSceneCtrlFile ctrl;
        if (!in.Words(w, 6) || !in.Int(w[1], 0, kMaxSceneNodeId, &ctrl.nodeId) ||
            !in.Int(w[2], 1, 3, &ctrl.nodeKind) || !in.Int(w[3], 0, 7, &ctrl.kind) ||
            !in.Int(w[4], -1, 15, &ctrl.keys[0]) || !in.Int(w[5], -1, 15, &ctrl.keys[1]))
            return false;
        if (!FindNode(*out, ctrl.nodeId, ctrl.nodeKind))
            return in.Fail("a controller names no earlier node");
        out->ctrls.push_back(ctrl);
        return true;
    }
    return in.Fail("a key is unknown");
}

// The text of "model/<file>": a registered one, else the file's bytes.
bool FetchText(const std::string& file, std::string* text)
{
    // A registered text wins over a file of the same name, which is then not read.
    const auto found = Registered().find(platform::LowerText(file));
    if (found != Registered().end()) {
        *text = found->second;
        return true;
    }
    // The skeleton format is passed for files of all four kinds; the formats differ only in their
    // second field.
    return ReadRecordFile(kSkeletonFormat, "model/" + file, text);
}

// When no text can be fetched, read is skipped and *out keeps its old contents; once read runs,
// *out has been reset even if parsing fails. The load is logged in both cases.
template <typename File, typename Reader>
bool LoadModel(const std::string& file, File* out, Reader read)
{
    std::string text;
    const bool ok = FetchText(file, &text) && read(text.data(), text.size(), file.c_str(), out);
    Loads().push_back(VLModelLoad{file, ok});
    return ok;
}

} // namespace

bool ReadSkeletonText(const char* text, size_t size, const char* source, VLSkeletonFile* out)
{
    *out = VLSkeletonFile();
    if (!ReadRecordText(kSkeletonFormat, text, size, source, SkeletonLine, out))
        return false;
    // Missing records show by their defaults. A frames line accepts nothing below 1, so 0 means
    // none was read, and a box line needs all three sizes above 0, so testing z alone covers the
    // whole box.
    if (out->name.empty() || out->frames == 0 || out->box.z <= 0.0f)
        return VLRecordLine(kSkeletonFormat, source ? source : "", 0).Fail("the name, the frame count or the box is missing");
    return true;
}

bool ReadPartText(const char* text, size_t size, const char* source, VLPartFile* out)
{
    *out = VLPartFile();
    return ReadRecordText(kPartFormat, text, size, source, PartLine, out);
}

bool ReadObjectText(const char* text, size_t size, const char* source, VLObjectFile* out)
{
    *out = VLObjectFile();
    if (!ReadRecordText(kObjectFormat, text, size, source, ObjectLine, out))
        return false;
    // Only parts are required; helpers, meshes, bounding boxes and the animation may be absent.
    if (out->parts.empty())
        return VLRecordLine(kObjectFormat, source ? source : "", 0).Fail("the object has no part");
    return true;
}

bool ReadSceneModelText(const char* text, size_t size, const char* source, VLSceneModelFile* out)
{
    *out = VLSceneModelFile();
    if (!ReadRecordText(kSceneModelFormat, text, size, source, SceneModelLine, out))
        return false;
    // A model without controllers is accepted, one without nodes is not.
    if (out->nodes.empty())
        return VLRecordLine(kSceneModelFormat, source ? source : "", 0).Fail("the model has no node");
    return true;
}

bool LoadSceneModelFile(const std::string& file, VLSceneModelFile* out)
{
    return LoadModel(file, out, ReadSceneModelText);
}

bool LoadSkeletonFile(const std::string& file, VLSkeletonFile* out) { return LoadModel(file, out, ReadSkeletonText); }

bool LoadPartFile(const std::string& file, VLPartFile* out) { return LoadModel(file, out, ReadPartText); }

bool LoadObjectFile(const std::string& file, VLObjectFile* out) { return LoadModel(file, out, ReadObjectText); }

// Replaces an earlier text of the same name. An empty text removes the entry, so later loads read
// the file again; structs already loaded don't change.
void RegisterModelText(const std::string& file, const std::string& text)
{
    if (text.empty())
        Registered().erase(platform::LowerText(file));
    else
        Registered()[platform::LowerText(file)] = text;
}

void ClearModelTexts() { Registered().clear(); }

// Refers to the live log: later loads append to it and ClearModelLoads empties it, so copy it to
// keep a snapshot.
const std::vector<VLModelLoad>& GetModelLoads() { return Loads(); }

void ClearModelLoads() { Loads().clear(); }

} // namespace Vexlor
