#pragma once
// A container hosting an inner list box, as the list editors and drop-downs build it.

#include "ControlsTestUtil.h"

namespace cxtest {

class TListContainer : public TcxContainer {
  BX_CLASS(TListContainer, TcxContainer)
public:
  explicit TListContainer(TComponent* AOwner) : TcxContainer(AOwner) {
    List = new TcxCustomInnerListBox(this);
    List->SetContainer(this);
    List->SetParent(this);
    SetInnerControl(List);
    SetBounds(0, 0, 150, 100);
  }
  TcxCustomInnerListBox* List;
  std::vector<uint32_t> Presses;  // keys seen by the container's KeyPress

protected:
  void KeyPress(uint32_t& Key) override {
    Presses.push_back(Key);
    TcxContainer::KeyPress(Key);
  }
};

}  // namespace cxtest
