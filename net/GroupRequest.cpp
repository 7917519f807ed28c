/*
 * Builds one packet: the constructor starts it, chained calls append fields, and Send passes it
 * on. Without an interface the optional stays empty and each step does nothing.
 */
#include "net/GroupRequest.h"

#include "net/NetIF.h"

GroupRequest::GroupRequest(uint16_t cmd)
{
    if (!g_pNetIF)
        return;
    m_packet.emplace(g_pNetIF->GetWPacket());
    m_packet->WriteCmd(cmd);
}

GroupRequest& GroupRequest::Byte(uint8_t value)
{
    if (m_packet)
        m_packet->WriteChar(value);
    return *this;
}

GroupRequest& GroupRequest::Short(uint16_t value)
{
    if (m_packet)
        m_packet->WriteShort(value);
    return *this;
}

GroupRequest& GroupRequest::Long(uint32_t value)
{
    if (m_packet)
        m_packet->WriteLong(value);
    return *this;
}

GroupRequest& GroupRequest::String(const char* text)
{
    if (m_packet)
        m_packet->WriteString(text ? text : "");
    return *this;
}

void GroupRequest::Send()
{
    // The interface is tested again because the global may have changed since the constructor.
    if (m_packet && g_pNetIF)
        g_pNetIF->SendData(*m_packet);
}
