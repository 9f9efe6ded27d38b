#pragma once
// A last-in first-out stack of variants; it holds copies of the pushed values.

#include <vector>

#include "platform/rtl/System.h"
#include "platform/rtl/Variants.h"

class TQor_Stack : public TObject {
  BX_CLASS(TQor_Stack, TObject)
public:
  void Push(const Variant& V) { FItems.push_back(V); }
  // Raises "<class name>.Pop - Stack is empty" on an empty stack.
  Variant Pop();
  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }

private:
  std::vector<Variant> FItems;
};
