#pragma once
// Text the program prints on its standard streams. The game's text is GBK;
// a terminal shows the encoding of the user's locale (LC_ALL, LC_CTYPE or
// LANG, UTF-8 on most systems), so what goes to a terminal is converted to
// that encoding, and what goes to a file or a pipe keeps the game's bytes.
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// The encoding the user's locale names ("UTF-8", "ANSI_X3.4-1968", ...),
// also when that locale is not installed here but its name says UTF-8.
std::string TerminalEncoding();

// The GBK text in the terminal's encoding when the stream is a terminal; as
// it stands otherwise. A character the terminal's encoding lacks shows as '?'.
std::string TextForStream(FILE* stream, std::string_view gbk);

// Writes the GBK text, as TextForStream gives it, and flushes the stream.
void PrintText(FILE* stream, std::string_view gbk);

} // namespace platform
