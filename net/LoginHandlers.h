#pragma once
// The handlers of the login road's replies: the login (931), begin and end
// of play (933, 934), a new and a deleted character (935, 936) and the
// second password's answers (941, 942). Main thread, from their parsers.
#include "net/NetChaList.h"

#include <cstdint>

// The lists hold at most this many characters.
constexpr int kMaxChaList = 10;

void NetLoginSuccess(uint8_t doublePwd, int count, const NetChaListEntry* list);
void NetLoginFailure(uint16_t code);
void NetBeginPlay(uint16_t code);
void NetEndPlay(int count, const NetChaListEntry* list);
void NetNewCha(uint16_t code);
void NetDelCha(uint16_t code);
void NetDoublePwdCreate(uint16_t code);
void NetDoublePwdAlter(uint16_t code);
