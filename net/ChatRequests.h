#pragma once
// The chat lines to the group service: one request per channel and the GM
// box. Each goes out through the network interface; without one, or
// without a link, nothing is sent. Main thread.

void CP_GmSay(const char* text);
void CP_TradeSay(const char* text);
void CP_WorldSay(const char* text);
void CP_PrivateSay(const char* name, const char* text);
void CP_TeamSay(const char* text);
void CP_GuildSay(const char* text);
