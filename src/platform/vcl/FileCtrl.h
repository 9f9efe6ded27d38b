#pragma once
// Shortening a path to a width for showing it: folder names after the root are replaced by an
// ellipsis from the left until the text fits ("/home/anna/projects/x" to "/…/projects/x").

#include "platform/rtl/System.h"

class TCanvas;

// FileName measured with the canvas's font; the file name itself always stays.
String MinimizeName(const String& FileName, TCanvas* Canvas, int MaxLen);
