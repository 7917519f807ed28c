#include "engine/VLModelFile.h"

#include "platform/LogSink.h"
#include "platform/Path.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>

namespace Vexlor {
namespace {

std::map<std::string, std::string>& Registered()
{
    static std::map<std::string, std::string> texts;
    return texts;
}

std::vector<VLModelLoad>& Loads()
{
    static std::vector<VLModelLoad> loads;
    return loads;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Splits the text into lines of words, checks the kind line and the closing
// "end", and hands each record line to the caller's handler. Logs and
// returns false at the first fault.
class ModelText {
public:
    ModelText(const char* source, int line) : m_source(source), m_line(line) {}

    bool Fail(const char* what) const
    {
        platform::LogLine("engine", "model [%s] line %d: %s; the model is not loaded\n", m_source, m_line, what);
        return false;
    }

    bool Float(const std::string& word, float* out) const
    {
        errno = 0;
        char* end = nullptr;
        const float value = std::strtof(word.c_str(), &end);
        if (word.empty() || *end != '\0' || errno != 0 || !std::isfinite(value))
            return Fail("a value is not a number");
        if (std::fabs(value) > kMaxModelSize * kMaxModelFrames)
            return Fail("a value is out of range");
        *out = value;
        return true;
    }

    bool Int(const std::string& word, int low, int high, int* out) const
    {
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(word.c_str(), &end, 10);
        if (word.empty() || *end != '\0' || errno != 0)
            return Fail("a value is not a whole number");
        if (value < low || value > high)
            return Fail("a whole number is out of range");
        *out = int(value);
        return true;
    }

    bool Colour(const std::string& word, uint32_t* out) const
    {
        if (word.size() != 8 || !std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isxdigit(c); }))
            return Fail("a colour is not eight hexadecimal digits");
        *out = uint32_t(std::strtoul(word.c_str(), nullptr, 16));
        return true;
    }

    bool Vector(const std::vector<std::string>& words, size_t first, D3DXVECTOR3* out, bool size) const
    {
        if (!Float(words[first], &out->x) || !Float(words[first + 1], &out->y) || !Float(words[first + 2], &out->z))
            return false;
        for (float v : {out->x, out->y, out->z}) {
            if (size ? !(v > 0.0f && v <= kMaxModelSize) : std::fabs(v) > kMaxModelSize)
                return Fail(size ? "a size is out of range" : "an offset is out of range");
        }
        return true;
    }

    bool Dummy(const std::vector<std::string>& words, VLModelDummy* dummies) const
    {
        int id = 0;
        if (!Int(words[1], 0, kMaxDummies - 1, &id))
            return false;
        if (dummies[id].present)
            return Fail("a dummy is given twice");
        dummies[id].present = true;
        return Vector(words, 2, &dummies[id].offset, false);
    }

    bool Anim(const std::vector<std::string>& words, VLDefaultAnim* anim) const
    {
        if (words[1] != "rotz")
            return Fail("an animation kind is unknown");
        return Int(words[2], 1, kMaxModelFrames, &anim->frames);
    }

    bool Words(const std::vector<std::string>& words, size_t count) const
    {
        return words.size() == count ? true : Fail("a line has the wrong number of values");
    }

private:
    const char* m_source;
    int m_line;
};

using LineHandler = bool (*)(const ModelText& in, const std::vector<std::string>& words, void* out);

bool ReadLines(const char* text, size_t size, const char* source, const char* kind, LineHandler handle, void* out)
{
    const char* name = source ? source : "";
    if (!text || size > kMaxModelBytes)
        return ModelText(name, 0).Fail("the text is missing or too long");
    std::istringstream lines(std::string(text, size));
    std::string line;
    int number = 0;
    bool sawKind = false;
    bool sawEnd = false;
    while (std::getline(lines, line)) {
        ++number;
        const ModelText in(name, number);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find('\0') != std::string::npos)
            return in.Fail("a line holds a zero byte");
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        for (std::string word; wordStream >> word;)
            words.push_back(word);
        if (words.empty() || words[0][0] == '#')
            continue;
        if (sawEnd)
            return in.Fail("text follows the end line");
        if (!sawKind) {
            if (words.size() != 2 || words[0] != kind || words[1] != "1")
                return in.Fail("the first line does not name this kind of model");
            sawKind = true;
            continue;
        }
        if (words[0] == "end") {
            if (!in.Words(words, 1))
                return false;
            sawEnd = true;
            continue;
        }
        if (!handle(in, words, out))
            return false;
    }
    if (!sawEnd)
        return ModelText(name, number).Fail("the end line is missing");
    return true;
}

bool SkeletonLine(const ModelText& in, const std::vector<std::string>& w, void* target)
{
    auto* out = static_cast<VLSkeletonFile*>(target);
    if (w[0] == "name") {
        if (w.size() < 2)
            return in.Fail("a name is missing");
        for (size_t i = 1; i < w.size(); ++i)
            out->name += (i > 1 ? " " : "") + w[i];
        return true;
    }
    if (w[0] == "frames")
        return in.Words(w, 2) && in.Int(w[1], 1, kMaxModelFrames, &out->frames);
    if (w[0] == "box")
        return in.Words(w, 4) && in.Vector(w, 1, &out->box, true);
    if (w[0] == "dummy")
        return in.Words(w, 5) && in.Dummy(w, out->dummies);
    return in.Fail("a key is unknown");
}

bool PartLine(const ModelText& in, const std::vector<std::string>& w, void* target)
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
        return in.Words(w, 4) && in.Vector(w, 1, &out->size, true);
    if (w[0] == "colour")
        return in.Words(w, 2) && in.Colour(w[1], &out->colour);
    if (w[0] == "offset")
        return in.Words(w, 4) && in.Vector(w, 1, &out->offset, false);
    if (w[0] == "vertex")
        return in.Words(w, 2) && in.Int(w[1], 1, 2, &out->vertexKind);
    if (w[0] == "dummy")
        return in.Words(w, 5) && in.Dummy(w, out->dummies);
    if (w[0] == "height") {
        if (!in.Words(w, 2) || !in.Float(w[1], &out->height))
            return false;
        return out->height >= 0.0f && out->height <= kMaxModelSize ? true : in.Fail("a height is out of range");
    }
    if (w[0] == "stage1") {
        int on = 0;
        return in.Words(w, 2) && in.Int(w[1], 0, 1, &on) && (out->secondStage = on != 0, true);
    }
    if (w[0] == "anim")
        return in.Words(w, 3) && in.Anim(w, &out->anim);
    return in.Fail("a key is unknown");
}

VLObjectPartFile* FindPart(VLObjectFile* file, int id)
{
    for (VLObjectPartFile& part : file->parts) {
        if (part.id == id)
            return &part;
    }
    return nullptr;
}

bool ObjectLine(const ModelText& in, const std::vector<std::string>& w, void* target)
{
    auto* out = static_cast<VLObjectFile*>(target);
    if (w[0] == "part") {
        VLObjectPartFile part;
        if (!in.Words(w, 9) || !in.Int(w[1], 0, kMaxModelParts - 1, &part.id) || !in.Vector(w, 2, &part.size, true) ||
            !in.Vector(w, 5, &part.offset, false) || !in.Colour(w[8], &part.colour))
            return false;
        if (FindPart(out, part.id))
            return in.Fail("a part id is given twice");
        out->parts.push_back(part);
        return true;
    }
    if (w[0] == "bbox") {
        int id = 0;
        if (!in.Words(w, 8) || !in.Int(w[1], 0, kMaxModelParts - 1, &id))
            return false;
        VLObjectPartFile* part = FindPart(out, id);
        if (!part || part->hasBox)
            return in.Fail("a bounding box names no part, or its part has one already");
        part->hasBox = true;
        return in.Vector(w, 2, &part->boxCentre, false) && in.Vector(w, 5, &part->boxHalf, true);
    }
    if (w[0] == "helper") {
        VLHelperDummy helper;
        if (!in.Words(w, 6) || !in.Vector(w, 2, &helper.offset, false) || !in.Float(w[5], &helper.yawDegrees))
            return false;
        helper.name = w[1];
        out->helpers.push_back(helper);
        return true;
    }
    if (w[0] == "anim")
        return in.Words(w, 3) && in.Anim(w, &out->anim);
    return in.Fail("a key is unknown");
}

// The text of "model/<file>": a registered one, else the file's bytes.
bool FetchText(const std::string& file, std::string* text)
{
    const auto found = Registered().find(Lower(file));
    if (found != Registered().end()) {
        *text = found->second;
        return true;
    }
    const std::string path = "model/" + file;
    std::unique_ptr<FILE, int (*)(FILE*)> in(platform::OpenFile(path, "rb"), &std::fclose);
    if (!in) {
        platform::LogLine("engine", "model [%s] cannot be opened\n", path.c_str());
        return false;
    }
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), in.get())) > 0) {
        text->append(chunk, got);
        if (text->size() > kMaxModelBytes) {
            platform::LogLine("engine", "model [%s] is longer than %zu bytes\n", path.c_str(), kMaxModelBytes);
            return false;
        }
    }
    return true;
}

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
    if (!ReadLines(text, size, source, "lab", SkeletonLine, out))
        return false;
    if (out->name.empty() || out->frames == 0 || out->box.z <= 0.0f)
        return ModelText(source ? source : "", 0).Fail("the name, the frame count or the box is missing");
    return true;
}

bool ReadPartText(const char* text, size_t size, const char* source, VLPartFile* out)
{
    *out = VLPartFile();
    return ReadLines(text, size, source, "lgo", PartLine, out);
}

bool ReadObjectText(const char* text, size_t size, const char* source, VLObjectFile* out)
{
    *out = VLObjectFile();
    if (!ReadLines(text, size, source, "lmo", ObjectLine, out))
        return false;
    if (out->parts.empty())
        return ModelText(source ? source : "", 0).Fail("the object has no part");
    return true;
}

bool LoadSkeletonFile(const std::string& file, VLSkeletonFile* out) { return LoadModel(file, out, ReadSkeletonText); }

bool LoadPartFile(const std::string& file, VLPartFile* out) { return LoadModel(file, out, ReadPartText); }

bool LoadObjectFile(const std::string& file, VLObjectFile* out) { return LoadModel(file, out, ReadObjectText); }

void RegisterModelText(const std::string& file, const std::string& text)
{
    if (text.empty())
        Registered().erase(Lower(file));
    else
        Registered()[Lower(file)] = text;
}

void ClearModelTexts() { Registered().clear(); }

const std::vector<VLModelLoad>& GetModelLoads() { return Loads(); }

void ClearModelLoads() { Loads().clear(); }

} // namespace Vexlor
