#pragma once
// The data controller of controls that keep their own data (no data set).

#include "ui/data/cxCustomData.h"

class TcxDataController : public TcxCustomDataController {
  BX_CLASS(TcxDataController, TcxCustomDataController)
public:
  // Active from the start.
  explicit TcxDataController(TComponent* AOwner);
};
