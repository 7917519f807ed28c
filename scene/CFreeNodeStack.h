#pragma once
// The free nodes of one scene array, as a stack: the node pushed last is
// handed out first. A node is pushed again each time it ends, so the stack
// may hold a node twice or a node that was taken meanwhile by the array
// search; Pop skips every node that is in use, so such entries do no harm.
//
// Every operation logs on the channel named after the node class
// ("class CCharacter", "class CSceneItem", "class CEffectObj").
#include <string>
#include <vector>

class CSceneNode;

class CFreeNodeStack {
public:
    explicit CFreeNodeStack(const char* channel) : m_strChannel(channel) {}

    // Empties the stack and releases its storage; the size is only logged.
    void ReSize(int size);
    // A null node is ignored.
    void Push(CSceneNode* node);
    // The last pushed node that is not in use; null, with a log line, when
    // none is left.
    CSceneNode* Pop();

    int GetCount() const { return static_cast<int>(m_Nodes.size()); }

private:
    std::string m_strChannel;
    std::vector<CSceneNode*> m_Nodes;
};
