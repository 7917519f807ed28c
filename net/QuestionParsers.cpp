// The server's yes/no question, answered through the bag's question box.
#include "net/NetParsers.h"

#include "ui/CEquipMgr.h"

int SC_ConfirmQuestion(RPacket& packet)
{
    const char* text = packet.ReadString();
    const uint32_t value = packet.ReadLong();
    GUI::CEquipMgr::ShowRequestBox(text ? text : "", static_cast<int>(value));
    return 1;
}
