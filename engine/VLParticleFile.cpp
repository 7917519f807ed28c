/*
 * Turns the text of a particle file into a VLParticleFile. The record reader hands each record to
 * one line handler, which fills the output and marks the keys seen; required keys are checked once
 * the whole text has been read. Loading from a path only fetches the text and passes it on.
 */
#include "engine/VLParticleFile.h"

#include "engine/VLRecordText.h"

#include <vector>

namespace Vexlor {
namespace {

constexpr VLRecordFormat kFormat{"particle file", "par", kMaxParticleBytes, kMaxParticleLength};

// What a file has given so far, so that a key given twice or missing is found.
struct Reading {
    VLParticleFile* file;
    bool sprite = false;
    bool colour = false;
    bool length = false;
    bool strips = false;
};

bool Once(const VLRecordLine& in, bool* seen)
{
    if (*seen)
        return in.Fail("a key is given twice");
    *seen = true;
    return true;
}

bool InRange(const VLRecordLine& in, float value, float high, const char* what)
{
    // Zero is refused and the upper limit itself is accepted; a NaN fails the first comparison and
    // is refused too.
    return value > 0.0f && value <= high ? true : in.Fail(what);
}

bool ParticleLine(const VLRecordLine& in, const std::vector<std::string>& w, void* target)
{
    auto* reading = static_cast<Reading*>(target);
    VLParticleFile* out = reading->file;
    if (w[0] == "sprite") {
        // The word count includes the key, so two values make 3. It must be checked before w[1]
        // and w[2] are touched, which the order of the && chain ensures.
        return Once(in, &reading->sprite) && in.Words(w, 3) && in.Float(w[1], &out->width) &&
               in.Float(w[2], &out->height) && InRange(in, out->width, kMaxParticleSize, "a size is out of range") &&
               InRange(in, out->height, kMaxParticleSize, "a size is out of range");
    }
    if (w[0] == "colour")
        return Once(in, &reading->colour) && in.Words(w, 2) && in.Colour(w[1], &out->colour);
    if (w[0] == "length") {
        return Once(in, &reading->length) && in.Words(w, 2) && in.Float(w[1], &out->length) &&
               InRange(in, out->length, kMaxParticleLength, "a length is out of range");
    }
    if (w[0] == "strips")
        return Once(in, &reading->strips) && in.Words(w, 2) && in.Int(w[1], 0, kMaxParticleStrips, &out->strips);
    return in.Fail("a key is unknown");
}

} // namespace

bool ReadParticleText(const char* text, size_t size, const char* source, VLParticleFile* out)
{
    *out = VLParticleFile();
    Reading reading{out};
    if (!ReadRecordText(kFormat, text, size, source, ParticleLine, &reading))
        return false;
    // A missing key belongs to no line, so it can be found only here and is reported with line
    // number 0. Colour and strips may be absent because their defaults stand.
    if (!reading.sprite || !reading.length)
        return VLRecordLine(kFormat, source ? source : "", 0).Fail("the sprite or the length is missing");
    return true;
}

bool LoadParticleFile(const std::string& path, VLParticleFile* out)
{
    std::string text;
    // When the file cannot be read, the parser is not called and out keeps its earlier contents.
    return ReadRecordFile(kFormat, path, &text) && ReadParticleText(text.data(), text.size(), path.c_str(), out);
}

} // namespace Vexlor
