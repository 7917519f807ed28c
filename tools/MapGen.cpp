// Writes the sample world's maps into the folder given as the only argument
// (scripts/make-sample-maps.sh passes gamedata/map).
#include "tools/SampleWorld.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gix_mapgen <folder>\n");
        return 2;
    }
    return gixtools::WriteSampleMaps(argv[1]) ? 0 : 1;
}
