// Writes the sample world's models from the sample tables:
// gix_modelgen <table folder> <model folder>
// (scripts/make-sample-models.sh passes gamedata's folders).
#include "tools/SampleModels.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: gix_modelgen <table folder> <model folder>\n");
        return 2;
    }
    return gixtools::WriteSampleModels(argv[1], argv[2]) ? 0 : 1;
}
