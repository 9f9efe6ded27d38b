// Sorting the sibling lists of a tree list.
//
// A run collects the children of one parent into an array, sorts the array and relinks the
// siblings in one pass; a recursive sort shares the run (and its array) with every descendant.
// The partition never leaves the array and always makes progress, so an inconsistent compare
// handler cannot make it loop or read outside; it recurses into the smaller part only. The
// parents of a recursive sort are walked by their links, not by a call per level. With the
// default compare (a total order: the sort columns, then the record index) a heap sort takes
// over past a depth of 2 log n, which keeps the work n log n and gives the same result.

#include <algorithm>
#include <cmath>

#include "ui/grids/cxTLInternal.h"
#include "ui/grids/cxTLViewInfo.h"

struct TSortingManager::TRun {
  TcxTreeListCompareFunc Compare = nullptr;
  bool DefaultCompare = false;
  int Count = 0;
  TcxCustomDataController* DataController = nullptr;
  std::vector<TcxTreeListNode*> Nodes;
  TcxTreeListNode* Parent = nullptr;
  bool Changed = false;
  TcxCustomTreeListControl* Control = nullptr;
  const std::vector<TcxDataSortInfo>* SortingList = nullptr;
  bool Recursive = false;
  int RefCount = 0;
};

TSortingManager& cxTreeListSortingManager() {
  static TSortingManager Manager;
  return Manager;
}

void TSortingManager::Sort(TcxTreeListNode* ANode, TcxTreeListCompareFunc ACompare, bool ARecursive) {
  if (!ANode || ANode->Count() == 0) return;
  TRun Run;
  Run.Control = ANode->GetTreeList();
  if (!Run.Control) return;
  Run.Compare = ACompare;
  Run.DefaultCompare = !ACompare && !Run.Control->HasCompareHandler();
  Run.SortingList = &Run.Control->SortInfo();
  Run.DataController = Run.Control->DataController();
  Run.Parent = ANode;
  Run.Recursive = ARecursive;
  ++FRunCount;
  SortNode(Run);
}

void TSortingManager::SortNode(TRun& ARun) {
  // A recursive run visits the subtree in pre-order by its links after each sibling list is
  // relinked, so the descendants come in their sorted order and no call is made per level.
  TcxTreeListNode* Top = ARun.Parent;
  bool AnyChanged = false;
  ++ARun.RefCount;
  try {
    for (TcxTreeListNode* P = Top; P;) {
      if (P->Count() > 0) {
        ARun.Parent = P;
        ARun.Changed = false;
        FillNodes(ARun);
        if (ARun.Count > 0) {
          const int Depth = 2 * int(std::log2(double(ARun.Count)) + 1);
          QuickSort(ARun, 0, ARun.Count - 1, Depth);
        }
        Relink(ARun);
        AnyChanged = AnyChanged || ARun.Changed;
      }
      if (!ARun.Recursive) break;
      if (P->GetFirstChild()) {
        P = P->GetFirstChild();
        continue;
      }
      while (P && P != Top && !P->GetNextSibling()) P = P->Parent();
      P = P && P != Top ? P->GetNextSibling() : nullptr;
    }
  } catch (...) {
    ARun.Parent = Top;
    ARun.Changed = AnyChanged || ARun.Changed;
    ReleaseRun(ARun);
    throw;
  }
  ARun.Parent = Top;
  ARun.Changed = AnyChanged;
  ReleaseRun(ARun);
}

void TSortingManager::FillNodes(TRun& ARun) {
  ARun.Count = ARun.Parent->Count();
  if (int(ARun.Nodes.size()) < ARun.Count) ARun.Nodes.resize(size_t(ARun.Count));
  int I = 0;
  for (TcxTreeListNode* N = ARun.Parent->GetFirstChild(); N && I < ARun.Count; N = N->GetNextSibling()) ARun.Nodes[size_t(I++)] = N;
  ARun.Count = I;
}

int TSortingManager::CompareNodes(TRun& ARun, TcxTreeListNode* A, TcxTreeListNode* B) {
  if (ARun.DefaultCompare) {
    for (const TcxDataSortInfo& E : *ARun.SortingList) {
      int R = ARun.DataController->CompareBySortEntry(A->RecordIndex(), B->RecordIndex(), E);
      if (R != 0) return R;
    }
    return A->RecordIndex() - B->RecordIndex();
  }
  if (ARun.Compare) return ARun.Compare(A, B);
  return ARun.Control->DoCompare(A, B);
}

void TSortingManager::QuickSort(TRun& ARun, int ALeft, int ARight, int ADepth) {
  std::vector<TcxTreeListNode*>& A = ARun.Nodes;
  while (ALeft <= ARight) {
    if (ARun.DefaultCompare && ADepth <= 0 && ARight - ALeft > 16) {
      HeapSort(ARun, ALeft, ARight);
      return;
    }
    --ADepth;
    int I = ALeft, J = ARight;
    TcxTreeListNode* Pivot = A[size_t((ALeft + ARight) >> 1)];
    do {
      // The scans stay inside the range whatever the compare answers.
      while (I < ARight && CompareNodes(ARun, A[size_t(I)], Pivot) < 0) ++I;
      while (J > ALeft && CompareNodes(ARun, A[size_t(J)], Pivot) > 0) --J;
      if (I <= J) {
        ARun.Changed = true;
        std::swap(A[size_t(I)], A[size_t(J)]);
        ++I;
        --J;
      }
    } while (I <= J);
    // [ALeft, J] and [I, ARight] are both smaller than the range: recurse into the smaller one.
    if (J - ALeft < ARight - I) {
      if (ALeft < J) QuickSort(ARun, ALeft, J, ADepth);
      ALeft = I;
    } else {
      if (I < ARight) QuickSort(ARun, I, ARight, ADepth);
      ARight = J;
    }
    if (ALeft >= ARight) break;
  }
}

void TSortingManager::HeapSort(TRun& ARun, int ALeft, int ARight) {
  ARun.Changed = true;
  auto Begin = ARun.Nodes.begin() + ALeft, End = ARun.Nodes.begin() + ARight + 1;
  auto Less = [&](TcxTreeListNode* A, TcxTreeListNode* B) { return CompareNodes(ARun, A, B) < 0; };
  std::make_heap(Begin, End, Less);
  std::sort_heap(Begin, End, Less);
}

void TSortingManager::Relink(TRun& ARun) {
  const int Last = ARun.Count - 1;
  if (Last <= 0 || !ARun.Changed) return;
  std::vector<TcxTreeListNode*>& A = ARun.Nodes;
  for (int I = 0; I <= Last; ++I) {
    TcxTreeListNode* N = A[size_t(I)];
    N->FIndex = I;
    N->FPrev = I > 0 ? A[size_t(I - 1)] : nullptr;
    N->FNext = I < Last ? A[size_t(I + 1)] : nullptr;
  }
  ARun.Parent->FFirst = A[0];
  ARun.Parent->FLast = A[size_t(Last)];
  ARun.Parent->FLastFound = nullptr;
  ARun.Parent->FChildIndexesStale = false;
}

void TSortingManager::ReleaseRun(TRun& ARun) {
  if (--ARun.RefCount > 0) return;
  --FRunCount;
  ARun.Nodes.clear();
  if (!ARun.Changed) return;
  TcxCustomTreeListControl* C = ARun.Control;
  C->Nodes()->MarkNumberingDirty();
  C->Nodes()->SetTopNodeField(nullptr);
  C->LayoutChanged();
  if (C->ViewInfo()) C->ViewInfo()->Invalidate(false);
  C->MarkChanged();
  C->DoChange(true);
}
