/*
 * Translates a numeric server error into a text for the user and the logs. GetServerErrorInfo
 * searches a fixed table first; a code missing there is shown as its number followed by
 * RangeText's guess at the sending server.
 */
#include "app/ServerErrorInfo.h"

#include <cstdio>

namespace {

struct ErrorText {
    int code;
    const char* text;
};

// The table is searched from the top, so its order does not matter for the result, but if a code
// were listed twice the first entry would win. Codes may have gaps.
const ErrorText kErrorTexts[] = {
    {0, "Oreb is too BT, dare to ask me what error!"},
    {1, "GateServer discovered network abnormality"},
    {2, "Currently not in character selection status"},
    {3, "Not in game play status, unable to send ENDPLAY command"},
    {4, "Target map is not available"},
    {5, "Server is full. Please try again later!"},
    {6, "You have not log on"},
    {7, "Client version error, login denied!"},
    {8, "Entering map failed!"},
    {9, "Invalid coordinates. You will be sent back to Spawn point. Please relogin!"},
    {501, "GateServer to GroupServer login failed"},
    {502, "GateServer and Login GateServer duplicate name"},
    {520, "Invalid data mode"},
    {521, "Servers operation integrality error"},
    {522, "Account server failure"},
    {523, "data vault server failure"},
    {524, "Current account does not have requested (select/delete) character"},
    {525, "Character max. Unable to create any more character"},
    {526, "Duplicate character name"},
    {527, "Illegal Birth Map"},
    {528, "Character name is too long"},
    {530, "The guild cannot do without a leader. Please disband guild before deleting character"},
    {531, "Illegal character name"},
    {532, "System is busy. Please try again later"},
    {533, "Security code length error"},
    {534, "Have not create character's security code"},
    {550, "Child, you are very BT, action has been taken against you. Please do not do it again!"},
    {1001, "Invalid account"},
    {1002, "Incorrect Password"},
    {1003, "Account activation failed"},
    {1004, "Account is already in use"},
    {1005, "Your character is now logging out of server. Please try again later."},
    {1006, "Account has been suspended"},
    {1011, "GroupServer has login"},
    {1012, "GroupServer authentication failed"},
    {1104, "Your account is currently log on to our server"},
    {1105, "Saving character. Please try again in 15 secs..."},
    {1106, "Your account is begin log in somewhere"},
    {1107, "GroupServer has disconnected"},
    {1108, "unknown protocol, not manage"},
    {1109, "local memory error"},
    {1110, "Account has expired. Please top up again!"},
    {2001, "GameServer map duplicate"},
    {2002, "GameServer consist of duplicate map name"},
    {2003, "GameServer map set syntax error"},
};

// The servers that send codes of each block of 500. The dash is the
// full-width hyphen of the code page.
const char* RangeText(int code)
{
    // Integer division drops the remainder: 777 / 500 is 1, which gives 500, the GroupServer
    // block. 2004 gives 2000, which has no case and takes the default.
    switch (code / 500 * 500) {
    case 0: return "(GameServer/GateServer->Client return error code between 1－500)";
    case 500: return "(GroupServer->GateServer returns error code between 501－1000)";
    case 1000: return "(AccountServer->GroupServer return error code between 1001－1500)";
    case 1500: return "(GameServer->GateServer returns error code between 1501－2000)";
    default: return "(Oreb is too BT, create an unknown error.)";
    }
}

} // namespace

const char* GetServerErrorInfo(int code)
{
    // A listed code returns a string literal, which later calls leave alone; the shared buffer
    // below is used for unlisted codes.
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == code)
            return entry.text;
    }
    // Static because the pointer outlives the call. The longest range text is under 80 bytes and
    // an int takes at most 11 characters, so 128 is enough.
    static char s_szText[128];
    // No separator is put between the two parts: 777 gives "777(GroupServer->..." and so on.
    std::snprintf(s_szText, sizeof(s_szText), "%d%s", code, RangeText(code));
    return s_szText;
}
