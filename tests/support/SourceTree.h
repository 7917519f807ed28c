#pragma once
// Where the tests find the project's sources and their own sample data.
// Every test file sees these names without including this header: the
// test build includes it first. The paths are known at run time only, so
// a test object compiles to the same bytes in every checkout of the
// project and the compiler cache serves it to all of them.
#include <string>

namespace testsupport {

// The project's source folder, as the build folder was configured with.
const std::string& SourceDir();

// A folder of this process with a copy of the sample game tables (their
// text forms), ending in '/'. Loading a table from text writes its binary
// image beside it: tests load from this copy, so the source folder, which
// other test processes copy at the same time, never gets one.
const std::string& SampleTables();

// Copies the project's game folder into the current folder as the checkout
// holds it: what playing it leaves there (logs, screenshots, saved chats,
// the account and options it remembers) stays behind, so a test never
// starts from the developer's last game.
void CopyCheckoutGameFolder();

}  // namespace testsupport

#define GIX_SOURCE_DIR (::testsupport::SourceDir())

// The "data" folder beside the test folder's sources; GIX_TEST_FOLDER is the
// test folder relative to the source folder, given by the build.
#define GIX_TEST_DATA_DIR (::testsupport::SourceDir() + "/" GIX_TEST_FOLDER "/data")
