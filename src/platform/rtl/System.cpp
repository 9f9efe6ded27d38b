#include "platform/rtl/System.h"

#include "platform/rtl/Exceptions.h"

bool TClassInfo::ClassNameIs(const std::string& name) const noexcept {
  const char* n = Name;
  size_t i = 0;
  for (; n[i] && i < name.size(); ++i) {
    char a = n[i], b = name[i];
    if (a >= 'a' && a <= 'z') a = char(a - 32);
    if (b >= 'a' && b <= 'z') b = char(b - 32);
    if (a != b) return false;
  }
  return n[i] == 0 && i == name.size();
}

TObject* TClassInfo::CreateInstance(TObject* owner) const {
  if (!Create) throw EInvalidOperation(std::string("Cannot create an instance of class ") + Name);
  return Create(owner);
}

Integer MulDiv(Integer A, Integer B, Integer C) {
  if (C == 0) return -1;
  Int64 n = Int64(A) * Int64(B);
  Int64 d = C;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  Int64 q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
  if (q > INT32_MAX || q < INT32_MIN) return -1;
  return Integer(q);
}
