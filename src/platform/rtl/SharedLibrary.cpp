#include "platform/rtl/SharedLibrary.h"

#include <dlfcn.h>

void* OpenSharedLibrary(std::initializer_list<const char*> Names) {
  for (const char* Name : Names)
    if (void* Library = dlopen(Name, RTLD_NOW | RTLD_LOCAL)) return Library;
  return nullptr;
}

void* SharedLibrarySymbol(void* Library, const char* Name) {
  return Library ? dlsym(Library, Name) : nullptr;
}
