#include "app/ovcbase.h"

String GetOrphStr(int Index) {
  switch (Index) {
    case SCOwnerMustBeForm: return "This component can only be used on forms";
  }
  return "Unknown";
}

String ExtractWord(int N, const String& S, const String& WordDelims) {
  if (N < 1) return {};
  int count = 0;
  size_t i = 0;
  while (i < S.size()) {
    while (i < S.size() && WordDelims.find(S[i]) != String::npos) ++i;
    if (i >= S.size()) break;
    size_t start = i;
    while (i < S.size() && WordDelims.find(S[i]) == String::npos) ++i;
    if (++count == N) return S.substr(start, i - start);
  }
  return {};
}

void TOvcComponent::PublishProperties(TPublisher<TOvcComponent>& P) {
  P.Property("About", &TOvcComponent::About, &TOvcComponent::SetAbout).Stored(false);
}
