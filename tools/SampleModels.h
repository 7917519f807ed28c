#pragma once
// The sample world's models (gamedata/model/), made from the sample tables
// so that every model a record names exists (scripts/make-sample-models.sh):
//   - Characterinfo.txt: the skeleton "%04d.lab" of each record, named after
//     the first record that uses it, 120 frames with the hand, back and
//     chest dummies; a body's (model kind 1) box is a core hidden inside its
//     look parts, a beast's (kind 4) its legs, with its body and head parts
//     "%010d.lgo" (skeleton x 1000000 + part value x 10000 + part);
//   - iteminfo.txt: each model column's "<name>.lgo" (not "0"), a thin box
//     with its grip as dummy 0 and a second texture stage; the body's look
//     parts (column 4: hair, shirt or coat, gloves, boots, face) make a
//     figure instead, the hair in the shape its name gives and the colour
//     hairs.txt names for it; the sloop's hull, sail and cannon are ship
//     parts;
//   - shipiteminfo.txt: each part's "%010d.lgo" by its model number's
//     thousands: hull, prow, mast, sail, pennant;
//   - sceneobjinfo.txt: each model name as an object of box parts, with a
//     "chair" helper on the first part; "jetty01.lgo" is a deck with a crate
//     instead, whose helper meshes "terrain" (the deck) and "block" (the
//     crate's top) feed the editor's height sampling;
//   - "rot.lgo", the turning helper whose default animation makes one turn
//     in 60 frames, "targeta.lgo", the target mark sprite, the head marks
//     (GM "gm.lgo", "hd.lgo", mission "sighyellow/green/gray.lgo") and the
//     two stall models "baitan1.lgo" and "baitan2.lgo";
//   - "colours01.lgo", the harbour's colours (item 3710), a band wider than
//     the body instead of the thin box of the other items.
// Sizes and colours follow from the names, so the files come out the same
// at every run.
#include <map>
#include <string>

namespace gixtools {

// The side, in metres, of the square box every scene object but the jetty
// stands on; the map blocks the ground under it.
constexpr float kSceneObjectSide = 3.0f;

// File name -> text, from the tables in tableFolder.
bool MakeSampleModels(const std::string& tableFolder, std::map<std::string, std::string>* out);
// Writes them into modelFolder (which must exist); false with a line on
// standard error when a table cannot be read or a file written.
bool WriteSampleModels(const std::string& tableFolder, const std::string& modelFolder);

} // namespace gixtools
