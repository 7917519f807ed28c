#pragma once
// The game's GBK text and Unicode in the engine: the font library draws
// UTF-8, and typed characters arrive as Unicode code points.
#include <cstdint>
#include <string>
#include <string_view>

namespace Vexlor {

// A byte sequence that is not GBK becomes '?' and the conversion goes on.
std::string GbkToUtf8(std::string_view gbk);

// The GBK bytes of one character; empty when GBK has no such character.
std::string CodePointToGbk(uint32_t codePoint);

} // namespace Vexlor
