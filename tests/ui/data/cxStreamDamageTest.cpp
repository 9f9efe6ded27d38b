// Damaged value, filter and data controller streams: the inputs that fuzzing found, and every
// saved fuzz input replayed through the check its target makes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "checks/DataChecks.h"
#include "platform/rtl/Variants.h"

namespace {

const std::string kInputs = std::string(BX_SOURCE_DIR) + "/tests/ui/data/data/fuzz";

std::string Input(const std::string& Name) { return fuzzcheck::ReadInput(kInputs + "/" + Name); }

String DateBytes(double Value) {
  String s(8, '\0');
  std::memcpy(s.data(), &Value, 8);
  return s;
}

const double kNonFinite[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};

}  // namespace

TEST(cxStreamDamage, SavedFuzzInputsKeepTheirPromises) {
  const std::pair<const char*, fuzzcheck::TCheck> targets[] = {
      {"cx_value_stream", fuzzcheck::CheckValueStream},
      {"cx_filter_stream", fuzzcheck::CheckFilterStream},
      {"cx_datacontroller", fuzzcheck::CheckDataControllerStream},
  };
  for (const auto& [target, check] : targets) EXPECT_EQ(fuzzcheck::Replay(kInputs, target, check), "");
}

TEST(cxStreamDamage, NonFiniteDatesAreRefusedAndNeverWritten) {
  // The value stream: a date of NaN or an infinity is a read error...
  {
    TStringStream s(Input("cx_value_stream--f1-nan-date.bin"));
    EXPECT_THROW(ReadVariantValue(s), EReadError);
  }
  for (double bad : kNonFinite) {
    TStringStream s(String(1, '\x11') + DateBytes(bad));
    EXPECT_THROW(ReadVariantValue(s), EReadError) << bad;
    // ...and a value that cannot be written is the stream's write error, not a variant error.
    TStringStream out;
    EXPECT_THROW(WriteVariantValue(out, Variant::FromDateTime(bad)), EWriteError) << bad;
  }
  TStringStream fine(String(1, '\x11') + DateBytes(-693593.0));  // 1 January 0001 is a date
  EXPECT_EQ(ReadVariantValue(fine).AsDateTime(), -693593.0);
}

TEST(cxStreamDamage, FilterWithANonFiniteDateIsRefusedAndStaysUsable) {
  fuzzcheck::TFuzzCriteria criteria;
  fuzzcheck::FillCriteria(criteria);
  const String before = criteria.SaveToString();
  TStringStream bad(Input("cx_filter_stream--f1-nan-date.bin"));
  EXPECT_THROW(criteria.LoadFromStream(bad), EReadError);
  EXPECT_EQ(criteria.SaveToString(), before);
  // The next valid stream loads (the loader saves the current filter first).
  fuzzcheck::TFuzzCriteria other;
  other.AddItem(nullptr, other.Link(3), foEqual, Variant::FromDateTime(40000), "d");
  TStringStream valid(other.SaveToString());
  criteria.LoadFromStream(valid);
  EXPECT_EQ(criteria.SaveToString(), other.SaveToString());
}

TEST(cxStreamDamage, DataControllerRefusesNonFiniteDatesAndWrongKinds) {
  struct Case {
    const char* File;
    const char* What;
  } cases[] = {
      {"cx_datacontroller--f1-nan-date.bin", "NaN in a date column"},
      {"cx_datacontroller--f5-fmtbcd-text.bin", "text in a decimal column"},
  };
  for (const Case& c : cases) {
    fuzzcheck::TFuzzController controller;
    EXPECT_THROW(controller.Load(Input(c.File)), EReadError) << c.What;
    // What stayed can be saved and loads again.
    const std::string kept = controller.Saved();
    fuzzcheck::TFuzzController other;
    EXPECT_NO_THROW(other.Load(kept)) << c.What;
    EXPECT_EQ(other.Saved(), kept) << c.What;
  }
  // The date column's own form (not the value stream) refuses the same values.
  fuzzcheck::TFuzzController controller;
  controller.DC.SetRecordCount(1);
  controller.DC.SetValue(0, 8, Variant::FromDateTime(40000.25));
  std::string good = controller.Saved();
  const size_t at = good.find(std::string(DateBytes(40000.25)));
  ASSERT_NE(at, std::string::npos);
  for (double bad : kNonFinite) {
    std::string damaged = good;
    damaged.replace(at, 8, DateBytes(bad));
    fuzzcheck::TFuzzController target;
    EXPECT_THROW(target.Load(damaged), EReadError) << bad;
    EXPECT_NO_THROW(target.Saved());
  }
}
