#include "tools/SampleModels.h"

#include "base/Utils.h"
#include "platform/GbkText.h"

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
constexpr size_t kBodyModelColumn = 4;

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

// A box part: its size and the offset of its centre from the model's origin.
struct Box {
    float sx, sy, sz, ox, oy, oz;
};

// What every item's model carries: its vertex kind, its grip and a second
// texture stage.
constexpr const char* kItemTraits = "vertex 2\ndummy 0 0 0 0.1\nstage1 1\n";

std::string PartText(const Box& box, const std::string& colour, const char* traits = "vertex 1\n")
{
    std::ostringstream text;
    text << "lgo 1\nshape box\nsize " << box.sx << ' ' << box.sy << ' ' << box.sz << "\ncolour " << colour
         << "\noffset " << box.ox << ' ' << box.oy << ' ' << box.oz << '\n' << traits << "end\n";
    return text.str();
}

std::string ItemPart(const Box& box, const std::string& colour) { return PartText(box, colour, kItemTraits); }

// The names over heads stand at the record's height, 1.8 m; seen from
// above, the far edge of a head's top rises on the screen, so a figure is
// drawn a sixth smaller than the boxes below describe and ends a quarter
// of a metre under its name.
constexpr float kFigureScale = 0.84f;

std::string FigurePart(const Box& box, const std::string& colour)
{
    const float s = kFigureScale;
    return ItemPart({box.sx * s, box.sy * s, box.sz * s, box.ox * s, box.oy * s, box.oz * s}, colour);
}

// The engine draws a skeleton's box in its part 0's colour under the parts
// that stand out of it. A body (model kind 1) is a figure of its look
// parts, so its box is a core hidden inside the legs and the coat; a beast
// (kind 4) stands on its box, the legs, under its body part. Both face +y.
constexpr int kKindBody = 1;
constexpr int kKindBeast = 4;
constexpr float kHandHeight = 0.75f;
constexpr float kHandReach = 0.38f;

std::string Skeleton(const std::string& name, float height, int kind)
{
    const float scale = height / kDefaultHeight;
    const float handX = kHandReach * kFigureScale;
    const float handZ = kHandHeight * kFigureScale * scale;
    std::ostringstream text;
    text << "lab 1\nname " << name << "\nframes " << kSkeletonFrames << "\nbox ";
    if (kind == kKindBody)
        text << "0.2 0.2 " << 1.3f * kFigureScale * scale;
    else
        text << "0.34 0.6 " << height * 0.4f;
    text << "\n# right hand, left hand, back, chest\n"
         << "dummy 9 " << handX << " 0.04 " << handZ << "\ndummy 6 " << -handX << " 0.04 " << handZ
         << "\ndummy 21 0 -0.3 " << height * 0.7f << "\ndummy 0 0 0 " << height * 0.75f
         << "\nend\n";
    return text.str();
}

// A beast's parts: part 0 the body over the legs, part 1 the head before it.
std::string BeastPart(int part, float height)
{
    if (part == 0)
        return PartText({0.44f, 1.1f, height * 0.3f, 0.0f, 0.0f, height * 0.5f}, "ff8a8478");
    return PartText({0.32f, 0.42f, height * 0.28f, 0.0f, 0.68f, height * 0.7f}, "ff6e6a62");
}

// The look parts of a body 1.8 m tall: boots and legs up to the hips, the
// coat from the hips to the shoulders, the hands out of the coat's sides,
// the head over the coat, and the hair over the head's top, sides and back
// in the shape the item's name gives. The head spans x and y +-0.15 from
// z 1.38 to 1.68; the hair ends behind the face so that the face shows and
// below 1.8 m, where the names over heads stand.
struct HairShape {
    const char* word;
    Box box;
};
const HairShape kHairShapes[] = {
    {"Long", {0.38f, 0.36f, 0.62f, 0.0f, -0.05f, 1.48f}},
    {"Braid", {0.36f, 0.40f, 0.60f, 0.0f, -0.07f, 1.49f}},
    {"Ponytail", {0.34f, 0.48f, 0.46f, 0.0f, -0.11f, 1.56f}},
    {"Pigtails", {0.60f, 0.30f, 0.34f, 0.0f, -0.02f, 1.62f}},
    {"Curls", {0.44f, 0.40f, 0.32f, 0.0f, -0.07f, 1.63f}},
    {"Bob", {0.40f, 0.36f, 0.30f, 0.0f, -0.05f, 1.64f}},
    {"Knot", {0.28f, 0.28f, 0.26f, 0.0f, -0.03f, 1.66f}},
    {"Bun", {0.30f, 0.30f, 0.24f, 0.0f, -0.04f, 1.67f}},
};
constexpr Box kShortHair{0.34f, 0.34f, 0.14f, 0.0f, -0.03f, 1.72f};
// Eight colours, so that the eight hairs of a body that follow one another
// in the item table wear different ones.
const char* const kHairColours[] = {"ff2a221c", "ff6a4226", "ffa0522d", "ffc8a050",
                                    "ff5c5c64", "ff8c3020", "ffc06030", "ffe0d8b0"};
struct NamedColour {
    const char* word;
    const char* nameWord;
    const char* colour;
};
const NamedColour kNamedHairColours[] = {{"black", "Black", "ff2a221c"},
                                         {"brown", "Brown", "ff6a4226"},
                                         {"red", "Red", "ffa0402a"},
                                         {"gold", "Gold", "ffd0a848"}};
// As many colours as the creation offers clothes, in their id order.
const char* const kCoatColours[] = {"ff3a5aa8", "ff2e7a52", "ffa83a3a", "ff8a6a2a",
                                    "ff6a3a8a", "ff2a7a8a", "ffb0702a", "ff4a4a5a"};

// The barber's colour words (hairs.txt column 2) for the hair item each
// style shows (column 8).
using HairColours = std::map<std::string, std::string>;

HairColours ReadHairColours(const std::vector<Row>& hairs)
{
    HairColours colours;
    for (const Row& row : hairs)
        if (row.size() > 8 && !colours.count(row[8]))
            colours[row[8]] = row[2];
    return colours;
}

// A hair in the colour the barber names, or in one by its item id.
std::string Hair(const std::string& itemName, int itemId, const std::string& colourWord)
{
    Box box = kShortHair;
    for (const HairShape& shape : kHairShapes)
        if (itemName.find(shape.word) != std::string::npos)
            box = shape.box;
    for (const NamedColour& named : kNamedHairColours)
        if (colourWord == named.word || itemName.find(named.nameWord) != std::string::npos)
            return FigurePart(box, named.colour);
    return FigurePart(box, kHairColours[size_t(itemId) % std::size(kHairColours)]);
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The look part a model name makes on a body, or "" for any other model.
std::string BodyLook(const std::string& model, const Row& item, const HairColours& hairColours)
{
    const int itemId = Str2Int(item[0]);
    if (StartsWith(model, "hair")) {
        const auto colour = hairColours.find(item[0]);
        return Hair(item[1], itemId, colour != hairColours.end() ? colour->second : "");
    }
    if (StartsWith(model, "shirt") || StartsWith(model, "coat"))
        return FigurePart({0.52f, 0.30f, 0.92f, 0.0f, 0.0f, 0.96f},
                        kCoatColours[size_t(itemId) % std::size(kCoatColours)]);
    if (StartsWith(model, "glove"))
        return FigurePart({kHandReach * 2.0f + 0.04f, 0.16f, 0.16f, 0.0f, 0.04f, kHandHeight}, "ffe0b08a");
    if (StartsWith(model, "boot"))
        return FigurePart({0.42f, 0.26f, 0.56f, 0.0f, 0.0f, 0.28f}, "ff4a3224");
    if (StartsWith(model, "face"))
        return FigurePart({0.30f, 0.30f, 0.30f, 0.0f, 0.0f, 1.53f}, "ffe8b890");
    return "";
}

// A ship of parts, its bow at +y: the hull, the prow at the bow, the rig's
// mast, the sail on the mast and the pennant at its top; an iron prow
// (model 2002) is grey.
constexpr Box kHull{1.6f, 4.0f, 1.0f, 0.0f, 0.0f, 0.5f};
constexpr const char* kHullColour = "ff7a5030";
constexpr const char* kSailColour = "ffeee6d2";

std::string ShipPart(int model)
{
    switch (model / 1000) {
    case 1:
        return PartText(kHull, kHullColour);
    case 2:
        return PartText({1.0f, 1.0f, 0.6f, 0.0f, 2.4f, 0.7f}, model == 2002 ? "ff8a929a" : "ffa07040");
    case 3:
        return PartText({0.14f, 0.14f, 1.8f, 0.0f, 0.0f, 1.9f}, "ff5a4028");
    case 4:
        return PartText({1.8f, 0.08f, 1.3f, 0.0f, 0.12f, 2.0f}, kSailColour);
    default:
        return PartText({0.5f, 0.06f, 0.24f, 0.26f, 0.0f, 2.72f}, "ffd03030");
    }
}

// The sloop's items: a hull, a sail standing on its deck and a cannon at
// its bow.
std::string ShipLook(const std::string& model)
{
    if (model == "hull01")
        return ItemPart(kHull, kHullColour);
    if (model == "sail01")
        return ItemPart({2.0f, 0.1f, 2.6f, 0.0f, 0.2f, 2.3f}, kSailColour);
    if (model == "cannon01")
        return ItemPart({0.26f, 0.8f, 0.26f, 0.0f, 1.5f, 1.13f}, "ff303030");
    return "";
}

std::string Item(const std::string& name)
{
    return "lgo 1\nshape box\nsize 0.08 0.08 0.9\ncolour " + ColourOf(name) + "\noffset 0 0 0.45\n" + kItemTraits +
           "height 0.9\nend\n";
}

std::string Object(const std::string& name)
{
    const float half = kSceneObjectSide / 2.0f;
    std::ostringstream text;
    text << "lmo 1\npart 0 " << kSceneObjectSide << ' ' << kSceneObjectSide << " 1.5 0 0 0.75 " << ColourOf(name)
         << "\nbbox 0 0 0 0.75 " << half << ' ' << half << " 0.75\npart 1 2 2 1 0 0 2 " << ColourOf(name + "top")
         << "\nhelper chair 1 0 1.5 90\nend\n";
    return text.str();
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

bool Int(const std::string& text, int* out) { return platform::ReadWholeNumber(text, *out); }

void AddCharacters(const std::vector<Row>& rows, std::map<std::string, std::string>* out)
{
    // Columns: 1 name, 3 model kind, 5 skeleton, 8.. parts 0-7, 31 height.
    for (const Row& row : rows) {
        int kind = 0, skeleton = 0;
        if (row.size() <= kHeightColumn || !Int(row[3], &kind) || !Int(row[5], &skeleton))
            continue;
        char file[32];
        std::snprintf(file, sizeof(file), "%04d.lab", skeleton);
        const float read = std::strtof(row[kHeightColumn].c_str(), nullptr);
        const float height = read > 0.0f ? read : kDefaultHeight;
        if (!out->count(file))
            (*out)[file] = Skeleton(row[1], height, kind);
        for (int b = 0; kind == kKindBeast && b < kBodyParts; ++b) {
            int skin = 0;
            if (!Int(row[size_t(8 + b)], &skin) || skin == 0)
                continue;
            char part[32];
            std::snprintf(part, sizeof(part), "%010d.lgo", skeleton * 1000000 + skin * 10000 + b);
            (*out)[part] = BeastPart(b, height);
        }
    }
}

} // namespace

bool MakeSampleModels(const std::string& tableFolder, std::map<std::string, std::string>* out)
{
    std::vector<Row> characters, items, objects, hairs;
    if (!ReadTable(tableFolder + "/Characterinfo.txt", &characters) || !ReadTable(tableFolder + "/iteminfo.txt", &items) ||
        !ReadTable(tableFolder + "/sceneobjinfo.txt", &objects) || !ReadTable(tableFolder + "/hairs.txt", &hairs))
        return false;
    const HairColours hairColours = ReadHairColours(hairs);
    AddCharacters(characters, out);
    // Item columns 3..7 hold the model names; column 4 is the body's (skeleton
    // 0), whose look parts make the figure.
    for (const Row& row : items) {
        for (size_t column = 3; column <= 7 && column < row.size(); ++column) {
            const std::string& model = row[column];
            if (model == "0" || model.empty())
                continue;
            std::string look = ShipLook(model);
            if (look.empty() && column == kBodyModelColumn)
                look = BodyLook(model, row, hairColours);
            (*out)[model + ".lgo"] = look.empty() ? Item(model) : look;
        }
    }
    for (const Row& row : objects) {
        if (row.size() > 1 && !row[1].empty())
            (*out)[row[1]] = row[1] == "jetty01.lgo" ? Jetty() : Object(row[1]);
    }
    // Ship parts load by their model number (column 2) as "%010d.lgo"; the
    // number's thousands name the kind of part.
    std::vector<Row> shipParts;
    if (!ReadTable(tableFolder + "/shipiteminfo.txt", &shipParts))
        return false;
    for (const Row& row : shipParts) {
        int model = 0;
        if (row.size() <= 2 || !Int(row[2], &model) || model == 0)
            continue;
        char file[32];
        std::snprintf(file, sizeof(file), "%010d.lgo", model);
        (*out)[file] = ShipPart(model);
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
