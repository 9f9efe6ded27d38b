#pragma once
// Page control with tab sheets, tool bar with tool buttons.

#include "platform/vcl/Controls.h"
