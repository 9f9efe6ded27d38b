#pragma once
// Repository items of the editor set's editors (each holds the settings object of its kind).

#include "ui/editors/cxEditRepositoryItems.h"
#include "ui/editorset/cxBlobEdit.h"
#include "ui/editorset/cxCalc.h"
#include "ui/editorset/cxCalendar.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/editorset/cxDropDownEditPopupEdit.h"
#include "ui/editorset/cxImage.h"
#include "ui/editorset/cxImageComboBox.h"
#include "ui/editorset/cxMRUEdit.h"
#include "ui/editorset/cxRadioGroup.h"

BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryComboBoxItem, TcxComboBoxProperties)
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryPopupItem, TcxPopupEditProperties)
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryCalcItem, TcxCalcEditProperties)
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryDateItem, TcxDateEditProperties)
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryCheckBoxItem, TcxCheckBoxProperties)
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryMRUItem, TcxMRUEditProperties)
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryRadioGroupItem, TcxRadioGroupProperties)
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryBlobItem, TcxBlobEditProperties)
BX_REPOSITORY_ITEM_CLASS(TcxEditRepositoryImageItem, TcxImageProperties)

// An image list that goes away leaves the item's Images and LargeImages.
class TcxEditRepositoryImageComboBoxItem : public TcxEditRepositoryItem {
  BX_CLASS(TcxEditRepositoryImageComboBoxItem, TcxEditRepositoryItem)
public:
  static void PublishProperties(TPublisher<TcxEditRepositoryImageComboBoxItem>& P);
  explicit TcxEditRepositoryImageComboBoxItem(TComponent* AOwner) : TcxEditRepositoryItem(AOwner) {
    RecreateProperties();
  }
  TClass GetEditPropertiesClass() override { return TcxImageComboBoxProperties::StaticClass(); }
  TcxImageComboBoxProperties* Properties() const {
    return static_cast<TcxImageComboBoxProperties*>(TcxEditRepositoryItem::Properties());
  }
  void SetProperties(TcxImageComboBoxProperties* Value) { TcxEditRepositoryItem::SetProperties(Value); }
  void Notification(TComponent* AComponent, TOperation Operation) override;
};
