#pragma once
// What the GUI benchmarks share: the icon textures the main function writes.
#include <string>

// One of the ten icons, by any number.
std::string BenchIcon(int n);
