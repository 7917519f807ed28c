#pragma once
// The game's two-byte Chinese text (GBK, read as GB18030) and Unicode in the engine: the font library draws
// UTF-8, and typed characters arrive as Unicode code points.
#include <cstdint>
#include <string>
#include <string_view>

namespace Vexlor {

// A byte sequence that is not GBK becomes '?' and the conversion goes on.
std::string GbkToUtf8(std::string_view gbk);

// The two bytes of one character in the game's encoding; empty when that
// encoding writes it in four bytes or not at all.
std::string CodePointToGbk(uint32_t codePoint);

} // namespace Vexlor
