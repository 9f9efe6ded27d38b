#include "qor/uQor_Stack.h"

#include "platform/rtl/Exceptions.h"

Variant TQor_Stack::Pop() {
  if (FItems.empty()) throw Exception(std::string(ClassName()) + ".Pop - Stack is empty");
  Variant top = std::move(FItems.back());
  FItems.pop_back();
  return top;
}
