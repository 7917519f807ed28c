#pragma once
// Creating, loading and releasing every game table, in the game's fixed order.
//
// The application's Init calls LoadGameTables once, before the GUI and the
// scenes are built; its End calls ReleaseGameTables. The engine's texture set
// (VLTexSet) is made first, empty, and serves GetTextureID from then on; it
// lives until the process ends. Each set is created and
// at once loaded from its base name under "scripts/table/": the ".bin" form
// while the process reads tables in binary form (a normal run), the ".txt"
// form otherwise (the "table_bin" mode), which also writes a new ".bin".
// The engine's own two sets in the order, the terrain kinds and the resource
// list (VLTerrainSet, VLResourceSet), are read by the engine from the ".txt"
// form alone and have no binary form.
// A table that fails to load leaves its set empty or partly filled; the next
// table still loads. Sets created earlier may be used while later ones load.
//
// A new table joins with one line in the table list of GameTables.cpp:
//
//   {10, "CChaRecordSet", "scripts/table/Characterinfo", kKeptUntilExit,
//    [] { return MakeSet<CChaRecordSet>(0, 1200, 128); }},
//
// giving its row of the load order (the list stays sorted by row), the set's
// name for the "table" log (the engine's four tables keep the engine's names
// there), its base name, its place in the release order
// (kKeptUntilExit for the sets that live until the process ends) and how the
// set is constructed. A set loaded in a way of its own names a load function
// as a sixth field (the server tables do).
#include <string>
#include <vector>

// The engine's resource list, which the table list loads into an engine set
// of its own (as it does the terrain kinds).
inline constexpr char kResourceTable[] = "scripts/table/ResourceInfo";

// Makes the engine's texture set when there is none yet, so texture names
// get their ids from the engine's start on (the start-up scripts name their
// pictures before the tables load); the set and its ids stay to the end.
void CreateTextureSet();
// Creates and loads every table (in the texture set of CreateTextureSet);
// true when every table loaded.
bool LoadGameTables();
// A table the last LoadGameTables could not read whole: in one line for the
// user, the table's file and what is wrong with it; and whether its file was
// missing altogether rather than damaged.
struct GameTableFailure {
    std::string text;
    bool missing = false;
};
const std::vector<GameTableFailure>& GameTableFailures();
// Deletes the released sets in the release order; the kept sets stay usable.
void ReleaseGameTables();
// Deletes every set, the kept ones too, as the end of the process does; for a
// process that goes on without tables (a test that loaded them).
void ReleaseAllGameTables();
