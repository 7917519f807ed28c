/*
 * Hands out reusable scene nodes, last in first out, without owning them. Push only records a
 * pointer; Pop discards entries until it meets a node that is not in use.
 */
#include "scene/CFreeNodeStack.h"

#include "base/LG.h"
#include "world/CSceneNode.h"

void CFreeNodeStack::ReSize(int size)
{
    // Swapping with an empty temporary frees the storage, which clear() would keep.
    std::vector<CSceneNode*>().swap(m_Nodes);
    LG(m_strChannel.c_str(), " ReSize(%d) Capacity:%d Count:%d\n", size, static_cast<int>(m_Nodes.capacity()),
       GetCount());
}

void CFreeNodeStack::Push(CSceneNode* node)
{
    if (!node)
        return;
    m_Nodes.push_back(node);
    LG(m_strChannel.c_str(), " Push ID:%d Capacity:%d Count:%d\n", node->GetID(),
       static_cast<int>(m_Nodes.capacity()), GetCount());
}

CSceneNode* CFreeNodeStack::Pop()
{
    while (!m_Nodes.empty()) {
        CSceneNode* node = m_Nodes.back();
        m_Nodes.pop_back();
        // A node in use is dropped here, not put back.
        if (node && !node->IsValid()) {
            LG(m_strChannel.c_str(), " Pop ID:%d Capacity:%d Count:%d\n", node->GetID(),
               static_cast<int>(m_Nodes.capacity()), GetCount());
            return node;
        }
    }
    LG(m_strChannel.c_str(), "#####Pop Error, Capacity:%d Count:%d\n", static_cast<int>(m_Nodes.capacity()),
       GetCount());
    return nullptr;
}
