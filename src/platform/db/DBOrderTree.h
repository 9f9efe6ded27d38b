#pragma once
// An ordered sequence of record ids with position lookups in logarithmic time: a treap whose
// nodes know their subtree sizes and parents, so that the position of a node, the node at a
// position, and inserting or removing anywhere all cost O(log n). The data sets keep their
// record order (natural and current) in it.
//
// No operation recurses: every walk is a loop over parent or child links.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/System.h"

namespace bx_db {

using TRecordId = Int64;

class TOrderTree {
public:
  struct Node {
    TRecordId Id = 0;
    uint32_t Priority = 0;
    Integer Size = 1;
    Node* Left = nullptr;
    Node* Right = nullptr;
    Node* Parent = nullptr;
  };

  TOrderTree() = default;
  TOrderTree(const TOrderTree&) = delete;
  TOrderTree& operator=(const TOrderTree&) = delete;
  ~TOrderTree() { Clear(); }

  Integer Count() const { return FRoot ? FRoot->Size : 0; }
  void Clear();

  // Inserts the id before position APos (Count() appends); gives the new node.
  Node* InsertAt(Integer APos, TRecordId AId);
  // The number of leading ids for which AIsBefore holds (the sequence must be partitioned:
  // true first, then false), found by one descent.
  Integer LowerBound(const std::function<bool(TRecordId AExisting)>& AIsBefore) const;
  void Erase(Node* ANode);
  Node* At(Integer APos) const;
  Integer PositionOf(const Node* ANode) const;
  // Builds the tree from ids in order (O(n)); the tree must be empty.
  void Build(const std::vector<TRecordId>& AIds, std::vector<Node*>* ANodes = nullptr);
  // Ids in order.
  void CollectIds(std::vector<TRecordId>& AIds) const;

private:
  static Integer SizeOf(const Node* n) { return n ? n->Size : 0; }
  static void Update(Node* n) { n->Size = 1 + SizeOf(n->Left) + SizeOf(n->Right); }
  void RotateUp(Node* n);
  void FixSizesUp(Node* n);
  uint32_t NextPriority();

  Node* FRoot = nullptr;
  uint64_t FSeed = 0x9E3779B97F4A7C15ull;
};

}  // namespace bx_db
