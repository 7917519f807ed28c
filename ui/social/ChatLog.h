#pragma once
// Chat transcripts: a private conversation saved as a new text file under
// "chats", one folder per UTC day. A file that exists is never overwritten.
#include <ctime>
#include <string>

// Writes the text to "chats/<y>-<m>-<d>/[count]name<nnn>.txt" with the first
// free number from 001 to 999; false, writing no file, for an empty name or
// text (the day's folder is made for an empty text) or when no new file could
// be made. The name's bytes other than
// letters, digits and whole GBK characters become "_" and it is cut to 32
// bytes, so the file stays inside the day's folder.
bool SaveChatLog(const std::string& name, int count, const std::string& text);
// The path SaveChatLog tried last (after a save: the file written).
std::string GetChatLogPath();
// The folder of the UTC day of the time, "chats/<y>-<m>-<d>" without leading
// zeros; SaveChatLog writes into the one of the current time.
std::string ChatLogDayFolder(std::time_t now);
