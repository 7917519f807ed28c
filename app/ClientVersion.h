#pragma once
#include <cstdint>

// The version the login sends; the window caption shows it divided by 100.
constexpr int16_t kClientVersion = 133;
