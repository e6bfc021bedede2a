// CEpsChildAppender: appends articles under their parents in constant time. A parent's row of
// children is walked to its end by AddChild; the last child added under each parent is kept
// instead, and the entry of the parent appended to last is kept at hand, since paths in a row
// mostly go under one parent.
#pragma once

#include <unordered_map>

class CArticle;
class CTree;

class CEpsChildAppender {
public:
    void Clear();
    void Append(CArticle* parent, CArticle* child);

private:
    std::unordered_map<CTree*, CTree*> m_LastChild;
    // The parent appended to last and its entry in m_LastChild (entries stay where they are as
    // others are added).
    CTree* m_pLastParent = nullptr;
    CTree** m_pLastChildEntry = nullptr;
};
