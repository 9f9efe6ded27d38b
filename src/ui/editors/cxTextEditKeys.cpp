// The keyboard and mouse wheel of a text editor: which keys and characters change the value, the
// navigation keys and the wheel stepping through the lookup items, Left, Right, Delete, Home and
// End per editing style, and the incremental search that completes typed text from the lookup
// items and keeps the completed tail selected (the search match).

#include "platform/rtl/SysUtils.h"
#include "platform/win/Keys.h"
#include "ui/editors/cxTextEdit.h"

bool TcxCustomTextEdit::IsValueChangingKey(uint16_t Key, TShiftState Shift) {
  const bool First = TcxCustomEdit::IsValueChangingKey(Key, Shift) || Key == VK_DELETE;
  if (!ActiveProperties()->HasLookupData() || !FLookupData || FLookupData->IsEmpty() || !CanChangeValueByLookup(false))
    return First;
  switch (Key) {
    case VK_PRIOR:
    case VK_NEXT: return !IsPopupShown();
    case VK_UP:
    case VK_DOWN: return Shift.Contains(ssAlt) ? false : !IsPopupShown();
    default: return First;
  }
}

bool TcxCustomTextEdit::IsValueChangingChar(char32_t Key) { return Key == 8 || Key == 22 || Key == 24 || Key >= 32; }

void TcxCustomTextEdit::KeyPress(uint32_t& Key) {
  if (Key == 27 && FEscHandled && FSwallowRequest && !IsPopupShown()) FSwallowRequest = false;
  TcxCustomEdit::KeyPress(Key);
}

void TcxCustomTextEdit::DoExit() {
  TcxObjectLinkScope Link(this);
  TcxCustomEdit::DoExit();
  if (Link.Alive()) SetSearchMatchState(false);
}

// ---- Keys ---------------------------------------------------------------------------------------------------

void TcxCustomTextEdit::HandleEditKeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  IcxInnerTextEdit* Inner = QueryInnerTextEdit();
  TcxCustomTextEditProperties* P = ActiveProperties();
  const int Style = EditingStyle();
  // A fixed list neither moves the caret nor deletes.
  if (Style == esFixedList && (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_DELETE) && !IsClearOrClickKey(Key, Shift)) {
    SetSearchMatchState(false);
    if (!Link.Alive()) return;
    FireAfterKeyDown(Key, Shift);
    Key = 0;
    return;
  }
  if (Inner) Inner->SetKeyConsumed(true);
  const uint16_t Noted = Key;
  const bool WasMatch = FSearchMatch;
  TcxCustomEdit::HandleEditKeyDown(Key, Shift);
  if (!Link.Alive()) {
    Key = 0;
    return;
  }
  if (Noted == VK_RETURN && WasMatch) SelectAll();
  if (Key >= VK_PRIOR && Key <= VK_DELETE) {
    switch (Key) {
      case VK_LEFT:
      case VK_RIGHT:
        if (!Shift.Contains(ssShift) && GetSelectionLength() > 0) {
          const int Start = GetSelectionStart(), Length = GetSelectionLength();
          SetSelectionStart(Key == VK_RIGHT ? Start + Length : Start);
          SetSelectionLength(0);
          Key = 0;
        }
        SetSearchMatchState(false);
        break;
      case VK_DELETE:
        if (Style == esEditList) {
          FireAfterKeyDown(Key, Shift);
          Key = 0;
        } else {
          SetSearchMatchState(false);
        }
        break;
      case VK_PRIOR:
      case VK_NEXT:
      case VK_UP:
      case VK_DOWN:
      case VK_HOME:
      case VK_END: {
        if ((Key == VK_HOME || Key == VK_END) && Style != esFixedList) break;
        if (P->HasLookupData() && FLookupData && CanChangeValueByLookup(false) && !FLookupData->IsEmpty()) {
          NavigateLookup(Key, Shift);
          if (!Link.Alive()) {
            Key = 0;
            return;
          }
          Key = 0;
        }
        if (Key == VK_HOME || Key == VK_END) break;
        if (Key != 0 && Inner && Inner->IsMultiLine()) break;
        if (Key != 0) {
          FireAfterKeyDown(Key, Shift);
          Key = 0;
        }
        break;
      }
      default: break;
    }
    if (!Link.Alive()) {
      Key = 0;
      return;
    }
  }
  if (Key == VK_END && GetSelectionLength() == 0 && Style != esFixedList) SetSearchMatchState(false);
  if (Link.Alive() && Key != 0 && Inner) Inner->SetKeyConsumed(false);
}

void TcxCustomTextEdit::NavigateLookup(uint16_t Key, TShiftState Shift) {
  const bool Ctrl = Shift.Contains(ssCtrl);
  int Direction;
  switch (Key) {
    case VK_PRIOR: Direction = Ctrl ? lmFirst : lmPageUp; break;
    case VK_NEXT: Direction = Ctrl ? lmLast : lmPageDown; break;
    case VK_END: Direction = lmLast; break;
    case VK_HOME: Direction = lmFirst; break;
    case VK_UP: Direction = lmPrev; break;
    default: Direction = lmNext; break;
  }
  NavigateLookupBy(Direction);
}

void TcxCustomTextEdit::NavigateLookupBy(int ADirection) {
  TcxObjectLinkScope Link(this);
  LockChangeEvents(true);
  FLookupNavigation = true;
  auto Finish = [&] {
    if (!Link.Alive()) return;
    FLookupNavigation = false;
    LockChangeEvents(false);
  };
  try {
    const Variant Noted = FLookupData->KeyAsVariant();
    LockClickEvent(true);
    try {
      FLookupData->MoveCurrentKey(ADirection, false);
    } catch (...) {
      if (Link.Alive()) LockClickEvent(false);
      throw;
    }
    if (!Link.Alive()) return;
    LockClickEvent(false);
    if (FLookupData && !VarEqualsSameType(FLookupData->KeyAsVariant(), Noted)) {
      FireClick();
      if (!Link.Alive()) return;
      if (NeedsPostEditValue() && ActiveProperties()->ImmediatePost() && ValidateDisplayText(true) && Link.Alive())
        CommitEditValue(false);
    }
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
}

bool TcxCustomTextEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  TcxObjectLinkScope Link(this);
  if (TcxCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (!Link.Alive()) return true;
  TcxCustomTextEditProperties* P = ActiveProperties();
  const bool Handled = CanChangeValueByLookup(true) && !IsPopupShown() && P->HasLookupData() && FLookupData &&
                       !FLookupData->IsEmpty() && (!IsInplace() || P->UseMouseWheel() || Shift.Contains(ssCtrl));
  if (Handled && RequestEditing() && Link.Alive()) NavigateLookupBy(WheelDelta > 0 ? lmPrev : lmNext);
  return Handled;
}

// ---- Characters and the incremental search -------------------------------------------------------------------

bool TcxCustomTextEdit::ShouldCompleteOnChar() {
  const int Style = EditingStyle();
  if (Style == esEditList || Style == esFixedList) return true;
  const int Start = GetSelectionStart(), Length = GetSelectionLength();
  return (Length == 0 && Start == int(Utf8Length(GetEditingText()))) || FSearchMatch || Length > 0;
}

bool TcxCustomTextEdit::TryLookupCompletion(String& AText) {
  IcxInnerTextEdit* Inner = QueryInnerTextEdit();
  const char32_t Pending = Inner ? Inner->GetPendingImeTrailByte() : 0;
  if (Pending) Utf8Append(AText, Pending);
  String Tail;
  const bool Found = FLookupData->LocatePrefix(AText, Tail, false);
  if (Found && Pending) {
    // The pending character is typed by the native edit: it belongs to the tail.
    const size_t Count = Utf8Length(AText);
    Tail = Utf8Copy(AText, Count - 1, 1) + Tail;
    AText = Utf8Copy(AText, 0, Count - 1);
  }
  FSearchMatch = Found;
  TcxObjectLinkScope Link(this);
  if (AText.empty()) {
    if (EditingStyle() != esFixedList) DisplayValueToEditValue(Variant(String()));
    if (!Link.Alive()) return Found;
    FSearchMatch = false;
  }
  if (Found) {
    DataBinding()->SetDisplayValue(Variant(AText + Tail));
    if (!Link.Alive()) return Found;
    SetSelection(int(Utf8Length(AText)), int(Utf8Length(Tail)));
  }
  HandleFocusStateChange();
  return Found;
}

void TcxCustomTextEdit::HandleEditKeyPress(char32_t& Key) {
  TcxObjectLinkScope Link(this);
  IcxInnerTextEdit* Inner = QueryInnerTextEdit();
  if (Inner) Inner->SetKeyConsumed(true);
  TcxCustomEdit::HandleEditKeyPress(Key);
  if (!Link.Alive()) {
    Key = 0;
    return;
  }
  if (Key == 0) return;
  FLookupChanging = false;
  const bool SavedUserAction = FUserAction;
  FUserAction = true;
  TcxCustomTextEditProperties* P = ActiveProperties();
  const int Style = EditingStyle();
  if (Style == esFixedList && Key == 8 && !P->FixedListSelection()) {
    Key = 0;
    SetSearchMatchState(false);
  }
  const bool HasLookup = P->HasLookupData() && FLookupData;
  const Variant NotedKey = HasLookup ? FLookupData->KeyAsVariant() : Variant();
  const bool WasMatch = FSearchMatch;
  bool Found = false;
  LockClickEvent(true);
  auto Finish = [&] {
    if (!Link.Alive()) return;
    LockClickEvent(false);
    FUserAction = SavedUserAction;
  };
  try {
    if (Key == 8 && HasLookup && P->TypingSearchesList()) {
      const String Text = GetEditingText();
      // With nothing before the caret Backspace deletes nothing: no prefix to search for, and the
      // value stays.
      const bool NothingBefore = GetSelectionStart() == 0 && GetSelectionLength() == 0;
      if (!NothingBefore) {
        if (Style == esEditList && !Text.empty() && !FSearchMatch) {
          const int Start = GetSelectionStart();
          SetSelection(Start, int(Utf8Length(Text)) - Start);
          SetSearchMatchState(true);
        }
        if (Link.Alive() && FSearchMatch) {
          const size_t Kept = Utf8Length(Text) - size_t(GetSelectionLength());
          String Prefix = Utf8Copy(Text, 0, Kept > 0 ? Kept - 1 : 0);
          FLookupChanging = true;
          Found = TryLookupCompletion(Prefix);
        }
      }
      if (Style == esFixedList) Key = 0;
    } else if (Key >= 32 && HasLookup) {
      if (P->TypingSearchesList() && ShouldCompleteOnChar()) {
        FLookupChanging = true;
        const String Text = GetEditingText();
        const int Start = GetSelectionStart(), Length = GetSelectionLength();
        const String Char = Utf8Encode(Key);
        String Candidate;
        if (Length >= 1) {
          Candidate = Utf8Copy(Text, 0, size_t(Start)) + Char;
        } else if (Style != esFixedList) {
          Candidate = Utf8Copy(Text, 0, size_t(Start)) + Char + Utf8Copy(Text, size_t(Start), String::npos);
        } else if (FSearchMatch) {
          String Extended = Text + Char;
          Found = TryLookupCompletion(Extended);
          Candidate = Char;
        } else {
          Candidate = Char;
        }
        if (!Found && Link.Alive()) Found = TryLookupCompletion(Candidate);
        if (!Found && Link.Alive() && Style == esFixedList && !P->FixedListSelection()) {
          String Alone = Char;
          Found = TryLookupCompletion(Alone);
        }
      }
      if (Link.Alive() && (Style == esEditList || Style == esFixedList) && !Found) {
        Key = 0;
        if (Style == esEditList) {
          if (!GetEditingText().empty()) SetSearchMatchState(true);
        } else if (P->FixedListSelection() && WasMatch) {
          SetSearchMatchState(true);
        }
      }
    }
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
  if (!Link.Alive()) {
    Key = 0;
    return;
  }
  if (HasLookup && FLookupData && !VarEqualsSameType(FLookupData->KeyAsVariant(), NotedKey)) {
    FireClick();
    if (!Link.Alive()) {
      Key = 0;
      return;
    }
  }
  if (Found) Key = 0;
  if (Key != 0 && Inner) Inner->SetKeyConsumed(false);
}
