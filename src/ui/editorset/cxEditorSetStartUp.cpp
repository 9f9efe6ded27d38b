#include "ui/editorset/cxEditorSetStartUp.h"

#include "platform/classes/Classes.h"
#include "platform/vcl/Controls.h"
#include "ui/data/cxDataStorage.h"
#include "ui/editors/cxDBEditRepository.h"
#include "ui/editors/cxEditStartUp.h"
#include "ui/editorset/cxCheckBox.h"
#include "ui/editorset/cxDBLookupComboBox.h"
#include "ui/editorset/cxEditorSetRepositoryItems.h"
#include "ui/editorset/cxFilterControlUtils.h"
#include "ui/editorset/cxLabel.h"
#include "ui/editorset/cxProgressBar.h"

namespace {

constexpr Integer DefaultsVersion = -1;

// The repository item classes form files name, in their published order (the item base first).
void RegisterRepositoryItemClasses() {
  const TClass classes[] = {
      TcxEditRepositoryItem::StaticClass(),           TcxEditRepositoryTextItem::StaticClass(),
      TcxEditRepositoryButtonItem::StaticClass(),     TcxEditRepositoryImageItem::StaticClass(),
      TcxEditRepositoryComboBoxItem::StaticClass(),   TcxEditRepositoryMaskItem::StaticClass(),
      TcxEditRepositoryPopupItem::StaticClass(),      TcxEditRepositoryCalcItem::StaticClass(),
      TcxEditRepositoryDateItem::StaticClass(),       TcxEditRepositoryCurrencyItem::StaticClass(),
      TcxEditRepositorySpinItem::StaticClass(),       TcxEditRepositoryMemoItem::StaticClass(),
      TcxEditRepositoryImageComboBoxItem::StaticClass(), TcxEditRepositoryBlobItem::StaticClass(),
      TcxEditRepositoryCheckBoxItem::StaticClass(),   TcxEditRepositoryTimeItem::StaticClass(),
      TcxEditRepositoryMRUItem::StaticClass(),        TcxEditRepositoryHyperLinkItem::StaticClass(),
      TcxEditRepositoryRadioGroupItem::StaticClass(),
  };
  for (TClass c : classes) RegisterClass(c);
  StartClassGroup(TControl::StaticClass());
  GroupDescendentsWith(TcxEditRepositoryItem::StaticClass(), TControl::StaticClass());
  GroupDescendentsWith(TcxEditRepository::StaticClass(), TControl::StaticClass());
}

// The items of the field types whose editors live here (the editors folder's own items come with
// the registry itself).
const TFieldType DateFieldTypes[] = {ftDate, ftDateTime, ftTimeStamp};
const TFieldType BlobFieldTypes[] = {ftBytes, ftVarBytes, ftBlob, ftFmtMemo, ftParadoxOle, ftDBaseOle, ftTypedBinary};

// Lookup fields: a lookup combo box without grid lines or header whose text must name a list row.
TcxEditRepositoryItem* CreateLookupFieldItem(TcxEditRepository* ARepository) {
  auto* item = static_cast<TcxEditRepositoryLookupComboBoxItem*>(
      ARepository->CreateItem(TcxEditRepositoryLookupComboBoxItem::StaticClass()));
  TcxLookupComboBoxProperties* properties = item->Properties();
  properties->ListOptions()->SetGridLines(glNone);
  properties->SetDropDownListStyle(lsEditFixedList);
  properties->ListOptions()->SetShowHeader(false);
  return item;
}

void StartDBDefaults() {
  TcxEditDBRegisteredRepositoryItems* registry = GetDefaultEditDBRepositoryItems();
  TcxEditRepository* repository = GetDefaultEditRepository();
  registry->AddLookupEntry(DefaultsVersion, CreateLookupFieldItem(repository));
  registry->AddTypeEntry(ftBoolean, DefaultsVersion,
                         repository->CreateItem(TcxEditRepositoryCheckBoxItem::StaticClass()));
  for (TFieldType type : DateFieldTypes)
    registry->AddTypeEntry(type, DefaultsVersion, repository->CreateItem(TcxEditRepositoryDateItem::StaticClass()));
  registry->AddTypeEntry(ftGraphic, DefaultsVersion, repository->CreateItem(TcxEditRepositoryImageItem::StaticClass()));
  for (TFieldType type : BlobFieldTypes)
    registry->AddTypeEntry(type, DefaultsVersion, repository->CreateItem(TcxEditRepositoryBlobItem::StaticClass()));
}

void StopDBDefaults() {
  if (!cxDBEditRepositoryExists()) return;
  TcxEditDBRegisteredRepositoryItems* registry = GetDefaultEditDBRepositoryItems();
  registry->RemoveTypeEntry(ftBoolean, DefaultsVersion);
  for (TFieldType type : DateFieldTypes) registry->RemoveTypeEntry(type, DefaultsVersion);
  registry->RemoveTypeEntry(ftGraphic, DefaultsVersion);
  for (TFieldType type : BlobFieldTypes) registry->RemoveTypeEntry(type, DefaultsVersion);
  cxFinalizeDBEditRepository();
}

// The value types with an editor of their own; every other type gets the text item.
struct TValueTypeDefault {
  TcxValueTypeClass (*ValueType)();
  TClass (*ItemClass)();
};
const TValueTypeDefault ValueTypeDefaults[] = {
    {&TcxBooleanValueType::Class, &TcxEditRepositoryCheckBoxItem::StaticClass},
    {&TcxCurrencyValueType::Class, &TcxEditRepositoryCurrencyItem::StaticClass},
    {&TcxDateTimeValueType::Class, &TcxEditRepositoryDateItem::StaticClass},
    {&TcxFMTBcdValueType::Class, &TcxEditRepositoryCurrencyItem::StaticClass},
    {&TcxSQLTimeStampValueType::Class, &TcxEditRepositoryDateItem::StaticClass},
};

void StartDataDefaults() {
  TcxEditDataRegisteredRepositoryItems* registry = EditDataRepositoryItemsRegistry();
  TcxEditRepository* repository = GetDefaultEditRepository();
  registry->SetFallbackItem(DefaultsVersion, repository->CreateItem(TcxEditRepositoryTextItem::StaticClass()));
  for (const TValueTypeDefault& d : ValueTypeDefaults)
    registry->SetItemForValueType(d.ValueType(), DefaultsVersion, repository->CreateItem(d.ItemClass()));
}

void StopDataDefaults() {
  if (!cxEditDataRepositoryItemsRegistryExists()) return;
  TcxEditDataRegisteredRepositoryItems* registry = EditDataRepositoryItemsRegistry();
  registry->RemoveFallbackItem(DefaultsVersion);
  for (const TValueTypeDefault& d : ValueTypeDefaults) registry->RemoveItemForValueType(d.ValueType(), DefaultsVersion);
  cxFreeEditDataRepositoryItemsRegistry();
}

}  // namespace

void cxProvideEditorSetUnits() {
  cxProvideEditUnits();
  cxSetEditUnitSteps(TcxEditUnit::DropDownEdit, "cxDropDownEdit", &cxDropDownEditRegister, nullptr);
  cxSetEditUnitSteps(TcxEditUnit::Image, "cxImage", &cxRegisterImage, &cxUnregisterImage);
  cxSetEditUnitSteps(TcxEditUnit::DateEdit, "cxCalendar", &cxRegisterDateEditProperties, nullptr);
  cxSetEditUnitSteps(TcxEditUnit::ImageComboBox, "cxImageComboBox", &cxImageComboBoxRegister, nullptr);
  cxSetEditUnitSteps(TcxEditUnit::BlobEdit, "cxBlobEdit", &cxBlobEditStart, &cxBlobEditStop);
  cxSetEditUnitSteps(TcxEditUnit::CalcEdit, "cxCalc", &cxCalcEditRegister, nullptr);
  cxSetEditUnitSteps(TcxEditUnit::CheckBox, "cxCheckBox", &cxCheckBoxRegister, &FreeCheckMarkMask);
  cxSetEditUnitSteps(TcxEditUnit::MRUEdit, "cxMRUEdit", &cxMRUEditRegister, nullptr);
  cxSetEditUnitSteps(TcxEditUnit::RadioGroup, "cxRadioGroup", &cxRadioGroupRegister, nullptr);
  cxSetEditUnitSteps(TcxEditUnit::LookupComboBox, "cxDBLookupComboBox", &cxLookupComboBoxRegister,
                     &cxLookupComboBoxUnregister);
  cxSetEditUnitSteps(TcxEditUnit::Label, "cxLabel", &cxRegisterLabel, &cxUnregisterLabel);
  cxSetEditUnitSteps(TcxEditUnit::ProgressBar, "cxProgressBar", &cxRegisterProgressBar, &cxUnregisterProgressBar);
  cxSetEditUnitSteps(TcxEditUnit::FilterControlUtils, "cxFilterControlUtils", &cxFilterControlUtilsRegister,
                     &cxFilterControlUtilsUnregister);
  cxSetEditUnitSteps(TcxEditUnit::RepositoryItems, "cxEditRepositoryItems", &RegisterRepositoryItemClasses, nullptr);
  cxSetEditUnitSteps(TcxEditUnit::DBDefaults, "cxDBEditRepository", &StartDBDefaults, &StopDBDefaults);
  cxSetEditUnitSteps(TcxEditUnit::DataDefaults, "cxEditDataRepositoryItems", &StartDataDefaults, &StopDataDefaults);
}

void cxStartEditorUnits() {
  cxProvideEditorSetUnits();
  cxStartEditUnits();
}

void cxStopEditorUnits() { cxStopEditUnits(); }
