/*
 * Builds a request in an optional packet that the constructor fills only when the network
 * interface exists. The writers and Send skip an empty one, so callers can chain fields without
 * checking.
 */
#include "net/NetRequest.h"

#include "net/NetIF.h"

NetRequest::NetRequest(uint16_t cmd)
{
    if (!g_pNetIF)
        return;
    m_packet.emplace(g_pNetIF->GetWPacket());
    m_packet->WriteCmd(cmd);
}

NetRequest& NetRequest::Byte(uint8_t value)
{
    if (m_packet)
        m_packet->WriteChar(value);
    return *this;
}

NetRequest& NetRequest::Short(uint16_t value)
{
    if (m_packet)
        m_packet->WriteShort(value);
    return *this;
}

NetRequest& NetRequest::Long(uint32_t value)
{
    if (m_packet)
        m_packet->WriteLong(value);
    return *this;
}

NetRequest& NetRequest::String(const char* text)
{
    if (m_packet)
        m_packet->WriteString(text ? text : "");
    return *this;
}

void NetRequest::Send()
{
    // The interface is tested again because it may have gone since construction.
    if (m_packet && g_pNetIF)
        g_pNetIF->SendData(*m_packet);
}
