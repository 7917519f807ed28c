#pragma once
// Particle files (".par"): what one particle effect looks like and how long
// it plays, in the engine's line-based text form (VLRecordText.h):
//
//   par 1
//   # a golden spark
//   sprite <width> <height>      the sprite's size in metres, each in
//                                (0, kMaxParticleSize]; required
//   colour <AARRGGBB>            hexadecimal; white when missing
//   length <seconds>             one play, in (0, kMaxParticleLength];
//                                required
//   strips <count>               ribbons drawn behind a bound model,
//                                0..kMaxParticleStrips; 0 when missing
//   end
//
// Each key at most once. A file with an unknown key, a missing or extra
// value, a number out of range or more than kMaxParticleBytes is refused as a
// whole, with a log line on "engine" naming the file and the line.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Vexlor {

constexpr size_t kMaxParticleBytes = 4096;
constexpr float kMaxParticleSize = 100.0f;
constexpr float kMaxParticleLength = 3600.0f;
constexpr int kMaxParticleStrips = 16;

struct VLParticleFile {
    float width = 0.0f;
    float height = 0.0f;
    uint32_t colour = 0xffffffff;
    float length = 0.0f;
    int strips = 0;
};

// source names the text in log lines. On a failure the output holds nothing
// useful.
bool ReadParticleText(const char* text, size_t size, const char* source, VLParticleFile* out);
// Reads the file at path (a game path).
bool LoadParticleFile(const std::string& path, VLParticleFile* out);

} // namespace Vexlor
