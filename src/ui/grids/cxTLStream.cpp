// The node stream: a tag, the total size, the data controller's block of records, then the
// nodes in pre-order (record index, state bits, child count when the node has children, the
// three image indexes).
//
// Loading checks what the format promises: every record index lies inside the records and is
// used by exactly one node, every record has a node, and no child count is negative or larger
// than the bytes left could hold. A stream that breaks one of these fails with "Invalid stream
// format" and leaves the tree empty (no node without its record, no record without its node).

#include <algorithm>

#include "platform/rtl/Streams.h"
#include "platform/vcl/Forms.h"
#include "ui/grids/cxTLInternal.h"
#include "ui/grids/cxTLViewInfo.h"

using namespace bx_ui_grids;

namespace {
constexpr Integer TreeListStreamTag = 0x00040002;
// The smallest node record: record index, state and three image indexes.
constexpr Int64 TreeListMinNodeRecordSize = 20;

[[noreturn]] void RaiseInvalidTreeListStream() { RaiseTreeListError(cxTreeListText(scxInvalidStreamFormat)); }
}  // namespace

void TcxCustomTreeListControl::SaveToStream(TStream& AStream) {
  const Int64 Start = AStream.Position();
  AStream.WriteInteger(0);
  AStream.WriteInteger(0);
  PurgeDeletedRecords();
  DataController()->SaveToStream(AStream);
  TcxTreeListNode* Root = FNodes->Root();
  AStream.WriteInteger(Root->Count());
  for (TcxTreeListNode* N = Root->GetFirstChild(); N; N = N->GetNext()) N->SaveToStream(AStream);
  const Int64 End = AStream.Position();
  AStream.SetPosition(Start);
  AStream.WriteInteger(TreeListStreamTag);
  AStream.WriteInteger(Integer(End - Start));
  AStream.SetPosition(End);
}

void TcxCustomTreeListControl::LoadFromStream(TStream& AStream) {
  const Int64 Start = AStream.Position();
  if (AStream.Size() - Start < 8) RaiseInvalidTreeListStream();
  AStream.ReadInteger();  // the tag is not checked
  const Integer Size = AStream.ReadInteger();
  if (Int64(Size) != AStream.Size() - Start) RaiseInvalidTreeListStream();
  BeginUpdate();
  try {
    FNodes->Clear();
    ClearSelection();
    FNodes->SetStateBits(tlnssLoading | tlnssVisibleDirty, true);
    try {
      DataController()->LoadFromStream(AStream);
      const int RecordCount = DataController()->GetRecordCount();
      FAbsoluteItems.assign(size_t(RecordCount), nullptr);
      int Filled = 0;
      TcxTreeListNode* Root = FNodes->Root();
      const Integer RootCount = AStream.ReadInteger();
      if (RootCount < 0 || RootCount * TreeListMinNodeRecordSize > AStream.Remaining()) RaiseInvalidTreeListStream();
      // The parents still expecting children, with how many they have got.
      struct TLevel {
        TcxTreeListNode* Parent;
        int Expected;
      };
      std::vector<TLevel> Stack;
      if (RootCount > 0) Stack.push_back({Root, RootCount});
      Root->FChildCount = 0;
      while (!Stack.empty()) {
        TLevel& Top = Stack.back();
        TcxTreeListNode* Parent = Top.Parent;
        if (Parent->FChildCount >= Top.Expected) {
          Stack.pop_back();
          continue;
        }
        TcxTreeListNode* N = CreateNodeObject();
        // Linked at once, so that a failure below frees it with the tree.
        N->FParent = Parent;
        N->FPrev = Parent->FLast;
        N->FIndex = Parent->FChildCount;
        if (Parent->FLast)
          Parent->FLast->FNext = N;
        else
          Parent->FFirst = N;
        Parent->FLast = N;
        ++Parent->FChildCount;
        N->FRecordIndex = -1;
        N->LoadFromStream(AStream);
        const int Children = N->FChildCount;
        N->FChildCount = 0;
        const int R = N->FRecordIndex;
        if (R < 0 || R >= RecordCount || FAbsoluteItems[size_t(R)]) {
          N->FRecordIndex = -1;
          RaiseInvalidTreeListStream();
        }
        FAbsoluteItems[size_t(R)] = N;
        ++Filled;
        if (Children < 0 || Children * TreeListMinNodeRecordSize > AStream.Remaining()) RaiseInvalidTreeListStream();
        if (Children > 0) Stack.push_back({N, Children});
      }
      if (Filled != RecordCount) RaiseInvalidTreeListStream();
    } catch (...) {
      // Nothing half loaded stays: the nodes go without bookkeeping, and the records with them.
      FDestroyingNodes = true;
      try {
        FNodes->Root()->DeleteChildren();
      } catch (...) {
      }
      FDestroyingNodes = false;
      FAbsoluteItems.clear();
      FDeletedRecords.clear();
      FSelection.clear();
      FSelectionStale = 0;
      DataController()->SetRecordCount(0);
      FNodes->SetStateBits(tlnssLoading, false);
      FNodes->SetTopIndexField(0);
      FNodes->SetTopNodeField(nullptr);
      FNodes->MarkNumberingDirty();
      throw;
    }
    FNodes->SetStateBits(tlnssLoading, false);
    FNodes->SetTopIndexField(0);
    FNodes->SetTopNodeField(nullptr);
    FNodes->MarkNumberingDirty();
    FNeedsResort = true;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxTreeList::LoadDataFromStream(TStream& AStream) {
  ShowHourglass();
  try {
    LoadFromStream(AStream);
  } catch (...) {
    RestoreCursor();
    throw;
  }
  RestoreCursor();
}

void TcxTreeList::AssignNodes(TcxTreeList* ASource) {
  if (!ASource) return;
  TMemoryStream S;
  ASource->SaveToStream(S);
  S.SetPosition(0);
  LoadDataFromStream(S);
}

void TcxTreeList::DefineProperties(TFiler* Filer) {
  TcxCustomTreeListControl::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* Stream) { ReadData(*Stream); }, [this](TStream* Stream) { WriteData(*Stream); },
      AbsoluteCount() > 0);
}

void TcxTreeList::WriteData(TStream& AStream) { SaveToStream(AStream); }

void TcxTreeList::ReadData(TStream& AStream) {
  // The size field must give the size of the whole property; nothing is kept otherwise.
  const Int64 Start = AStream.Position();
  const Int64 Size = AStream.Size() - Start;
  if (Size < 8) RaiseInvalidTreeListStream();
  AStream.ReadInteger();
  const Integer DataSize = AStream.ReadInteger();
  if (Int64(DataSize) != Size) RaiseInvalidTreeListStream();
  auto Copy = std::make_unique<TMemoryStream>();
  AStream.SetPosition(Start);
  Copy->CopyFrom(AStream, DataSize);
  Copy->SetPosition(0);
  FStoredData = std::move(Copy);
}

void TcxTreeList::Loaded() {
  if (FStoredData) {
    std::unique_ptr<TStream> Data = std::move(FStoredData);
    try {
      LoadDataFromStream(*Data);
    } catch (...) {
      // The control still ends its loading; the failure goes on to the reader.
      TcxCustomTreeListControl::Loaded();
      throw;
    }
  }
  TcxCustomTreeListControl::Loaded();
}
