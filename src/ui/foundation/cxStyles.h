#pragma once
// Named looks of the suite. A TcxStyle holds a background colour, text colour, font and bitmap,
// each assigned or left to the default; a TcxStyleRepository keeps styles and style sheets; a
// styles object (TcxCustomStyles / TcxStyles) attaches styles to the numbered slots of a control
// (Content, Header, Selection ...) and takes unassigned slots from its style sheet, through
// sheets of sheets. Painting resolves a slot into TcxViewParams: what the given style assigns,
// else what the slot's style assigns, else the control's defaults. Every change is reported per
// slot index.

#include <memory>
#include <vector>

#include "platform/vcl/Graphics.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxControls.h"
#include "ui/foundation/cxGraphics.h"

class TcxCustomStyles;
class TcxCustomStyleSheet;
class TcxStyleRepository;

enum TcxStyleValue { svBitmap, svColor, svFont, svTextColor };
BX_ENUM_NAMES(TcxStyleValue, "svBitmap", "svColor", "svFont", "svTextColor")
using TcxStyleValues = TSet<TcxStyleValue>;
inline constexpr TcxStyleValues cxAllStyleValues{svBitmap, svColor, svFont, svTextColor};

// ---- Styles ------------------------------------------------------------------------------------------

class TcxCustomStyle : public TComponent {
  BX_CLASS(TcxCustomStyle, TComponent)
public:
  explicit TcxCustomStyle(TComponent* AOwner);
  ~TcxCustomStyle() override;

  TcxStyleRepository* Repository() const { return FRepository; }
  void SetRepository(TcxStyleRepository* Value);
  int ListenerCount() const { return int(FListeners.size()); }
  bool IsDestroying() const { return ComponentState().Contains(csDestroying); }

  // Each listener, last to first, gets HandleStyleChanged.
  virtual void NotifyListeners();
  virtual void AddListener(TcxCustomStyles* AListener);
  virtual void RemoveListener(TcxCustomStyles* AListener);
  virtual void ResetValues() {}

  bool HasParent() const override { return FRepository != nullptr; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

private:
  TcxStyleRepository* FRepository = nullptr;
  std::vector<TcxCustomStyles*> FListeners;
};

class TcxStyle : public TcxCustomStyle {
  BX_CLASS(TcxStyle, TcxCustomStyle)
public:
  static void PublishProperties(TPublisher<TcxStyle>& P);
  explicit TcxStyle(TComponent* AOwner);
  ~TcxStyle() override;

  TcxStyleValues AssignedValues() const { return FAssignedValues; }
  void SetAssignedValues(TcxStyleValues Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor Value);
  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* Value) { FBitmap->Assign(Value); }
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }

  void Assign(TPersistent* Source) override;
  void ResetValues() override;

private:
  void BitmapChanged(TObject*);
  void FontChanged(TObject*);
  TcxStyleValues FAssignedValues;
  TColor FColor = clDefault, FTextColor = clDefault;
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TFont> FFont;
};

// ---- Styles objects ------------------------------------------------------------------------------------

struct TcxCustomStylesItem {
  int SlotIndex = 0;
  TcxCustomStyle* SlotStyle = nullptr;
};

class TcxCustomStyles : public TcxInterfacedPersistent {
  BX_CLASS(TcxCustomStyles, TcxInterfacedPersistent)
public:
  using TOwnerType = TPersistent;
  explicit TcxCustomStyles(TPersistent* AOwner);
  ~TcxCustomStyles() override;

  // Search by halving; Position is where the index is or would be inserted.
  bool FindSlot(int AIndex, int& APosition) const;
  TcxCustomStyle* GetSlotStyle(int AIndex) const;
  void SetSlotStyle(int AIndex, TcxCustomStyle* AStyle);
  int SlotCount() const { return int(FSlots.size()); }
  const TcxCustomStylesItem& Slots(int APosition) const { return FSlots[size_t(APosition)]; }
  void DeleteSlot(int APosition);
  void ClearSlots();

  TcxCustomStyleSheet* OwnerStyleSheet() const { return FOwnerStyleSheet; }
  void SetOwnerStyleSheet(TcxCustomStyleSheet* Value) { FOwnerStyleSheet = Value; }
  TcxCustomStyleSheet* StyleSheet() const { return FStyleSheet; }
  void SetStyleSheet(TcxCustomStyleSheet* Value);
  bool CanUseStyleSheet(TcxCustomStyleSheet* ASheet) const;
  bool IsDestroying() const { return FDestroying; }

  void HandleStyleChanged(TcxCustomStyle* AStyle);
  void HandleStyleRemoved(TcxCustomStyle* AStyle);
  // Copies only the StyleSheet reference.
  void Assign(TPersistent* Source) override;

  virtual void StyleSlotChanged(int AIndex) {}
  virtual void DoChanged(int AIndex);

private:
  void CollectSheetIndexes(TcxCustomStyleSheet* ASheet, std::vector<int>& AIndexes) const;
  bool HoldsStyle(const TcxCustomStyle* AStyle) const;
  std::vector<TcxCustomStylesItem> FSlots;
  TcxCustomStyleSheet* FOwnerStyleSheet = nullptr;
  TcxCustomStyleSheet* FStyleSheet = nullptr;
  bool FDestroying = false;
};

class TcxStyles : public TcxCustomStyles, public IcxFontListener {
  BX_CLASS(TcxStyles, TcxCustomStyles)
public:
  using TOwnerType = TPersistent;
  explicit TcxStyles(TPersistent* AOwner) : TcxCustomStyles(AOwner) {}

  int MaxDefaultIndex() const { return FMaxDefaultIndex; }
  bool UseBitmaps() const { return FUseBitmaps; }
  void SetUseBitmaps(bool Value) { FUseBitmaps = Value; }
  // The readers and writers of the indexed published style properties.
  TcxStyle* GetIndexedStyle(int AIndex) const { return dynamic_cast<TcxStyle*>(GetSlotStyle(AIndex)); }
  void SetIndexedStyle(int AIndex, TcxStyle* AStyle) { SetSlotStyle(AIndex, AStyle); }

  // The values of AStyle, else of the slot's style, else the defaults (only the missing ones).
  void ResolveViewParams(int AIndex, TObject* AData, TcxStyle* AStyle, TcxViewParams& AParams);
  // Copies what AStyle assigns and AValues does not hold yet; returns the grown set.
  static TcxStyleValues FillViewParamsFromStyle(TcxStyle* AStyle, TcxStyleValues AValues, TcxViewParams& AParams);

  // Base: no bitmap (MaxDefaultIndex grows to AIndex); descendants fill colours and font.
  virtual void GetDefaultStyleValues(int AIndex, TObject* AData, TcxViewParams& AParams);
  virtual bool UsesDefaultFont(int AIndex);
  void NotifyFontChanged(TObject* Sender, TFont* AFont) override;

private:
  int FMaxDefaultIndex = 0;
  bool FUseBitmaps = false;
};

// ---- Style sheets and the repository -----------------------------------------------------------

class TcxCustomStyleSheet : public TcxComponent {
  BX_CLASS(TcxCustomStyleSheet, TcxComponent)
public:
  explicit TcxCustomStyleSheet(TComponent* AOwner);
  ~TcxCustomStyleSheet() override;

  // The Name when no caption is set.
  String Caption() const { return FCaption.empty() ? Name() : FCaption; }
  void SetCaption(const String& Value);
  bool IsCaptionStored() const { return !FCaption.empty(); }
  bool BuiltIn() const { return FBuiltIn; }
  void SetBuiltIn(bool Value) { FBuiltIn = Value; }
  // The sheet's own styles (made on first use from GetStylesClass).
  TcxCustomStyles* Styles();
  virtual TClass GetStylesClass() const { return TcxCustomStyles::StaticClass(); }
  TcxStyleRepository* Repository() const { return FRepository; }
  void SetRepository(TcxStyleRepository* Value);
  int UserCount() const { return int(FUsers.size()); }

  void AddUser(TcxCustomStyles* AStyles);
  void RemoveUser(TcxCustomStyles* AStyles);
  void DoStyleChanged(int AIndex);
  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override;

  bool HasParent() const override { return FRepository != nullptr; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

protected:
  void CollectLinkedComponents(std::vector<TComponent*>& List) override;

private:
  String FCaption;
  bool FBuiltIn = false;
  std::unique_ptr<TcxCustomStyles> FStyles;
  std::vector<TcxCustomStyles*> FUsers;
  TcxStyleRepository* FRepository = nullptr;
};

class TcxStyleRepository : public TComponent {
  BX_CLASS(TcxStyleRepository, TComponent)
public:
  explicit TcxStyleRepository(TComponent* AOwner);
  ~TcxStyleRepository() override;

  int Count() const { return int(FStyles.size()); }
  TcxCustomStyle* Items(int Index) const { return FStyles[size_t(Index)]; }
  int StyleSheetCount() const { return int(FStyleSheets.size()); }
  TcxCustomStyleSheet* StyleSheets(int Index) const { return FStyleSheets[size_t(Index)]; }

  // A new style of the class, owned by the repository (or by AOwner), in this repository.
  virtual TcxCustomStyle* NewStyle(TClass AStyleClass);
  virtual TcxCustomStyle* NewStyleOwned(TClass AStyleClass, TComponent* AOwner);
  virtual TcxCustomStyleSheet* NewStyleSheet(TClass ASheetClass);
  virtual TcxCustomStyleSheet* NewStyleSheetOwned(TClass ASheetClass, TComponent* AOwner);

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

private:
  friend class TcxCustomStyle;
  friend class TcxCustomStyleSheet;
  void AddStyle(TcxCustomStyle* AStyle);
  void RemoveStyle(TcxCustomStyle* AStyle);
  void AddStyleSheet(TcxCustomStyleSheet* ASheet);
  void RemoveStyleSheet(TcxCustomStyleSheet* ASheet);
  std::vector<TcxCustomStyle*> FStyles;
  std::vector<TcxCustomStyleSheet*> FStyleSheets;
};
