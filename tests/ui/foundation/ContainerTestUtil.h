#pragma once
// A container hosting an inner list box, as the list editors and drop-downs build it.

#include "ControlsTestUtil.h"

namespace cxtest {

// An inner list box that can scroll sideways too.
class TWideInnerListBox : public TcxCustomInnerListBox {
  BX_CLASS(TWideInnerListBox, TcxCustomInnerListBox)
public:
  using TcxCustomInnerListBox::TcxCustomInnerListBox;

protected:
  void CreateParams(TCreateParams& Params) override {
    TcxCustomInnerListBox::CreateParams(Params);
    Params.Style |= WS_HSCROLL;
  }
};

class TListContainer : public TcxContainer {
  BX_CLASS(TListContainer, TcxContainer)
public:
  explicit TListContainer(TComponent* AOwner, bool AWide = false) : TcxContainer(AOwner) {
    List = AWide ? new TWideInnerListBox(this) : new TcxCustomInnerListBox(this);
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
