#pragma once
// Picture masks of the masked editor ('!(999) 000-0000;1;_'): the mask is compiled into one
// position item per shown character; the engine conforms texts to the mask, turns shown
// texts into value texts and tests them for completeness. Headless: the standard mask mode
// of the editor owns one engine and drives it.
//
// Texts are UTF-8; positions count characters (code points).

#include <memory>
#include <vector>

#include "platform/rtl/System.h"

// Case conversion applied by an editable position.
enum TcxStandardMaskCaseConversion : Byte { mccUpperCase = 0, mccLowerCase = 1, mccNone = 2 };

class TcxStandardMaskCustomItem : public TObject {
  BX_CLASS(TcxStandardMaskCustomItem, TObject)
  // Whether the character fits this position; may convert its case.
  virtual bool Check(char32_t& Ch) const = 0;
};

class TcxStandardMaskLiteralItem : public TcxStandardMaskCustomItem {
  BX_CLASS(TcxStandardMaskLiteralItem, TcxStandardMaskCustomItem)
  explicit TcxStandardMaskLiteralItem(char32_t ALiteral) : FLiteral(ALiteral) {}
  bool Check(char32_t& Ch) const override { return Ch == FLiteral; }
  char32_t Literal() const { return FLiteral; }

private:
  char32_t FLiteral;
};

// Base of the editable positions: tests the character as given, then converts its case.
class TcxStandardMaskManyItem : public TcxStandardMaskCustomItem {
  BX_CLASS(TcxStandardMaskManyItem, TcxStandardMaskCustomItem)
  TcxStandardMaskManyItem(TcxStandardMaskCaseConversion ACaseConversion, bool AOptional)
      : FCaseConversion(ACaseConversion), FOptional(AOptional) {}
  bool Check(char32_t& Ch) const override;
  TcxStandardMaskCaseConversion CaseConversion() const { return FCaseConversion; }
  // The position may stay blank in a complete text.
  bool Optional() const { return FOptional; }

protected:
  virtual bool Accepts(char32_t Ch) const = 0;

private:
  TcxStandardMaskCaseConversion FCaseConversion;
  bool FOptional;
};

class TcxStandardMaskAlphaItem : public TcxStandardMaskManyItem {
  BX_CLASS(TcxStandardMaskAlphaItem, TcxStandardMaskManyItem)
  using TcxStandardMaskManyItem::TcxStandardMaskManyItem;

protected:
  bool Accepts(char32_t Ch) const override;
};

class TcxStandardMaskAlphaNumericItem : public TcxStandardMaskManyItem {
  BX_CLASS(TcxStandardMaskAlphaNumericItem, TcxStandardMaskManyItem)
  using TcxStandardMaskManyItem::TcxStandardMaskManyItem;

protected:
  bool Accepts(char32_t Ch) const override;
};

class TcxStandardMaskASCIIItem : public TcxStandardMaskManyItem {
  BX_CLASS(TcxStandardMaskASCIIItem, TcxStandardMaskManyItem)
  using TcxStandardMaskManyItem::TcxStandardMaskManyItem;

protected:
  bool Accepts(char32_t) const override { return true; }
};

class TcxStandardMaskNumericItem : public TcxStandardMaskManyItem {
  BX_CLASS(TcxStandardMaskNumericItem, TcxStandardMaskManyItem)
  using TcxStandardMaskManyItem::TcxStandardMaskManyItem;

protected:
  bool Accepts(char32_t Ch) const override;
};

class TcxStandardMaskNumericSymbolItem : public TcxStandardMaskManyItem {
  BX_CLASS(TcxStandardMaskNumericSymbolItem, TcxStandardMaskManyItem)
  using TcxStandardMaskManyItem::TcxStandardMaskManyItem;

protected:
  bool Accepts(char32_t Ch) const override;
};

class TcxStandardMask : public TObject {
  BX_CLASS(TcxStandardMask, TObject)
  TcxStandardMask() = default;
  ~TcxStandardMask() override;

  // Clears, stores the mask text and compiles it. ':' and '/' take the current locale's time
  // and date separators at this moment.
  void Compile(const String& AMask);
  void Clear();

  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  // Item at a 0-based position.
  TcxStandardMaskCustomItem* Items(Integer Index) const;
  bool IsLiteral(Integer Index) const;

  // Replaces Text by its form conformed to the mask (always Count characters).
  // AUseConverted: positions take the case-converted characters; ATextHasLiterals: the text
  // carries the literal characters (only matters when literals are not saved).
  void Format(String& Text, bool AUseConverted = true, bool ATextHasLiterals = true) const;
  // Replaces a shown text by its value text.
  void TextToValue(String& Text) const;
  // Completeness test; converts the case of the text in place.
  bool IsFullValid(String& Text) const;

  String GetEmptyValue() const;
  String GetEmptyText() const;

  char32_t BlankChar() const { return FBlank; }
  bool Leading() const { return FLeading; }
  bool SaveLiterals() const { return FSaveLiterals; }
  const String& Mask() const { return FMask; }

private:
  bool IsEditable(Integer Index) const { return !IsLiteral(Index); }
  bool IsOptional(Integer Index) const;

  char32_t FBlank = U'_';
  std::vector<std::unique_ptr<TcxStandardMaskCustomItem>> FItems;
  bool FLeading = false;
  bool FSaveLiterals = true;
  String FMask;
};
