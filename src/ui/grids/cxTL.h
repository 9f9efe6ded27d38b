#pragma once
// The tree list's texts and its small shared routines: bits, borders, rectangle and range
// arithmetic, style merging, object lists, the cell offset, errors, and the notifier through
// which a tree list refreshes attached navigators.

#include <vector>

#include "platform/rtl/Exceptions.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/cxStyles.h"

class TcxEditCellViewInfo;

BX_DECLARE_EXCEPTION(EcxTreeList, Exception)

// ---- Texts ---------------------------------------------------------------------------------------------------

inline constexpr const char* scxIndexOutOfBounds = "Index %d out of bounds";
inline constexpr const char* scxInvalidStreamFormat = "Invalid stream format";
inline constexpr const char* scxMultiSelectRequired = "Multi select required";
inline constexpr const char* scxBandsCaption = "Bands...";
inline constexpr const char* scxCustomizeCaption = "Customize";
// The page captions keep their blanks (three and four on each side).
inline constexpr const char* scxColumnsPageCaption = "   Columns   ";
inline constexpr const char* scxBandsPageCaption = "    Bands    ";
inline constexpr const char* scxDeleteRecordsQuestion = "Delete record(s)?";
inline constexpr const char* scxConfirmCaption = "Confirm";

// A text as the program shows it (through the suite's resource-text override).
String cxTreeListText(const char* AText);
// The "Bands..." text as read when the unit started.
const String& cxTreeListBandsText();

// ---- Bits, ranges and rectangles -----------------------------------------------------------------------------

bool IsBitSet(int AValue, int ABit);
// Sets or clears the bit; true when that changed the set.
bool ChangeBit(int& ASet, int ABit, bool AValue);
// {bLeft, bTop} when true, none otherwise.
TcxBorders BordersForFlag(bool AFlag);
// A rectangle given as first row (top) and row count (bottom) becomes pixels.
void UnitsToPixelsVert(TRect& R, int AUnitHeight);
void SetRectVert(TRect& R, int ATop, int AHeight);
void CopyRectVert(TRect& ADest, const TRect& ASource);
void SetRectHeight(TRect& R, int AHeight);
void SetHeightFromRect(TRect& ADest, const TRect& ASource);
void MaxInto(int& AValue, int AOther);
void MinInto(int& AValue, int AOther);
// One pixel less on each side of the border set.
void ExcludeBorders(const TRect& R, TcxBorders ABorders, TRect& AResult);
// The indexes of the other entries around the item: 0 .. count - 1, less the item at an end.
template <class T>
void GetOtherIndexRange(const std::vector<T>& AList, const T& AItem, int& AFirst, int& ALast) {
  AFirst = 0;
  ALast = int(AList.size()) - 1;
  int Index = -1;
  for (size_t I = 0; I < AList.size(); ++I)
    if (AList[I] == AItem) {
      Index = int(I);
      break;
    }
  if (Index < 0) return;
  if (Index == ALast)
    ALast = Index - 1;
  else
    AFirst = Index + 1;
}
// Each of the pair intersected with the clip rectangle.
void IntersectRectPair(TRect (&AResult)[2], const TRect (&APair)[2], const TRect& AClip);
using TcxDefaultColorFunc = TColor (*)(void* AData);
TColor ColorOrDefault(TColor AColor, TcxDefaultColorFunc ADefault, void* AData);
void ClampInto(int& AValue, int AMin, int AMax);
// Clamps the value; true when the clamped value differs from the old one.
bool ClampChanged(int& AValue, int AOld, int AMin, int AMax);
bool InHalfOpenRange(int AValue, int ALow, int AHigh);
void OffsetRectHorz(TRect& R, int ADistance);

// Copies the values the style assigns that the taken set lacks (colour, font when set, text
// colour, bitmap) and returns the grown set; nothing for no style, one being destroyed, or a
// full set.
TcxStyleValues MergeStyleInto(TcxStyle* AStyle, TcxStyleValues ATaken, TcxViewParams& AParams);

// Plain object identity, for sorting lists of objects.
int ComparePointers(const void* A, const void* B);

// Frees the entries from the new count on, then adds new ones made by AMake.
template <class T, class F>
void ResizeObjectList(std::vector<std::unique_ptr<T>>& AList, int ACount, F AMake) {
  if (ACount < 0) ACount = 0;
  while (int(AList.size()) > ACount) AList.pop_back();
  while (int(AList.size()) < ACount) AList.push_back(AMake());
}

// Moves a cell's edit, content and display rectangles; its edit view info's origin follows the
// content rectangle, and its visibility is recomputed in the control's client area.
void OffsetEditCell(TcxEditCellViewInfo* ACell, int DX, int DY);

[[noreturn]] void RaiseTreeListError(const String& AMessage);
// Raises Exception with the formatted message when the condition holds.
void RaiseErrorIf(bool ACondition, const String& AFormat, int AArgument);

// ---- Navigator notifier ------------------------------------------------------------------------------------

// What a data navigator offers the notifier.
class IcxNavigatorControlListener {
public:
  virtual void RefreshNavigatorButtons() = 0;

protected:
  ~IcxNavigatorControlListener() = default;
};

class TcxNavigatorControlNotifier : public TObject {
  BX_CLASS(TcxNavigatorControlNotifier, TObject)
public:
  void AddNavigator(IcxNavigatorControlListener* ANavigator);
  void RemoveNavigator(IcxNavigatorControlListener* ANavigator);
  int Count() const { return int(FList.size()); }
  void RefreshNavigators();

private:
  std::vector<IcxNavigatorControlListener*> FList;
};
