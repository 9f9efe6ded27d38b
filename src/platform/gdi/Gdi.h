#pragma once
// The whole drawing interface in one include (prefer the lean units where compile time matters).

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Palettes.h"
#include "platform/gdi/Paths.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Resources.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Types.h"
