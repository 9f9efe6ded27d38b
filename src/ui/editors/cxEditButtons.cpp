// Embedded buttons: their definitions, the collection and the per-calculation view record.

#include "platform/win/Windows.h"
#include "ui/editors/cxEdit.h"
#include "ui/editors/cxEditUtils.h"

// ---- TcxEditButton -------------------------------------------------------------------------------------------

void TcxEditButton::PublishProperties(TPublisher<TcxEditButton>& P) {
  using B = TcxEditButton;
  P.Property("Caption", &B::Caption, &B::SetCaption);
  P.Property("Default", &B::Default, &B::SetDefault).Default(false);
  P.Property("Enabled", &B::Enabled, &B::SetEnabled).Default(true);
  P.Property("Glyph", &B::Glyph, &B::SetGlyph).StoredFunction([](const TObject* O) {
    auto* Button = const_cast<B*>(static_cast<const B*>(O));
    return Button->HasGlyph() && !Button->Glyph()->Empty();
  });
  P.Property("Kind", &B::Kind, &B::SetKind).Default(bkDown);
  P.Property("LeftAlignment", &B::LeftAlignment, &B::SetLeftAlignment).Default(false);
  P.Property("Stretchable", &B::Stretchable, &B::SetStretchable).Default(true);
  P.Property("Visible", &B::Visible, &B::SetVisible).Default(true);
  P.Property("Width", &B::Width, &B::SetWidth).Default(0);
}

TcxEditButton::TcxEditButton(TCollection* ACollection) : TCollectionItem(ACollection) {}

TcxEditButton::~TcxEditButton() = default;

void TcxEditButton::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  FCaption = Value;
  FVisibleCaption = StripHotKeyPrefixes(Value);
  Changed(false);
}

void TcxEditButton::SetDefault(bool Value) {
  if (FDefault == Value) return;
  if (Value && Collection()) {
    for (int I = 0; I < Collection()->Count(); ++I)
      if (auto* B = dynamic_cast<TcxEditButton*>(Collection()->Items(I))) B->FDefault = false;
    FDefault = true;
    Changed(true);
    return;
  }
  FDefault = Value;
  Changed(false);
}

void TcxEditButton::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Changed(false);
}

TBitmap* TcxEditButton::Glyph() {
  if (!FGlyph) {
    FGlyph = std::make_unique<TBitmap>();
    FGlyph->OnChange = TNotifyEvent(this, &TcxEditButton::GlyphChanged);
  }
  return FGlyph.get();
}

void TcxEditButton::SetGlyph(TBitmap* Value) {
  if (!Value) {
    if (!FGlyph) return;
    FGlyph.reset();
    Changed(false);
    return;
  }
  Glyph()->Assign(Value);
}

void TcxEditButton::GlyphChanged(TObject*) { Changed(false); }

void TcxEditButton::SetKind(TcxEditButtonKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  Changed(false);
}

void TcxEditButton::SetLeftAlignment(bool Value) {
  if (FLeftAlignment == Value) return;
  FLeftAlignment = Value;
  Changed(false);
}

void TcxEditButton::SetStretchable(bool Value) {
  if (FStretchable == Value) return;
  FStretchable = Value;
  Changed(false);
}

void TcxEditButton::SetTextColor(TColor Value) {
  if (FTextColor == Value) return;
  FTextColor = Value;
  Changed(false);
}

void TcxEditButton::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Changed(false);
}

void TcxEditButton::SetWidth(int Value) {
  if (Value < 0 || FWidth == Value) return;
  FWidth = Value;
  Changed(false);
}

void TcxEditButton::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxEditButton*>(Source);
  if (!S) {
    TCollectionItem::Assign(Source);
    return;
  }
  if (Collection()) Collection()->BeginUpdate();
  try {
    FCaption = S->FCaption;
    FVisibleCaption = S->FVisibleCaption;
    FDefault = S->FDefault;
    FEnabled = S->FEnabled;
    if (S->FGlyph)
      Glyph()->Assign(S->FGlyph.get());
    else
      FGlyph.reset();
    FKind = S->FKind;
    FLeftAlignment = S->FLeftAlignment;
    FStretchable = S->FStretchable;
    FTextColor = S->FTextColor;
    FVisible = S->FVisible;
    FWidth = S->FWidth;
    Changed(false);
  } catch (...) {
    if (Collection()) Collection()->EndUpdate();
    throw;
  }
  if (Collection()) Collection()->EndUpdate();
}

// ---- TcxEditButtons ----------------------------------------------------------------------------------------------

TcxEditButtons::TcxEditButtons(TPersistent* AOwner, TClass AButtonClass)
    : TOwnedCollection(AOwner, AButtonClass ? AButtonClass : TcxEditButton::StaticClass()) {}

int TcxEditButtons::GetVisibleCount() const {
  int N = 0;
  for (int I = 0; I < Count(); ++I) N += Items(I)->Visible();
  return N;
}

int TcxEditButtons::DefaultButtonIndex() const {
  for (int I = 0; I < Count(); ++I)
    if (Items(I)->Default()) return I;
  return -1;
}

void TcxEditButtons::Update(TCollectionItem*) { OnChange(this); }

void TcxEditButtons::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  TOwnedCollection::Notify(Item, Action);
  if (Action != cnAdded || Count() != 1) return;
  // The first button added while its editor is being designed becomes the default one.
  auto* Button = dynamic_cast<TcxEditButton*>(Item);
  TComponent* Component = GetOwnerComponent(Owner());
  if (Button && Component && Component->ComponentState().Contains(csDesigning) &&
      !Component->ComponentState().Contains(csLoading))
    Button->FDefault = true;
}

// ---- TcxEditButtonViewInfo ----------------------------------------------------------------------------------------

void TcxEditButtonViewInfo::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxEditButtonViewInfo*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  Data.NativeState = S->Data.NativeState;
  Data.BackgroundColor = S->Data.BackgroundColor;
  Bounds = S->Bounds;
  Data.State = S->Data.State;
  Data.Style = S->Data.Style;
}

bool TcxEditButtonViewInfo::DiffersFrom(const TcxEditButtonViewInfo& AOther) const {
  return Data.State != AOther.Data.State || Data.Style != AOther.Data.Style ||
         Data.BackgroundColor != AOther.Data.BackgroundColor || Data.NativeState != AOther.Data.NativeState;
}

std::unique_ptr<TcxRegion> TcxEditButtonViewInfo::GetUpdateRegion(TcxEditButtonViewInfo* AViewInfo) {
  if (AViewInfo && !DiffersFrom(*AViewInfo)) return TcxRegion::CreateEmpty();
  return TcxRegion::CreateFromRect(Bounds);
}

bool TcxEditButtonViewInfo::Repaint(TWinControl* AControl, TcxEditButtonViewInfo* AViewInfo, const TPoint& AOffset) {
  if (AViewInfo && !DiffersFrom(*AViewInfo)) return false;
  if (!AControl || !AControl->HandleAllocated()) return false;
  const RECT R = OffsetRectBy(Bounds, AOffset.x, AOffset.y);
  InvalidateRect(AControl->Handle(), &R, HasBackground);
  return true;
}
