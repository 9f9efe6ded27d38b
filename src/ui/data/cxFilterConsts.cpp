#include "ui/data/cxFilterConsts.h"

TcxFilterTranslateProc FilterCaptionTranslator;

String cxGetFilterText(const char* AResourceText) {
  String text(AResourceText);
  return FilterCaptionTranslator ? FilterCaptionTranslator(text) : text;
}
