#pragma once
// The platform drawing classes the control suite draws through: the class library's canvas
// and bitmap, under the names the suite's units use for them.

#include "platform/vcl/Graphics.h"

using TcxPlatformCanvas = TCanvas;
using TcxPlatformBitmap = TBitmap;
