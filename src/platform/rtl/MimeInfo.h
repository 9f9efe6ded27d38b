#pragma once
// The desktop's file types from the shared MIME-info database: a file name's type by its name
// alone (never its content), the type's description and its generic icon.
//
// The database is read once, on first use, from "mime" below $XDG_DATA_HOME (else
// ~/.local/share) and each folder of $XDG_DATA_DIRS (else /usr/local/share:/usr/share); an
// earlier folder wins. Files read: "globs2" (weight:type:pattern[:flags] lines), the type files
// "<media>/<subtype>.xml" (their untranslated <comment>) and "generic-icons" (type:icon).
// Safe from any thread.

#include <vector>

#include "platform/rtl/System.h"

// The type of a file name by the highest-weight pattern of globs2 that matches it, compared
// without regard to case (a longer pattern wins between equal weights); "" for none.
String MimeTypeOfFileName(const String& FileName);
// The type's description in the database's own language (its <comment> without xml:lang); ""
// when the type has none.
String MimeTypeComment(const String& MimeType);
// The type's generic icon name ("text-x-generic", "package-x-generic", ...); "" for none.
String MimeTypeGenericIcon(const String& MimeType);

// Every file extension the database gives a type ("*.ext" patterns without wildcards, as
// ".ext" in lower case, also ".tar.gz") and every type it names (in its patterns and its
// "types" files); each once, sorted.
std::vector<String> MimeFileExtensions();
std::vector<String> MimeKnownTypes();

// Reads the database from these data folders (each with its "mime" folder) from now on; an
// empty list goes back to the environment's. For tests.
void MimeInfoUseDataFolders(const std::vector<String>& DataFolders);
