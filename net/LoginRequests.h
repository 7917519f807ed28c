#pragma once
// The login road's requests through the current sender: the login (431)
// once the challenge has come, the logout (432), and the account requests
// of the selection and creation scenes (433 to 436). Main thread.
struct stNetChangeChaPart;

void CS_Login(const char* account, const char* password, const char* ticket);
void CS_Logout();
void CS_BeginPlay(const char* name);
void CS_EndPlay();
void CS_NewCha(const char* name, const char* city, const stNetChangeChaPart& look);
void CS_DelCha(const char* name, const char* digest);
