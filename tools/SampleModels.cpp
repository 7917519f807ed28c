#include "tools/SampleModels.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace gixtools {
namespace {

constexpr int kSkeletonFrames = 120;
constexpr int kBodyParts = 5;
constexpr size_t kHeightColumn = 31;
constexpr float kDefaultHeight = 1.8f;

using Row = std::vector<std::string>;

bool ReadTable(const std::string& file, std::vector<Row>* rows)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "sample models: table %s cannot be read\n", file.c_str());
        return false;
    }
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.rfind("//", 0) == 0)
            continue;
        Row row;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');)
            row.push_back(field);
        rows->push_back(row);
    }
    return true;
}

// A steady colour per name: a light tint from the name's bytes.
std::string ColourOf(const std::string& name)
{
    uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    char text[9];
    std::snprintf(text, sizeof(text), "ff%02x%02x%02x", 96 + (hash & 0x7f), 96 + (hash >> 8 & 0x7f),
                  96 + (hash >> 16 & 0x7f));
    return text;
}

std::string Skeleton(const std::string& name, float height)
{
    std::ostringstream text;
    text << "lab 1\nname " << name << "\nframes " << kSkeletonFrames << "\nbox 0.6 0.6 " << height
         << "\n# right hand, left hand, back, chest\n"
         << "dummy 9 0.4 0 " << height * 0.55f << "\ndummy 6 -0.4 0 " << height * 0.55f << "\ndummy 21 0 -0.3 "
         << height * 0.7f << "\ndummy 0 0 0 " << height * 0.75f << "\nend\n";
    return text.str();
}

std::string BodyPart(const std::string& file, int part)
{
    std::ostringstream text;
    text << "lgo 1\nshape box\nsize 0.5 0.5 0.3\ncolour " << ColourOf(file) << "\noffset 0 0 " << 0.3f * float(part) + 0.15f
         << "\nvertex 1\nend\n";
    return text.str();
}

std::string Item(const std::string& name)
{
    return "lgo 1\nshape box\nsize 0.08 0.08 0.9\ncolour " + ColourOf(name) +
           "\noffset 0 0 0.45\nvertex 2\ndummy 0 0 0 0.1\nheight 0.9\nstage1 1\nend\n";
}

std::string Object(const std::string& name)
{
    return "lmo 1\npart 0 3 3 1.5 0 0 0.75 " + ColourOf(name) + "\nbbox 0 0 0 0.75 1.5 1.5 0.75\npart 1 2 2 1 0 0 2 " +
           ColourOf(name + "top") + "\nhelper chair 1 0 1.5 90\nend\n";
}

// A 4 x 2 m deck 0.6 m high whose last metre carries a crate 1.2 m high;
// the deck's top may be walked on, the crate's top blocks.
std::string Jetty()
{
    return "lmo 1\n"
           "part 0 4 2 0.6 0 0 0.3 ff8a6a48\n"
           "bbox 0 0 0 0 2 1 0.3\n"
           "part 1 1 2 0.6 1.5 0 0.9 ff5a4a38\n"
           "mesh terrain -2 -1 0.6 1 -1 0.6 1 1 0.6\n"
           "mesh terrain -2 -1 0.6 1 1 0.6 -2 1 0.6\n"
           "mesh block 1 -1 1.2 2 -1 1.2 2 1 1.2\n"
           "mesh block 1 -1 1.2 2 1 1.2 1 1 1.2\n"
           "end\n";
}

bool Int(const std::string& text, int* out)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0')
        return false;
    *out = int(value);
    return true;
}

void AddCharacters(const std::vector<Row>& rows, std::map<std::string, std::string>* out)
{
    // Columns: 1 name, 3 model kind, 5 skeleton, 8.. parts 0-7, 31 height.
    for (const Row& row : rows) {
        int kind = 0, skeleton = 0;
        if (row.size() <= kHeightColumn || !Int(row[3], &kind) || !Int(row[5], &skeleton))
            continue;
        char file[32];
        std::snprintf(file, sizeof(file), "%04d.lab", skeleton);
        const float height = std::strtof(row[kHeightColumn].c_str(), nullptr);
        if (!out->count(file))
            (*out)[file] = Skeleton(row[1], height > 0.0f ? height : kDefaultHeight);
        for (int b = 0; kind == 4 && b < kBodyParts; ++b) {
            int skin = 0;
            if (!Int(row[size_t(8 + b)], &skin) || skin == 0)
                continue;
            char part[32];
            std::snprintf(part, sizeof(part), "%010d.lgo", skeleton * 1000000 + skin * 10000 + b);
            (*out)[part] = BodyPart(part, b);
        }
    }
}

} // namespace

bool MakeSampleModels(const std::string& tableFolder, std::map<std::string, std::string>* out)
{
    std::vector<Row> characters, items, objects;
    if (!ReadTable(tableFolder + "/Characterinfo.txt", &characters) || !ReadTable(tableFolder + "/iteminfo.txt", &items) ||
        !ReadTable(tableFolder + "/sceneobjinfo.txt", &objects))
        return false;
    AddCharacters(characters, out);
    // Item columns 3..7 hold the model names.
    for (const Row& row : items) {
        for (size_t column = 3; column <= 7 && column < row.size(); ++column) {
            if (row[column] != "0" && !row[column].empty())
                (*out)[row[column] + ".lgo"] = Item(row[column]);
        }
    }
    for (const Row& row : objects) {
        if (row.size() > 1 && !row[1].empty())
            (*out)[row[1]] = row[1] == "jetty01.lgo" ? Jetty() : Object(row[1]);
    }
    // Ship parts load by their model number (column 2) as "%010d.lgo": a
    // flat hull piece, each part a little higher than the one before.
    std::vector<Row> shipParts;
    if (!ReadTable(tableFolder + "/shipiteminfo.txt", &shipParts))
        return false;
    for (size_t i = 0; i < shipParts.size(); ++i) {
        int model = 0;
        if (shipParts[i].size() <= 2 || !Int(shipParts[i][2], &model) || model == 0)
            continue;
        char file[32];
        std::snprintf(file, sizeof(file), "%010d.lgo", model);
        std::ostringstream text;
        text << "lgo 1\nshape box\nsize 3 1.2 0.4\ncolour " << ColourOf(file) << "\noffset 0 0 " << 0.4f * float(i) + 0.2f
             << "\nend\n";
        (*out)[file] = text.str();
    }
    (*out)["rot.lgo"] = "lgo 1\nshape box\nsize 0.1 0.1 0.1\ncolour 00000000\nanim rotz 60\nend\n";
    (*out)["targeta.lgo"] = "lgo 1\nshape sprite\nsize 0.6 0.6 0.05\ncolour ffff4040\nend\n";
    (*out)["target.lgo"] = "lgo 1\nshape sprite\nsize 0.5 0.5 0.05\ncolour ff40ff80\nend\n";
    const struct {
        const char* name;
        const char* colour;
    } kHeadMarks[] = {{"gm.lgo", "ffffd040"},        {"hd.lgo", "ff40c0ff"},        {"sighgray.lgo", "ffa0a0a0"},
                      {"sighgreen.lgo", "ff40ff40"}, {"sighyellow.lgo", "ffffff40"}};
    for (const auto& mark : kHeadMarks)
        (*out)[mark.name] = std::string("lgo 1\nshape sprite\nsize 0.4 0.4 0.05\ncolour ") + mark.colour + "\nend\n";
    // The harbour's colours, an appended look: a red band round the body,
    // wider than it, so that it shows over the clothes.
    (*out)["colours01.lgo"] = "lgo 1\nshape box\nsize 0.8 0.8 0.5\ncolour ffd02030\noffset 0 0 1.0\nheight 0.5\nend\n";
    (*out)["baitan1.lgo"] = "lgo 1\nshape box\nsize 1.2 1.2 0.8\ncolour ffc08040\noffset 0 0 0.4\nheight 0.8\nend\n";
    (*out)["baitan2.lgo"] = "lgo 1\nshape box\nsize 1.6 1.2 1.0\ncolour ff4080c0\noffset 0 0 0.5\nheight 1.0\nend\n";
    // The selection scene's stage (scene object 512), placed at the origin
    // and turned by 180 degrees: its parts lie at the negated points of the
    // three character places. Parts 0-4 are floor, back wall, pillars and
    // beam, 26 the sky panel, 46-48 the marks under the places.
    (*out)["selectcha.lmo"] = "lmo 1\n"
                              "part 0 9 7 0.2 -24 -15 -0.1 ff6a5038\n"
                              "part 1 14 0.4 6 -24 -10.5 3 ff34465e\n"
                              "part 2 0.8 0.8 4 -19.2 -12.5 2 ffc0a070\n"
                              "part 3 0.8 0.8 4 -28.8 -12.5 2 ffc0a070\n"
                              "part 4 10.4 0.6 0.6 -24 -12.5 4.3 ffa07848\n"
                              "part 26 24 0.2 5 -24 -6 5 ff70b8f0\n"
                              "part 46 1.2 1.2 0.05 -21.64 -16.57 0.03 ffffe070\n"
                              "part 47 1.2 1.2 0.05 -24.1 -13.89 0.03 ffffe070\n"
                              "part 48 1.2 1.2 0.05 -26.14 -15.79 0.03 ffffe070\n"
                              "end\n";
    // The creation scene's set: the four bodies' stands (parts 1-4) in a
    // row across the camera's view over a floor (part 0), lamps, flags and
    // water with their animation controllers, and a dummy under a helper.
    (*out)["scene/login03.lxo"] = "lxo 1\n"
                                  "node 0 1 -1 60 60 0.5 0 0 -0.25 ff3a3228\n"
                                  "node 1 1 -1 5 5 10 -13.88 -5.7 5 ffb06040\n"
                                  "node 2 1 -1 5 5 10 -4.8 -1.52 5 ff4080b0\n"
                                  "node 3 1 -1 5 5 10 4.28 2.66 5 ff60a050\n"
                                  "node 4 1 -1 5 5 10 13.36 6.84 5 ffa050a0\n"
                                  "node 99 3 -1 0.1 0.1 0.1 0 0 0 00000000\n"
                                  "node 4 2 -1 0.1 0.1 0.1 0 0 12 00000000\n"
                                  "node 41 1 -1 1 1 14 -20 -14 7 ffe0c060\n"
                                  "node 54 1 -1 1 1 14 20 10 7 ffe0c060\n"
                                  "node 27 1 -1 3 0.2 2 -20 -14 15 ffd04040\n"
                                  "node 28 1 -1 3 0.2 2 20 10 15 ff4040d0\n"
                                  "node 106 2 -1 0.1 0.1 0.1 0 0 20 00000000\n"
                                  "node 60 2 -1 0.1 0.1 0.1 -10 -10 1 00000000\n"
                                  "node 110 1 -1 80 20 0.2 20 -40 0 ff2060a0\n"
                                  "ctrl 4 1 2 0 0\n"
                                  "ctrl 41 1 0 -1 -1\n"
                                  "ctrl 41 1 4 0 -1\n"
                                  "ctrl 54 1 0 -1 -1\n"
                                  "ctrl 54 1 4 0 -1\n"
                                  "ctrl 27 1 2 0 0\n"
                                  "ctrl 28 1 2 0 0\n"
                                  "ctrl 106 2 1 -1 -1\n"
                                  "ctrl 60 2 1 -1 -1\n"
                                  "ctrl 110 1 0 -1 -1\n"
                                  "end\n";
    return true;
}

bool WriteSampleModels(const std::string& tableFolder, const std::string& modelFolder)
{
    std::map<std::string, std::string> models;
    if (!MakeSampleModels(tableFolder, &models))
        return false;
    for (const auto& [name, text] : models) {
        std::filesystem::create_directories(std::filesystem::path(modelFolder + "/" + name).parent_path());
        std::ofstream file(modelFolder + "/" + name, std::ios::binary);
        if (!(file << text)) {
            std::fprintf(stderr, "sample models: %s/%s cannot be written\n", modelFolder.c_str(), name.c_str());
            return false;
        }
    }
    return true;
}

} // namespace gixtools
