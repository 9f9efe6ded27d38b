#pragma once
// The check box unit. Here so far: the three check states shared by the check box, the check
// list box and the check glyph, and the encodings of a list of check states as one edit value
// (EncodeCheckStates, DecodeCheckStates): the checked and grayed captions, the indexes, a
// 64-bit mask of the checked items, or one state digit per item.

#include <vector>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/Variants.h"

enum TcxCheckBoxState { cbsUnchecked, cbsChecked, cbsGrayed };
BX_ENUM_NAMES(TcxCheckBoxState, "cbsUnchecked", "cbsChecked", "cbsGrayed")
enum TcxCheckBoxNullValueShowingStyle { nssUnchecked, nssInactive, nssGrayedChecked };
BX_ENUM_NAMES(TcxCheckBoxNullValueShowingStyle, "nssUnchecked", "nssInactive", "nssGrayedChecked")

// One state per item, in item order.
using TcxCheckStates = std::vector<TcxCheckBoxState>;

enum TcxCheckStatesValueFormat { cvfCaptions, cvfIndices, cvfInteger, cvfStatesString };
BX_ENUM_NAMES(TcxCheckStatesValueFormat, "cvfCaptions", "cvfIndices", "cvfInteger", "cvfStatesString")

// The items whose states are encoded: their number and captions. The collection's owner keeps
// it alive; the routines use it only during the call.
class IcxCheckItemCaptions {
public:
  virtual String GetCaption(int Index) = 0;
  virtual int GetCount() = 0;

protected:
  ~IcxCheckItemCaptions() = default;
};

// The edit value of the states: a string for captions, indexes and the states string, a 64-bit
// integer for cvfInteger (bit i set when item i is checked; the first 64 items only).
Variant EncodeCheckStates(const TcxCheckStates& AStates, IcxCheckItemCaptions* AItems,
                          TcxCheckStatesValueFormat AFormat);
// Sizes AStates to the item count and fills it from the value. False for a badly formed value
// (every state then unchecked); a value of the wrong type for the format is badly formed.
bool DecodeCheckStates(const Variant& AValue, IcxCheckItemCaptions* AItems, TcxCheckStatesValueFormat AFormat,
                       TcxCheckStates& AStates);
