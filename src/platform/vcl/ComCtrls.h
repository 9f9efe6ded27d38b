#pragma once
// The class library's common controls: tree view and list view, page control
// with its tab sheets, tool bar with its buttons.

#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/ComCtrlsViews.h"
