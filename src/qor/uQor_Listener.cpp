#include "qor/uQor_Listener.h"

#include <algorithm>

void TQor_Listeners::Remove(IQor_XMLListener* Listener) { std::erase(FList, Listener); }

void TQor_Listeners::Notify(int Event) {
  const std::vector<IQor_XMLListener*> listeners = FList;
  for (IQor_XMLListener* listener : listeners)
    if (std::find(FList.begin(), FList.end(), listener) != FList.end())
      listener->Notify(FXML, Event);
}
