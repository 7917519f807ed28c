/*
 * Runs ReleaseAllGameTables after each test body, before the fixture's members are destroyed.
 */
#include "TableTestDir.h"

#include "tables/GameTables.h"

void TableTestDir::TearDown() { ReleaseAllGameTables(); }
