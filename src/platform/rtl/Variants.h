#pragma once
// Variant: the run-time's tagged value (a kind code plus a payload), with conversions between
// the kinds, comparison, arithmetic, one- and more-dimensional variant arrays and custom kinds
// (SQL time stamps in SqlTimSt.h, binary-coded decimals in FMTBcd.h).
//
// Kind codes are the original platform's: streams and tables store them.
//
// Text: all three string kinds (varString, varOleStr, varUString) hold UTF-8 text; they are
// kept apart so that rules which treat "8-bit" and "wide" text differently still can. A
// Variant built from a C++ string is a varString.
//
// Rules, as on the original platform:
// - Empty converts to 0, "", false or date 0; Null converts to nothing (EVariantTypeCastError
//   "Could not convert variant of type (Null) into type (Integer)"), except that VarToStr
//   gives "" for it.
// - Boolean true is -1 as a number; as text "True"/"False"; text converts to a boolean when it
//   is "True"/"False" (any case) or a number (non-zero = true).
// - Text converts to numbers with "." as the decimal separator whatever the locale (leading
//   and trailing blanks allowed); to dates with StrToDateTime of the current settings, or as
//   a number of days. Numbers convert to text in the general format (FloatToStr, "."),
//   currency with CurrToStr, dates with DateTimeToStr of the current settings.
// - Floating-point values convert to integers rounded ties to even; values out of the
//   target's range raise EVariantOverflowError "Variant overflow".
// - Comparison: Null equals Null and is less than every other value; otherwise the operands
//   are brought to a common kind (text with text compares as text, locale-aware, case-
//   sensitive; text with a number compares as numbers; text with a boolean as booleans; text
//   with a date as dates; booleans as -1 / 0). Empty compares as 0 / "" of the other
//   operand's kind.
// - Arithmetic: Null in, Null out. Empty acts as 0 (or "" for +). Text + text concatenates;
//   text with a number is converted to a number. Integer results widen (Integer to Int64,
//   Int64 to Double) instead of overflowing. "/" gives a Double (Currency / integer gives
//   Currency). Currency with integers or currency stays Currency; with floats it is a Double. Date + number and Date - number give a Date; Date - Date gives a Double.
//   Division by zero raises EZeroDivide, 0 / 0 EInvalidOp.

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <atomic>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/rtl/Clock.h"  // TDateTime
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/System.h"

using TVarType = Word;

inline constexpr TVarType varEmpty = 0x0000;
inline constexpr TVarType varNull = 0x0001;
inline constexpr TVarType varSmallint = 0x0002;
inline constexpr TVarType varInteger = 0x0003;
inline constexpr TVarType varSingle = 0x0004;
inline constexpr TVarType varDouble = 0x0005;
inline constexpr TVarType varCurrency = 0x0006;
inline constexpr TVarType varDate = 0x0007;
inline constexpr TVarType varOleStr = 0x0008;
inline constexpr TVarType varDispatch = 0x0009;
inline constexpr TVarType varError = 0x000A;
inline constexpr TVarType varBoolean = 0x000B;
inline constexpr TVarType varVariant = 0x000C;
inline constexpr TVarType varUnknown = 0x000D;
inline constexpr TVarType varShortInt = 0x0010;
inline constexpr TVarType varByte = 0x0011;
inline constexpr TVarType varWord = 0x0012;
inline constexpr TVarType varLongWord = 0x0013;
inline constexpr TVarType varInt64 = 0x0014;
inline constexpr TVarType varStrArg = 0x0048;
inline constexpr TVarType varString = 0x0100;
inline constexpr TVarType varAny = 0x0101;
inline constexpr TVarType varUString = 0x0102;
// Custom kinds are numbered from here: VarSQLTimeStamp() is 0x010F, VarFMTBcd() 0x0110.
inline constexpr TVarType varFirstCustom = 0x010F;
inline constexpr TVarType varTypeMask = 0x0FFF;
inline constexpr TVarType varArray = 0x2000;
inline constexpr TVarType varByRef = 0x4000;

enum TVariantRelationship { vrEqual, vrLessThan, vrGreaterThan, vrNotEqual };

enum TVarOp {
  opAdd, opSubtract, opMultiply, opDivide, opIntDivide, opModulus,
  opAnd, opOr, opXor, opNegate, opNot
};

// Variant failures. All are EVariantError, so `catch (const EVariantError&)` catches every
// conversion and comparison failure.
BX_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError)     // "Could not convert variant..."
BX_DECLARE_EXCEPTION(EVariantInvalidOpError, EVariantError)    // "Invalid variant operation"
BX_DECLARE_EXCEPTION(EVariantOverflowError, EVariantError)     // "Variant overflow"
BX_DECLARE_EXCEPTION(EVariantBadVarTypeError, EVariantError)   // "Invalid variant type"
BX_DECLARE_EXCEPTION(EVariantBadIndexError, EVariantError)     // "Variant or safe array index out of bounds"
BX_DECLARE_EXCEPTION(EVariantArrayCreateError, EVariantError)  // "Error creating variant or safe array"
BX_DECLARE_EXCEPTION(EVariantNotArrayError, EVariantError)     // "Variant is not an array"

class Variant;

// Payload of a value of a custom kind; owned by the Variant, copied with Clone.
class TCustomVarData {
public:
  virtual ~TCustomVarData() = default;
  virtual std::unique_ptr<TCustomVarData> Clone() const = 0;
};

// Behaviour of one custom kind. An instance registers its kind code when constructed (and
// unregisters it when destroyed); the kind's unit keeps one instance for the process.
class TCustomVariantType {
public:
  TCustomVariantType(TVarType varType, String name);
  virtual ~TCustomVariantType();
  TCustomVariantType(const TCustomVariantType&) = delete;
  TCustomVariantType& operator=(const TCustomVariantType&) = delete;

  TVarType VarType() const { return FVarType; }
  // The kind's name in messages and VarTypeAsText ("SQLTimeStamp", "FMTBcd").
  const String& Name() const { return FName; }

  // Converts source (of any kind but Null and arrays; Empty is the kind's zero) into this
  // kind. Raise EVariantTypeCastError when it cannot.
  virtual Variant CastFrom(const Variant& source) const = 0;
  // Converts source (of this kind) into the standard kind varType.
  virtual Variant CastTo(const Variant& source, TVarType varType) const = 0;
  // Three-way comparison; at least one side is of this kind, neither is Null or Empty.
  virtual TVariantRelationship Compare(const Variant& left, const Variant& right) const;
  // Arithmetic; at least one side is of this kind, neither is Null.
  virtual Variant BinaryOp(const Variant& left, const Variant& right, TVarOp op) const;
  virtual Variant UnaryOp(const Variant& value, TVarOp op) const;

private:
  TVarType FVarType;
  String FName;
};

// The registered custom kind of a code, or nullptr.
const TCustomVariantType* FindCustomVariantType(TVarType varType);

class Variant {
public:
  Variant() noexcept;  // Empty
  Variant(const Variant& other);
  Variant(Variant&& other) noexcept;
  Variant& operator=(const Variant& other);
  Variant& operator=(Variant&& other) noexcept;
  ~Variant();

  Variant(bool value);                    // varBoolean
  Variant(signed char value);             // varShortInt
  Variant(unsigned char value);           // varByte
  Variant(short value);                   // varSmallint
  Variant(unsigned short value);          // varWord
  Variant(int value);                     // varInteger
  Variant(unsigned int value);            // varLongWord
  Variant(long value);                    // varInt64 (varInteger never: use int)
  Variant(long long value);               // varInt64
  Variant(unsigned long value);           // varInt64, varDouble above the Int64 range
  Variant(unsigned long long value);      // varInt64, varDouble above the Int64 range
  Variant(float value);                   // varSingle
  Variant(double value);                  // varDouble
  Variant(long double value);             // varDouble
  Variant(Currency value);                // varCurrency
  Variant(const char* value);             // varString
  Variant(char* value) : Variant(static_cast<const char*>(value)) {}
  Variant(std::string_view value);        // varString
  Variant(const String& value);           // varString
  Variant(String&& value);                // varString
  Variant(char) = delete;                 // ambiguous: a character or a number?
  Variant(std::nullptr_t) = delete;       // use Null()
  template <class T>
  Variant(T*) = delete;                   // no pointers in variants

  // Builders for kinds without a C++ type of their own.
  static Variant FromDateTime(TDateTime value);                 // varDate
  static Variant FromOleStr(String value);                      // varOleStr (UTF-8 inside)
  static Variant FromUString(String value);                     // varUString (UTF-8 inside)
  static Variant FromCustom(TVarType varType, std::unique_ptr<TCustomVarData> data);
  // A value of a fixed-size kind from its number (Smallint, Integer, ..., Int64, Boolean);
  // raises EVariantOverflowError when out of the kind's range.
  static Variant FromInt(Int64 value, TVarType varType);

  TVarType VarType() const noexcept { return FVType; }
  bool IsEmpty() const noexcept { return FVType == varEmpty; }
  bool IsNull() const noexcept { return FVType == varNull; }
  bool IsArray() const noexcept { return (FVType & varArray) != 0; }
  bool IsString() const noexcept;
  void Clear() noexcept;  // back to Empty

  // Conversions (the rules at the top of this file). All raise EVariantError on failure.
  bool AsBoolean() const;
  ShortInt AsShortInt() const;
  Byte AsByte() const;
  Smallint AsSmallint() const;
  Word AsWord() const;
  Integer AsInteger() const;
  LongWord AsLongWord() const;
  Int64 AsInt64() const;
  float AsSingle() const;
  double AsDouble() const;
  Currency AsCurrency() const;
  TDateTime AsDateTime() const;
  String AsString() const;

  explicit operator bool() const { return AsBoolean(); }
  explicit operator Integer() const { return AsInteger(); }
  explicit operator Int64() const { return AsInt64(); }
  explicit operator double() const { return AsDouble(); }
  explicit operator String() const { return AsString(); }
  // The text of a string kind without a copy (an empty text for every other kind).
  const String& StringRef() const noexcept {
    static const String Empty;
    return !IsString() ? Empty : FLong ? FLongText->Text : FStr;
  }

  // Payload of a custom kind (nullptr for other kinds).
  const TCustomVarData* CustomData() const noexcept { return FCustom.get(); }

  // Elements of an array (one dimension; see also VarArrayGet/VarArrayPut). The index is the
  // element's own index, between the low and the high bound. EVariantNotArrayError,
  // EVariantBadIndexError.
  const Variant& operator[](Integer index) const;
  // Stores a copy, converted to the array's element kind.
  void PutElement(Integer index, const Variant& value);
  Integer ElementCount() const;  // total number of elements of an array (0 for non-arrays)

  Variant& operator+=(const Variant& other);
  Variant& operator-=(const Variant& other);
  Variant& operator*=(const Variant& other);
  Variant& operator/=(const Variant& other);

  friend Variant operator+(const Variant& a, const Variant& b);
  friend Variant operator-(const Variant& a, const Variant& b);
  friend Variant operator*(const Variant& a, const Variant& b);
  friend Variant operator/(const Variant& a, const Variant& b);
  friend Variant operator-(const Variant& a);

  // Equality: Null = Null, Null <> anything else, Empty = Empty; otherwise the comparison
  // rules. Arrays are equal when their bounds and elements are. Raises EVariantError when the
  // values cannot be compared ("abc" = 1).
  friend bool operator==(const Variant& a, const Variant& b);
  // Ordering: Null is less than anything but Null. Arrays cannot be ordered
  // (EVariantInvalidOpError).
  friend bool operator<(const Variant& a, const Variant& b);
  friend bool operator<=(const Variant& a, const Variant& b);
  friend bool operator>(const Variant& a, const Variant& b);
  friend bool operator>=(const Variant& a, const Variant& b);

  struct TArrayData;  // the array payload (defined in the implementation)

private:
  friend struct VariantAccess;

  // A long text, kept once and shared by the copies of a value (a memo of megabytes passes
  // through many hands); it never changes while shared.
  struct TSharedText {
    std::atomic<int> Refs{1};
    String Text;
  };
  // Texts of this many bytes and more are shared; shorter ones live in FStr.
  static constexpr size_t kSharedTextSize = 4096;
  void SetText(String&& value);
  void ReleaseText() noexcept;

  TVarType FVType = varEmpty;
  bool FLong = false;  // a string kind whose text is FLongText
  union {
    Int64 FInt = 0;  // integer kinds, boolean (0/1), currency (raw, times 10000)
    double FDouble;  // varDouble, varDate
    float FSingle;   // varSingle
    TSharedText* FLongText;
  };
  String FStr;                            // string kinds (short texts)
  std::unique_ptr<TArrayData> FArray;     // varArray | element kind
  std::unique_ptr<TCustomVarData> FCustom;  // custom kinds
};

// ---- Empty and Null ------------------------------------------------------------------------

Variant Null();
Variant Unassigned();
void VarClear(Variant& v);

// ---- kind tests ---------------------------------------------------------------------------

TVarType VarType(const Variant& v);
bool VarIsType(const Variant& v, TVarType varType);
bool VarIsType(const Variant& v, std::initializer_list<TVarType> varTypes);
bool VarIsNull(const Variant& v);
bool VarIsEmpty(const Variant& v);
bool VarIsClear(const Variant& v);  // Empty (or a custom kind holding nothing)
bool VarIsStr(const Variant& v);    // varString, varOleStr, varUString
// Integer kinds, floating-point kinds, currency and boolean (the original counts booleans as
// numbers); not dates, not custom kinds.
bool VarIsNumeric(const Variant& v);
bool VarIsOrdinal(const Variant& v);  // integer kinds and boolean
bool VarIsFloat(const Variant& v);    // varSingle, varDouble, varCurrency
bool VarIsCustom(const Variant& v);
// "Empty", "Null", "Smallint", "Integer", "Single", "Double", "Currency", "Date", "OleStr",
// "Boolean", "Variant", "ShortInt", "Byte", "Word", "LongWord", "Int64", "String",
// "UnicodeString", custom kinds by name; arrays "Array " + element kind.
String VarTypeAsText(TVarType varType);

// ---- conversions -----------------------------------------------------------------------------

// Converts to another kind (varVariant: unchanged). Raises EVariantError when it cannot.
Variant VarAsType(const Variant& v, TVarType varType);
void VarCast(Variant& dest, const Variant& source, TVarType varType);
// Text of a value; Null (and Empty) give "".
String VarToStr(const Variant& v);
// Null gives the default text.
String VarToStrDef(const Variant& v, const String& defaultValue);
// Date-time of a value: dates, numbers, and texts through StrToDateTime.
TDateTime VarToDateTime(const Variant& v);
Variant VarFromDateTime(TDateTime value);

// ---- comparison ------------------------------------------------------------------------------

// vrEqual / vrLessThan / vrGreaterThan; Empty or Null against anything but itself gives
// vrNotEqual. Raises EVariantError when the values cannot be compared.
TVariantRelationship VarCompareValue(const Variant& a, const Variant& b);
// Equal by VarCompareValue; a comparison failure gives false.
bool VarSameValue(const Variant& a, const Variant& b);

// ---- arrays ------------------------------------------------------------------------------------

// Bounds as pairs low, high (one pair per dimension): {0, 4} is a one-dimensional array of
// five elements. Elements start as the empty value of elementType (varVariant: Empty;
// numbers: 0; strings: ""). EVariantArrayCreateError for an odd count, no bounds or a high
// bound below low - 1.
Variant VarArrayCreate(std::initializer_list<Integer> bounds, TVarType elementType);
Variant VarArrayCreate(const std::vector<Integer>& bounds, TVarType elementType);
// One-dimensional array of variants, bounds 0 .. count-1.
Variant VarArrayOf(std::initializer_list<Variant> values);
Variant VarArrayOf(const std::vector<Variant>& values);
bool VarIsArray(const Variant& v);
Integer VarArrayDimCount(const Variant& v);  // 0 for non-arrays
// Dimensions count from 1. EVariantNotArrayError, EVariantBadIndexError for a bad dimension.
Integer VarArrayLowBound(const Variant& v, Integer dim);
Integer VarArrayHighBound(const Variant& v, Integer dim);
// Element of an array by one index per dimension.
Variant VarArrayGet(const Variant& a, std::initializer_list<Integer> indices);
void VarArrayPut(Variant& a, const Variant& value, std::initializer_list<Integer> indices);
// Changes the high bound of the last dimension, keeping the elements that remain.
void VarArrayRedim(Variant& a, Integer highBound);

// ---- arithmetic as functions -------------------------------------------------------------------

Variant VarBinaryOp(const Variant& a, const Variant& b, TVarOp op);
Variant VarUnaryOp(const Variant& a, TVarOp op);

// Message texts, shared with the custom kinds.
[[noreturn]] void VarCastError(TVarType source, TVarType dest);
[[noreturn]] void VarInvalidOp();
[[noreturn]] void VarOverflowError();
