#pragma once
// The visual-style binding over the platform's own visual-style provider
// (platform/controls/UxTheme.h): a theme provider that forwards every call, converting the
// UTF-16 text of the binding to the provider's UTF-8.
//
// dxInstallPlatformThemeProvider makes it the binding's provider (dxSetThemeProvider); the
// program calls it once at start-up, tests call it in their set-up.

#include <memory>

#include "ui/foundation/dxUxTheme.h"

std::shared_ptr<IdxThemeProvider> dxCreatePlatformThemeProvider();
void dxInstallPlatformThemeProvider();
