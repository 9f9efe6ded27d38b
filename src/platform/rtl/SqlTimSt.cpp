// SQL time stamps and their variant kind.

#include "platform/rtl/SqlTimSt.h"

#include <cmath>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/VariantsImpl.h"

namespace {

[[noreturn]] void InvalidTimeStamp() { throw EConvertError("Invalid SQL date/time values"); }

template <class T>
Integer Cmp(T a, T b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace

Integer CompareSQLTimeStamps(const TSQLTimeStamp& a, const TSQLTimeStamp& b) {
  if (Integer c = Cmp(a.Year, b.Year)) return c;
  if (Integer c = Cmp(a.Month, b.Month)) return c;
  if (Integer c = Cmp(a.Day, b.Day)) return c;
  if (Integer c = Cmp(a.Hour, b.Hour)) return c;
  if (Integer c = Cmp(a.Minute, b.Minute)) return c;
  if (Integer c = Cmp(a.Second, b.Second)) return c;
  return Cmp(a.Fractions, b.Fractions);
}

bool IsValidSQLTimeStamp(const TSQLTimeStamp& ts) {
  if (ts == NullSQLTimeStamp) return true;
  if (ts.Year < 1 || ts.Year > 9999 || ts.Month < 1 || ts.Month > 12) return false;
  if (ts.Day < 1 || ts.Day > DaysInAMonth(Word(ts.Year), ts.Month)) return false;
  return ts.Hour < 24 && ts.Minute < 60 && ts.Second < 60 && ts.Fractions < 1000;
}

void CheckSqlTimeStamp(const TSQLTimeStamp& ts) {
  if (!IsValidSQLTimeStamp(ts)) InvalidTimeStamp();
}

TSQLTimeStamp DateTimeToSQLTimeStamp(TDateTime value) {
  if (!std::isfinite(value) || value < MinDateTime || value >= MaxDateTime + 1) InvalidTimeStamp();
  Word y, m, d, h, n, s, ms;
  DecodeDateTime(value, y, m, d, h, n, s, ms);
  TSQLTimeStamp ts;
  ts.Year = Smallint(y);
  ts.Month = m;
  ts.Day = d;
  ts.Hour = h;
  ts.Minute = n;
  ts.Second = s;
  ts.Fractions = ms;
  return ts;
}

TDateTime SQLTimeStampToDateTime(const TSQLTimeStamp& ts) {
  CheckSqlTimeStamp(ts);
  if (ts == NullSQLTimeStamp) return 0;
  TDateTime date = EncodeDate(Word(ts.Year), ts.Month, ts.Day);
  TDateTime time = EncodeTime(ts.Hour, ts.Minute, ts.Second, Word(ts.Fractions));
  // Before day 0 the time is the unsigned fraction below the (negative) day.
  return date >= 0 ? date + time : date - time;
}

String SQLTimeStampToStr(const String& format, const TSQLTimeStamp& ts) {
  return SQLTimeStampToStr(format, ts, FormatSettings());
}

String SQLTimeStampToStr(const String& format, const TSQLTimeStamp& ts,
                         const TFormatSettings& settings) {
  String f = format.empty() ? settings.ShortDateFormat + " " + settings.LongTimeFormat : format;
  return FormatDateTime(f, SQLTimeStampToDateTime(ts), settings);
}

TSQLTimeStamp StrToSQLTimeStamp(const String& s) {
  return DateTimeToSQLTimeStamp(StrToDateTime(s));
}

bool TryStrToSQLTimeStamp(const String& s, TSQLTimeStamp& ts) {
  TDateTime dt;
  if (!TryStrToDateTime(s, dt)) return false;
  if (!std::isfinite(dt) || dt < MinDateTime || dt >= MaxDateTime + 1) return false;
  ts = DateTimeToSQLTimeStamp(dt);
  return true;
}

// ---- the variant kind ------------------------------------------------------------------------

namespace {

class TSQLTimeStampData : public TCustomVarData {
public:
  explicit TSQLTimeStampData(const TSQLTimeStamp& value) : Value(value) {}
  std::unique_ptr<TCustomVarData> Clone() const override {
    return std::make_unique<TSQLTimeStampData>(Value);
  }
  TSQLTimeStamp Value;
};

const TSQLTimeStamp& StampOf(const Variant& v) {
  return static_cast<const TSQLTimeStampData*>(v.CustomData())->Value;
}

class TSQLTimeStampVariantType : public TCustomVariantType {
public:
  TSQLTimeStampVariantType() : TCustomVariantType(varFirstCustom, "SQLTimeStamp") {}

  Variant CastFrom(const Variant& source) const override {
    TVarType t = source.VarType();
    if (t == VarType()) return source;
    if (t == varNull || source.IsArray()) VarCastError(t, VarType());
    if (t == varEmpty) return VarSQLTimeStampCreate();
    if (bx_rtl::IsStrKind(t)) {
      TSQLTimeStamp ts;
      if (!TryStrToSQLTimeStamp(source.AsString(), ts)) VarCastError(t, VarType());
      return VarSQLTimeStampCreate(ts);
    }
    TDateTime dt = source.AsDateTime();
    try {
      return VarSQLTimeStampCreate(DateTimeToSQLTimeStamp(dt));
    } catch (const EConvertError&) {
      VarOverflowError();
    }
  }

  Variant CastTo(const Variant& source, TVarType varType) const override {
    TDateTime dt;
    try {
      dt = SQLTimeStampToDateTime(StampOf(source));
    } catch (const EConvertError&) {
      VarCastError(VarType(), varType);
    }
    if (bx_rtl::IsStrKind(varType)) return VarAsType(Variant(DateTimeToStr(dt)), varType);
    return VarAsType(Variant::FromDateTime(dt), varType);
  }

  TVariantRelationship Compare(const Variant& left, const Variant& right) const override {
    Integer c;
    if (left.VarType() == VarType() && right.VarType() == VarType()) {
      c = CompareSQLTimeStamps(StampOf(left), StampOf(right));
    } else {
      TDateTime a = VarAsType(left, varDate).AsDateTime();
      TDateTime b = VarAsType(right, varDate).AsDateTime();
      c = a < b ? -1 : b < a ? 1 : 0;
    }
    return c < 0 ? vrLessThan : c > 0 ? vrGreaterThan : vrEqual;
  }

  Variant BinaryOp(const Variant& left, const Variant& right, TVarOp op) const override {
    // As dates; a date result comes back as a time stamp.
    Variant a = left.VarType() == VarType() ? VarAsType(left, varDate) : left;
    Variant b = right.VarType() == VarType() ? VarAsType(right, varDate) : right;
    Variant r = VarBinaryOp(a, b, op);
    if (r.VarType() == varDate) return CastFrom(r);
    return r;
  }
};

const TSQLTimeStampVariantType& StampType() {
  static const TSQLTimeStampVariantType type;
  return type;
}

}  // namespace

TVarType VarSQLTimeStamp() { return StampType().VarType(); }

Variant VarSQLTimeStampCreate() { return VarSQLTimeStampCreate(NullSQLTimeStamp); }

Variant VarSQLTimeStampCreate(const TSQLTimeStamp& ts) {
  return Variant::FromCustom(VarSQLTimeStamp(), std::make_unique<TSQLTimeStampData>(ts));
}

Variant VarSQLTimeStampCreate(TDateTime value) {
  return VarSQLTimeStampCreate(DateTimeToSQLTimeStamp(value));
}

Variant VarSQLTimeStampCreate(const String& value) {
  return VarSQLTimeStampCreate(StrToSQLTimeStamp(value));
}

bool VarIsSQLTimeStamp(const Variant& v) { return v.VarType() == VarSQLTimeStamp(); }

TSQLTimeStamp VarToSQLTimeStamp(const Variant& v) {
  if (VarIsSQLTimeStamp(v)) return StampOf(v);
  return StampOf(StampType().CastFrom(v));
}
