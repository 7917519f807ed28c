#pragma once
// The free request functions of the character and the chat: each forwards
// to the request sender NetIF holds now (online or offline). Main thread.
// Without a network interface they do nothing.
#include <cstdint>

class CActionState;
class CCharacter;

// Puts the online sender in place and asks for the connection.
bool CS_Connect(const char* host, uint16_t port, uint32_t timeOutMs);
void CS_Disconnect(int reason);
void CS_Say(const char* text);
// A character begins an action of a kind (ActionParams.h) with the kind's
// parameter block; the state (or null) waits for the answer.
void CS_BeginAction(CCharacter* cha, int kind, void* param, CActionState* state);
void CS_EndAction(CActionState* state);
// The frame step's once-a-second call; there is nothing to do in it.
void CS_Tick();
