#pragma once
// Records of SystemParametersInfo that carry fonts.

#include "platform/gdi/Objects.h"
#include "platform/win/Windows.h"

struct NONCLIENTMETRICS {
  UINT cbSize = sizeof(NONCLIENTMETRICS);
  int iBorderWidth = 1;
  int iScrollWidth = 16;
  int iScrollHeight = 16;
  int iCaptionWidth = 18;
  int iCaptionHeight = 18;
  LOGFONT lfCaptionFont;
  int iSmCaptionWidth = 12;
  int iSmCaptionHeight = 14;
  LOGFONT lfSmCaptionFont;
  int iMenuWidth = 18;
  int iMenuHeight = 18;
  LOGFONT lfMenuFont;
  LOGFONT lfStatusFont;
  LOGFONT lfMessageFont;
  int iPaddedBorderWidth = 0;
};
