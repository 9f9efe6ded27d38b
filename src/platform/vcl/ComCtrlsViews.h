#pragma once
// Tree view and list view over the native tree-view and list-view controls.

#include "platform/vcl/Controls.h"
