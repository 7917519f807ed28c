#include "support/SourceTree.h"

const std::string& testsupport::SourceDir()
{
    static const std::string folder = GIX_SOURCE_FOLDER;
    return folder;
}
