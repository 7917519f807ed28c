#pragma once
// Text forms of a character's look and of the shortcut bar.
//
// The look text of version 111, which the character creation sends with the
// new character's name, reads (all numbers signed decimal):
//
//   111#type,hair;slot 0;...;slot 9;check
//
// where each slot is "item,count,durability,max durability,energy,max
// energy,forge level,param 0,param 1" followed by ",0" when the instance
// has no attributes or ",1" and the five (attribute, value) pairs. The check
// is the sum of every number after the head except the 0/1 marker, cut to
// its low 32 bits and read as a signed number. An older form has no head and
// no check, and every slot carries its five pairs without a marker.
//
// The shortcut text is the 36 entries of the fast bar as "type,grid;".
#include "tables/LookRecord.h"

#include <string>

enum class LookValidation {
    kNone,
    // Refuse a type, hair or equipment that a new character may not have.
    kCreationRanges,
};

// Writes the version-111 look text into the buffer and returns it. Null for
// a null look or buffer, a look the validation refuses, or a text that would
// not fit with its terminating zero; the buffer then holds the part written
// so far and must not be sent.
const char* ChaLookToText(const stNetChangeChaPart* pLook, char* pszBuffer, int nSize, LookValidation validation);

// Reads a look text of either form into the look. A malformed or missing
// value reads as 0, a value wider than its field is cut to the field's width,
// and parts after the check value are ignored: only the check value decides.
// False for a null look or text, and for a text with a head whose check value
// does not match its numbers (the look then holds what was read). The older
// form has no check; it sets the look's version to 111.
bool TextToChaLook(stNetChangeChaPart* pLook, const char* pszText);

// Null for a null table or buffer, or a text that would not fit.
const char* ShortcutToText(const stNetShortCut* pShortcut, char* pszBuffer, int nSize);
// Missing entries and values read as 0; false only for a null table.
bool TextToShortcut(stNetShortCut* pShortcut, const char* pszText);

// Puts the version and "@" in front of a text that is not empty. Always true.
bool AddTextVersion(int nVersion, std::string& text);
