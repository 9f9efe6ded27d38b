#pragma once
// The abstract store the state components read and write their keys through.

#include "app/ovcbase.h"

class TOvcAbstractStore : public TOvcComponent {
  BX_CLASS(TOvcAbstractStore, TOvcComponent)
public:
  explicit TOvcAbstractStore(TComponent* AOwner) : TOvcComponent(AOwner) {}

  // Opens are counted: the first one opens the store, the last close closes it.
  void Open();
  void Close();
  int OpenCount() const { return FOpenCount; }

  virtual String ReadString(const String& Section, const String& Name, const String& Default) = 0;
  virtual void WriteString(const String& Section, const String& Name, const String& Value) = 0;
  virtual void EraseSection(const String& Section) {}

  // The default when the stored text is no integer.
  int ReadInteger(const String& Section, const String& Name, int Default);
  void WriteInteger(const String& Section, const String& Name, int Value);

protected:
  virtual void DoOpen() = 0;
  virtual void DoClose() {}

private:
  int FOpenCount = 0;
};
