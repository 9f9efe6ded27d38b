#pragma once
// The base of the window-position components: the component with its version text, the
// library's message table and the word routine the store reads positions with.

#include "platform/classes/Classes.h"
#include "platform/rtl/Exceptions.h"

// Errors raised by the components of this library.
class EOvcException : public Exception {
public:
  using Exception::Exception;
};

// Numbers of the library's messages.
constexpr int SCOwnerMustBeForm = 30337;

// The text of a library message by number; "Unknown" for a number the table does not hold.
String GetOrphStr(int Index);

// The N-th word (counting from 1) of S, words separated by any of the characters in
// WordDelims; empty when S has fewer words.
String ExtractWord(int N, const String& S, const String& WordDelims);

class TOvcComponent : public TComponent {
  BX_CLASS(TOvcComponent, TComponent)
public:
  explicit TOvcComponent(TComponent* AOwner) : TComponent(AOwner) {}
  static void PublishProperties(TPublisher<TOvcComponent>& P);

  // The library's version; writing it changes nothing.
  String About() const { return "v4.06"; }
  void SetAbout(const String&) {}
};
