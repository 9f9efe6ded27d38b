#include "platform/db/DBOrderTree.h"

namespace bx_db {

void TOrderTree::Clear() {
  // Post-order free without recursion: detach children as they are visited.
  Node* n = FRoot;
  while (n) {
    if (n->Left) {
      Node* l = n->Left;
      n->Left = nullptr;
      n = l;
    } else if (n->Right) {
      Node* r = n->Right;
      n->Right = nullptr;
      n = r;
    } else {
      Node* p = n->Parent;
      delete n;
      n = p;
    }
  }
  FRoot = nullptr;
}

uint32_t TOrderTree::NextPriority() {
  FSeed ^= FSeed << 13;
  FSeed ^= FSeed >> 7;
  FSeed ^= FSeed << 17;
  return uint32_t(FSeed >> 16);
}

void TOrderTree::RotateUp(Node* n) {
  Node* p = n->Parent;
  Node* g = p->Parent;
  if (p->Left == n) {
    p->Left = n->Right;
    if (n->Right) n->Right->Parent = p;
    n->Right = p;
  } else {
    p->Right = n->Left;
    if (n->Left) n->Left->Parent = p;
    n->Left = p;
  }
  p->Parent = n;
  n->Parent = g;
  if (!g)
    FRoot = n;
  else if (g->Left == p)
    g->Left = n;
  else
    g->Right = n;
  Update(p);
  Update(n);
}

void TOrderTree::FixSizesUp(Node* n) {
  for (; n; n = n->Parent) Update(n);
}

TOrderTree::Node* TOrderTree::InsertAt(Integer APos, TRecordId AId) {
  if (APos < 0) APos = 0;
  if (APos > Count()) APos = Count();
  Node* node = new Node;
  node->Id = AId;
  node->Priority = NextPriority();
  if (!FRoot) {
    FRoot = node;
    return node;
  }
  // Descend to the leaf slot for position APos.
  Node* cur = FRoot;
  Integer pos = APos;
  for (;;) {
    Integer leftSize = SizeOf(cur->Left);
    if (pos <= leftSize) {
      if (!cur->Left) {
        cur->Left = node;
        break;
      }
      cur = cur->Left;
    } else {
      pos -= leftSize + 1;
      if (!cur->Right) {
        cur->Right = node;
        break;
      }
      cur = cur->Right;
    }
  }
  node->Parent = cur;
  FixSizesUp(cur);
  while (node->Parent && node->Parent->Priority < node->Priority) RotateUp(node);
  return node;
}

void TOrderTree::Erase(Node* ANode) {
  if (!ANode) return;
  // Rotate the node down until it has at most one child, then splice it out.
  while (ANode->Left && ANode->Right) {
    Node* child = ANode->Left->Priority > ANode->Right->Priority ? ANode->Left : ANode->Right;
    RotateUp(child);
  }
  Node* child = ANode->Left ? ANode->Left : ANode->Right;
  Node* p = ANode->Parent;
  if (child) child->Parent = p;
  if (!p)
    FRoot = child;
  else if (p->Left == ANode)
    p->Left = child;
  else
    p->Right = child;
  FixSizesUp(p);
  delete ANode;
}

TOrderTree::Node* TOrderTree::At(Integer APos) const {
  if (APos < 0 || APos >= Count()) return nullptr;
  Node* cur = FRoot;
  while (cur) {
    Integer leftSize = SizeOf(cur->Left);
    if (APos < leftSize)
      cur = cur->Left;
    else if (APos == leftSize)
      return cur;
    else {
      APos -= leftSize + 1;
      cur = cur->Right;
    }
  }
  return nullptr;
}

Integer TOrderTree::PositionOf(const Node* ANode) const {
  if (!ANode) return -1;
  Integer pos = SizeOf(ANode->Left);
  for (const Node* n = ANode; n->Parent; n = n->Parent)
    if (n->Parent->Right == n) pos += SizeOf(n->Parent->Left) + 1;
  return pos;
}

Integer TOrderTree::LowerBound(const std::function<bool(TRecordId AExisting)>& AIsBefore) const {
  Integer result = 0;
  Node* cur = FRoot;
  while (cur) {
    if (AIsBefore(cur->Id)) {
      result += SizeOf(cur->Left) + 1;
      cur = cur->Right;
    } else {
      cur = cur->Left;
    }
  }
  return result;
}

void TOrderTree::Build(const std::vector<TRecordId>& AIds, std::vector<Node*>* ANodes) {
  Clear();
  if (ANodes) ANodes->clear();
  // Cartesian tree over random priorities by the right-spine stack: O(n), no recursion.
  std::vector<Node*> spine;
  for (TRecordId id : AIds) {
    Node* node = new Node;
    node->Id = id;
    node->Priority = NextPriority();
    Node* last = nullptr;
    while (!spine.empty() && spine.back()->Priority < node->Priority) {
      last = spine.back();
      spine.pop_back();
    }
    if (last) {
      node->Left = last;
      last->Parent = node;
    }
    if (!spine.empty()) {
      spine.back()->Right = node;
      node->Parent = spine.back();
    }
    spine.push_back(node);
    if (ANodes) ANodes->push_back(node);
  }
  FRoot = spine.empty() ? nullptr : spine.front();
  // Sizes bottom-up: a post-order walk with an explicit stack.
  std::vector<std::pair<Node*, bool>> stack;
  if (FRoot) stack.push_back({FRoot, false});
  while (!stack.empty()) {
    auto [n, done] = stack.back();
    stack.pop_back();
    if (done) {
      Update(n);
      continue;
    }
    stack.push_back({n, true});
    if (n->Left) stack.push_back({n->Left, false});
    if (n->Right) stack.push_back({n->Right, false});
  }
}

void TOrderTree::CollectIds(std::vector<TRecordId>& AIds) const {
  AIds.clear();
  AIds.reserve(size_t(Count()));
  std::vector<Node*> stack;
  Node* cur = FRoot;
  while (cur || !stack.empty()) {
    while (cur) {
      stack.push_back(cur);
      cur = cur->Left;
    }
    cur = stack.back();
    stack.pop_back();
    AIds.push_back(cur->Id);
    cur = cur->Right;
  }
}

}  // namespace bx_db
