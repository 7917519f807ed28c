#pragma once
// Copying a text of the server into a field of fixed size: the text is cut
// to the field's size less one and always ended, so a longer text on the
// wire never runs past the record.
#include <cstddef>
#include <cstring>

template <size_t N>
void CopyTextField(char (&field)[N], const char* text)
{
    const size_t length = text ? strnlen(text, N - 1) : 0;
    if (length)
        std::memcpy(field, text, length);
    field[length] = '\0';
}
