#pragma once
// Editor defaults from a data-set field: the default-values provider that data-set-bound editors
// and grid columns give their field, answering alignment, formats, mask, limits, precision,
// length, read-only and required state, the blob kind, float and currency from it.

#include <memory>

#include "ui/editors/cxEdit.h"

class TField;
class TcxFreeNotificator;

class TcxCustomDBEditDefaultValuesProvider : public TcxCustomEditDefaultValuesProvider {
  BX_CLASS(TcxCustomDBEditDefaultValuesProvider, TcxCustomEditDefaultValuesProvider)
public:
  using TOwnerType = TPersistent;
  explicit TcxCustomDBEditDefaultValuesProvider(TPersistent* AOwner = nullptr);
  ~TcxCustomDBEditDefaultValuesProvider() override;

  TField* Field() const { return FField; }
  // Watches the field: when it is freed the provider forgets it.
  void SetField(TField* AValue);

  TAlignment GetDefaultAlignment() override;
  // 0 none, 1 raw bytes, 2 graphic, 3 memo, 4 OLE.
  int GetDefaultBlobKind() override;
  bool CanModify() override;
  String GetDefaultDisplayFormat() override;
  String GetDefaultEditFormat() override;
  String GetDefaultEditMask() override;
  bool GetDefaultIsFloat() override;
  int GetDefaultMaxLength() override;
  double GetDefaultMaxValue() override;
  double GetDefaultMinValue() override;
  int GetDefaultPrecision() override;
  bool GetDefaultReadOnly() override;
  bool GetDefaultRequired() override;
  bool GetDefaultFieldFlag() override;
  bool GetDefaultIsCurrency() override;
  // A field is set, it has a data set and the data set is open.
  bool IsDataAvailable() override;
  bool IsBoundToDataSet() override { return true; }
  bool IsDisplayFormatDefined(bool AIsCurrencyValueAccepted) override;
  bool IsDisplayTextHandlerDefined() override;
  bool CheckValidChar(char32_t AChar) override;

private:
  void FieldFreed(TObject* Sender, TComponent* AComponent);
  TField* FField = nullptr;
  std::unique_ptr<TcxFreeNotificator> FWatcher;
};
