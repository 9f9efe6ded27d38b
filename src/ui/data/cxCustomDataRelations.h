#pragma once
// Master-detail relations of a data controller and the per-record detail objects, plus the
// small listener link that tells whether a controller survived a call.

#include <memory>
#include <vector>

#include "platform/rtl/System.h"

class TcxCustomDataController;
class TcxCustomDataField;
class TcxCustomDataRelationList;

// Holds a reference to a controller that the controller clears when it is destroyed.
class TcxDataListenerLink {
public:
  explicit TcxDataListenerLink(TcxCustomDataController* ADataController);
  ~TcxDataListenerLink();
  TcxDataListenerLink(const TcxDataListenerLink&) = delete;
  TcxDataListenerLink& operator=(const TcxDataListenerLink&) = delete;
  TcxCustomDataController* DataController() const { return FDataController; }

private:
  friend class TcxCustomDataController;
  TcxCustomDataController* FDataController;
};

class TcxDetailInfoObject : public TObject {
  BX_CLASS(TcxDetailInfoObject, TObject)
public:
  TcxDetailInfoObject() = default;
  std::unique_ptr<TObject> LinkObject;
  bool Changed = false;
};

class TcxDetailObject : public TObject {
  BX_CLASS(TcxDetailObject, TObject)
public:
  TcxDetailObject() = default;
  void ClearInfoObjects() { FInfos.clear(); }
  void FreeInfo(Integer AIndex);
  void SyncWithRelations(TcxCustomDataRelationList* AList);
  TcxDetailInfoObject* GetInfo(Integer AIndex) const;
  Integer InfoCount() const { return Integer(FInfos.size()); }
  bool HasNoLinkObjects() const;
  TObject* GetLinkObject(Integer AIndex) const;
  void SetLinkObject(Integer AIndex, TObject* AObject);
  bool ResetChangedFlags();
  Integer ActiveRelationIndex = -1;
  bool Expanded = false;

private:
  std::vector<std::unique_ptr<TcxDetailInfoObject>> FInfos;
};

class TcxCustomDataRelation : public TObject {
  BX_CLASS(TcxCustomDataRelation, TObject)
public:
  TcxCustomDataRelation(TcxCustomDataRelationList* ARelationList, TObject* AItem);
  ~TcxCustomDataRelation() override;
  virtual void FieldRemoved(TcxCustomDataField*) {}
  void Changed();
  TcxCustomDataController* MasterController() const;
  Integer Index() const;
  TObject* Item() const { return FItem; }
  TcxCustomDataController* DetailDataController() const { return FDetailDataController; }
  void SetDetailDataController(TcxCustomDataController* Value) { FDetailDataController = Value; }
  TcxCustomDataRelationList* RelationList() const { return FRelationList; }
  // The detail controllers made for master records at this level: they lose their master
  // relation when the relation goes, whoever owns them.
  void AttachRecordDetail(TcxCustomDataController* ADetail);
  void DetachRecordDetail(TcxCustomDataController* ADetail);
  const std::vector<TcxCustomDataController*>& RecordDetails() const { return FRecordDetails; }

private:
  friend class TcxCustomDataRelationList;
  TcxCustomDataController* FDetailDataController = nullptr;
  std::vector<TcxCustomDataController*> FRecordDetails;
  TObject* FItem;
  TcxCustomDataRelationList* FRelationList;
};

class TcxCustomDataRelationList : public TObject {
  BX_CLASS(TcxCustomDataRelationList, TObject)
public:
  explicit TcxCustomDataRelationList(TcxCustomDataController* ADataController) : FDataController(ADataController) {}
  ~TcxCustomDataRelationList() override;

  void BeginUpdate() { ++FLockCount; }
  void EndUpdate();
  void Clear();
  TcxCustomDataRelation* FindByItem(TObject* AItem) const;
  Integer Count() const { return Integer(FItems.size()); }
  TcxCustomDataRelation* GetRelation(Integer AIndex) const { return FItems.at(size_t(AIndex)); }
  TcxCustomDataRelation* Add(TObject* AItem);
  void RemoveRelation(TcxCustomDataRelation* ARelation);
  void Changed(TcxCustomDataRelation* ARelation);
  void FieldRemoved(TcxCustomDataField* AField);
  TcxDetailObject* GetDetailObject(Integer ARecordIndex);
  TcxDetailObject* StoredDetailObject(Integer ARecordIndex);
  bool ClearDetailLinks(Integer ARecordIndex, Integer ARelationIndex);
  void ClearAllDetailLinks();
  bool HasDetailLink(Integer ARecordIndex, Integer ARelationIndex);
  bool HasNoDetailControllers() const;
  TcxCustomDataController* DataController() const { return FDataController; }
  TcxCustomDataField* DetailField() const { return FDetailField; }

private:
  friend class TcxCustomDataRelation;
  void AddRelation(TcxCustomDataRelation* ARelation);
  void Update();
  void StoreDetailObject(Integer ARecordIndex, TcxDetailObject* AObject);
  TcxCustomDataController* FDataController;
  TcxCustomDataField* FDetailField = nullptr;
  std::vector<TcxCustomDataRelation*> FItems;
  Integer FLockCount = 0;
};
