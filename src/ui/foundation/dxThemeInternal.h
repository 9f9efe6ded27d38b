#pragma once
// Between the theme binding and the theme manager: the manager starts after the library is
// bound and stops before it is freed.

void dxThemeManagerStart();
void dxThemeManagerStop();
