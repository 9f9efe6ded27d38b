#pragma once
// Shared libraries loaded when first needed (a codec, a network client), so that a program that
// never uses them starts without them. A library stays loaded once opened.

#include <initializer_list>

// Opens the first of the names that loads (with its symbols local to it); nullptr when none does.
void* OpenSharedLibrary(std::initializer_list<const char*> Names);

// The address of the symbol in an opened library, or nullptr.
void* SharedLibrarySymbol(void* Library, const char* Name);

// Sets AFunction to the library's function of that name; false when it has none.
template <class TFunction>
bool ResolveFunction(void* Library, const char* Name, TFunction& AFunction) {
  AFunction = reinterpret_cast<TFunction>(SharedLibrarySymbol(Library, Name));
  return AFunction != nullptr;
}
