#include "ui/editorset/cxEditorSetRepositoryItems.h"

#define BX_EDITORSET_ITEM_PUBLISH(ItemClass)                                     \
  void ItemClass::PublishProperties(TPublisher<ItemClass>& P) {                  \
    P.Property("Properties", &ItemClass::Properties, &ItemClass::SetProperties); \
  }

BX_EDITORSET_ITEM_PUBLISH(TcxEditRepositoryComboBoxItem)
BX_EDITORSET_ITEM_PUBLISH(TcxEditRepositoryPopupItem)
BX_EDITORSET_ITEM_PUBLISH(TcxEditRepositoryCalcItem)
BX_EDITORSET_ITEM_PUBLISH(TcxEditRepositoryDateItem)
BX_EDITORSET_ITEM_PUBLISH(TcxEditRepositoryCheckBoxItem)
BX_EDITORSET_ITEM_PUBLISH(TcxEditRepositoryMRUItem)
BX_EDITORSET_ITEM_PUBLISH(TcxEditRepositoryRadioGroupItem)
BX_EDITORSET_ITEM_PUBLISH(TcxEditRepositoryBlobItem)
BX_EDITORSET_ITEM_PUBLISH(TcxEditRepositoryImageItem)
BX_EDITORSET_ITEM_PUBLISH(TcxEditRepositoryImageComboBoxItem)

void TcxEditRepositoryImageComboBoxItem::Notification(TComponent* AComponent, TOperation Operation) {
  TcxEditRepositoryItem::Notification(AComponent, Operation);
  if (Operation != opRemove || ComponentState().Contains(csDestroying)) return;
  TcxImageComboBoxProperties* P = Properties();
  if (!P) return;
  if (P->Images() == AComponent) P->SetImages(nullptr);
  if (P->LargeImages() == AComponent) P->SetLargeImages(nullptr);
}
