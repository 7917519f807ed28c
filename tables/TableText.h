#pragma once
// Helpers that every table reader uses to move text cells into records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Copies text into a fixed field of `size` bytes: at most size - 1 bytes and a
// terminating zero, never half of a two-byte GBK character. The rest of the
// field is zero-filled, so a record's bytes depend only on its texts.
// Returns false when the text had to be cut.
bool CopyFixedText(char* field, size_t size, std::string_view text);

template <size_t N>
bool CopyFixedText(char (&field)[N], std::string_view text)
{
    return CopyFixedText(field, N, text);
}

// Terminates a text field taken from a binary image, which may hold no zero.
template <size_t N>
void TerminateFixedText(char (&field)[N])
{
    field[N - 1] = '\0';
}

// Makes a flag byte taken from a binary image 0 or 1: a bool holding any
// other byte must not even be read.
void RepairImageFlag(bool& flag);

// Part i of a split list, or an empty text when the list is shorter.
const std::string& ListPart(const std::vector<std::string>& parts, size_t i);

// Reads a list cell of decimal integers, separated by commas and TABs, into values[0 .. maxValues - 1]:
// entries beyond maxValues are dropped. Returns the number stored.
int ReadIntListCell(const std::string& cell, int32_t* values, int maxValues);
