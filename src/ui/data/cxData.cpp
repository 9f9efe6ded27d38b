#include "ui/data/cxData.h"

TcxDataController::TcxDataController(TComponent* AOwner) : TcxCustomDataController(AOwner) { SetActive(true); }
