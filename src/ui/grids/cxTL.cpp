// The tree list's texts and small routines.

#include "ui/grids/cxTL.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "ui/foundation/cxClasses.h"
#include "ui/grids/cxInplaceContainer.h"

String cxTreeListText(const char* AText) { return TranslateResourceText(AText); }

const String& cxTreeListBandsText() {
  static const String Text = cxTreeListText(scxBandsCaption);
  return Text;
}

bool IsBitSet(int AValue, int ABit) { return ABit >= 0 && ABit < 32 && (unsigned(AValue) >> ABit & 1u) != 0; }

bool ChangeBit(int& ASet, int ABit, bool AValue) {
  if (ABit < 0 || ABit >= 32 || IsBitSet(ASet, ABit) == AValue) return false;
  ASet = int(AValue ? (unsigned(ASet) | (1u << ABit)) : (unsigned(ASet) & ~(1u << ABit)));
  return true;
}

TcxBorders BordersForFlag(bool AFlag) { return AFlag ? TcxBorders{bLeft, bTop} : TcxBorders{}; }

void UnitsToPixelsVert(TRect& R, int AUnitHeight) {
  const int Top = R.top;
  R.top = AUnitHeight * Top;
  R.bottom = AUnitHeight * (Top + R.bottom);
}

void SetRectVert(TRect& R, int ATop, int AHeight) {
  R.top = ATop;
  R.bottom = ATop + AHeight;
}

void CopyRectVert(TRect& ADest, const TRect& ASource) {
  ADest.top = ASource.top;
  ADest.bottom = ASource.bottom;
}

void SetRectHeight(TRect& R, int AHeight) { R.bottom = R.top + AHeight; }

void SetHeightFromRect(TRect& ADest, const TRect& ASource) { ADest.bottom = ADest.top + (ASource.bottom - ASource.top); }

void MaxInto(int& AValue, int AOther) { AValue = std::max(AValue, AOther); }

void MinInto(int& AValue, int AOther) { AValue = std::min(AValue, AOther); }

void ExcludeBorders(const TRect& R, TcxBorders ABorders, TRect& AResult) {
  AResult = R;
  if (ABorders.Contains(bLeft)) ++AResult.left;
  if (ABorders.Contains(bTop)) ++AResult.top;
  if (ABorders.Contains(bRight)) --AResult.right;
  if (ABorders.Contains(bBottom)) --AResult.bottom;
}

void IntersectRectPair(TRect (&AResult)[2], const TRect (&APair)[2], const TRect& AClip) {
  for (int I = 0; I < 2; ++I)
    if (!IntersectRects(AResult[I], APair[I], AClip)) AResult[I] = TRect{};
}

TColor ColorOrDefault(TColor AColor, TcxDefaultColorFunc ADefault, void* AData) {
  return AColor == clDefault && ADefault ? ADefault(AData) : AColor;
}

void ClampInto(int& AValue, int AMin, int AMax) { AValue = std::max(AMin, std::min(AValue, AMax)); }

bool ClampChanged(int& AValue, int AOld, int AMin, int AMax) {
  ClampInto(AValue, AMin, AMax);
  return AValue != AOld;
}

bool InHalfOpenRange(int AValue, int ALow, int AHigh) { return ALow <= AValue && AValue < AHigh; }

void OffsetRectHorz(TRect& R, int ADistance) {
  R.left += ADistance;
  R.right += ADistance;
}

TcxStyleValues MergeStyleInto(TcxStyle* AStyle, TcxStyleValues ATaken, TcxViewParams& AParams) {
  if (!AStyle || AStyle->IsDestroying() || ATaken == cxAllStyleValues) return ATaken;
  const TcxStyleValues Assigned = AStyle->AssignedValues();
  if (Assigned.Contains(svColor) && !ATaken.Contains(svColor)) {
    AParams.Color = AStyle->Color();
    ATaken.Include(svColor);
  }
  if (Assigned.Contains(svFont) && !ATaken.Contains(svFont) && AStyle->Font()) {
    AParams.Font = AStyle->Font();
    ATaken.Include(svFont);
  }
  if (Assigned.Contains(svTextColor) && !ATaken.Contains(svTextColor)) {
    AParams.TextColor = AStyle->TextColor();
    ATaken.Include(svTextColor);
  }
  if (Assigned.Contains(svBitmap) && !ATaken.Contains(svBitmap)) {
    AParams.Bitmap = AStyle->Bitmap();
    ATaken.Include(svBitmap);
  }
  return ATaken;
}

int ComparePointers(const void* A, const void* B) {
  if (A == B) return 0;
  return std::less<const void*>()(A, B) ? -1 : 1;
}

void OffsetEditCell(TcxEditCellViewInfo* ACell, int DX, int DY) {
  if (ACell) ACell->OffsetEditCellBy(DX, DY);
}

void RaiseTreeListError(const String& AMessage) { throw EcxTreeList(AMessage); }

void RaiseErrorIf(bool ACondition, const String& AFormat, int AArgument) {
  if (ACondition) throw Exception(Format(AFormat, {AArgument}));
}

void TcxNavigatorControlNotifier::AddNavigator(IcxNavigatorControlListener* ANavigator) {
  if (ANavigator && std::find(FList.begin(), FList.end(), ANavigator) == FList.end()) FList.push_back(ANavigator);
}

void TcxNavigatorControlNotifier::RemoveNavigator(IcxNavigatorControlListener* ANavigator) { std::erase(FList, ANavigator); }

void TcxNavigatorControlNotifier::RefreshNavigators() {
  for (IcxNavigatorControlListener* N : std::vector<IcxNavigatorControlListener*>(FList)) N->RefreshNavigatorButtons();
}
