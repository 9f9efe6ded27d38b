// The data-set field types: ordinals as stored files keep them, names as streams write them.

#include <gtest/gtest.h>

#include "platform/vcl/DB.h"

namespace {

TEST(DB, FieldTypesKeepTheirOrdinalsAndNames) {
  const TEnumInfo* info = EnumTypeInfo<TFieldType>();
  const struct {
    TFieldType type;
    int ordinal;
    const char* name;
  } cases[] = {{ftUnknown, 0, "ftUnknown"}, {ftString, 1, "ftString"},   {ftBoolean, 5, "ftBoolean"},
               {ftBCD, 8, "ftBCD"},         {ftDateTime, 11, "ftDateTime"}, {ftBlob, 15, "ftBlob"},
               {ftFmtMemo, 18, "ftFmtMemo"}, {ftWideString, 24, "ftWideString"}, {ftFMTBcd, 37, "ftFMTBcd"}};
  for (const auto& c : cases) {
    EXPECT_EQ(int(c.type), c.ordinal) << c.name;
    EXPECT_EQ(GetEnumName(info, c.ordinal), c.name);
    EXPECT_EQ(GetEnumValue(info, c.name), c.ordinal);
  }
  EXPECT_EQ(GetEnumName(info, 38), "");
}

}  // namespace
