#pragma once
// Lists of forbidden words: names must contain none of list 0, and chat
// lines have the words of list 1 masked with '*'. The UI scripts add the
// words one at a time while they build the interface; words are never taken
// out. Lists 2 to 4 exist but nothing fills them.
//
// Texts are GBK bytes. Words are found byte for byte and case-sensitively,
// and only where a character of the text begins: a match never starts on the
// second byte of a two-byte character, whether the word begins with a
// two-byte character or with a one-byte one (GBK's second bytes include the
// ASCII letters). All of this runs on the main thread only.
#include <string>

constexpr int kFilterListCount = 5;
constexpr int kNameFilterList = 0;
constexpr int kDialogFilterList = 1;

// Appends the word to the list; false for a null or empty word (it would
// match everywhere) or a list number outside 0 to 4.
bool AddFilterText(int nList, const char* pszWord);
// True when no word of the list occurs in the text.
bool CheckFilterText(int nList, std::string text);
// Masks every word of the list in the text, in list order, each occurrence
// with as many '*' as the word has bytes; true when anything was masked.
bool FilterText(int nList, std::string& text);
// Adds each line of a text file as one word of the list. A line of 500 or
// more characters ends the reading there; empty lines add nothing. False
// when the file cannot be opened.
bool LoadFilterFile(const char* pszPath, int nList);
