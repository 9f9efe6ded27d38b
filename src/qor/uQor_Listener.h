#pragma once
// Listeners of an XML document component: told when the document is activated or
// deactivated. The list does not own its listeners; a listener removes itself before it is
// freed.

#include <vector>

#include "platform/rtl/System.h"

class TQor_XML;

class IQor_XMLListener {
public:
  virtual ~IQor_XMLListener() = default;
  // Event 0: the document's Active state has just changed.
  virtual void Notify(TQor_XML* Document, int Event) = 0;
};

class TQor_Listeners : public TObject {
  BX_CLASS(TQor_Listeners, TObject)
public:
  explicit TQor_Listeners(TQor_XML* XML) : FXML(XML) {}

  void Add(IQor_XMLListener* Listener) { FList.push_back(Listener); }
  // Removes every entry of Listener.
  void Remove(IQor_XMLListener* Listener);
  // Calls every listener in list order. A listener may add or remove listeners while it is
  // being told; those changes take effect for the next notification, and a listener removed
  // during this one is not called any more.
  void Notify(int Event);
  int Count() const { return static_cast<int>(FList.size()); }

private:
  TQor_XML* FXML;
  std::vector<IQor_XMLListener*> FList;
};
