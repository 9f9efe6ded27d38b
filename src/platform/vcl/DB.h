#pragma once
// The data-set class library. So far only the root data-set class, so that registries can
// be keyed by data-set class (filter-operator and detail-filter adapters).

#include "platform/classes/Classes.h"

class TDataSet : public TComponent {
  BX_CLASS(TDataSet, TComponent)
public:
  using TOwnerType = TComponent;
  explicit TDataSet(TComponent* AOwner);
  ~TDataSet() override;
};
