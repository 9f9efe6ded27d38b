// The inputs that fuzzing found in the converters between the binary and the text form of
// components, and every saved fuzz input replayed through the check its target makes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "checks/ClassesChecks.h"

namespace {

const std::string kInputs = std::string(BX_SOURCE_DIR) + "/tests/platform/classes/data/fuzz";

std::string Input(const std::string& Name) { return fuzzcheck::ReadInput(kInputs + "/" + Name); }

template <class E>
std::string ErrorOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const E& e) {
    return e.Message();
  }
  return "none";
}

}  // namespace

TEST(TextFormFuzzInputs, SavedInputsKeepTheirPromises) {
  const std::pair<const char*, fuzzcheck::TCheck> targets[] = {
      {"classes_binary", fuzzcheck::CheckClassesBinary},
      {"classes_text", fuzzcheck::CheckClassesText},
  };
  for (const auto& [target, check] : targets) EXPECT_EQ(fuzzcheck::Replay(kInputs, target, check), "");
}

TEST(TextFormFuzzInputs, SinglesOutOfRangeAreErrorsWithTheLine) {
  EXPECT_EQ(ErrorOf<EParserError>([] { fuzzcheck::TextToBinary(Input("classes_text--f6-single-overflow.txt")); }),
            "Single value out of range on line 1");
  EXPECT_EQ(ErrorOf<EParserError>([] { fuzzcheck::TextToBinary(Input("classes_text--f6-negative-overflow.txt")); }),
            "Single value out of range on line 4");
  // The largest single still fits.
  EXPECT_NO_THROW(fuzzcheck::TextToBinary("object r\n  R = 3.4028234e38s\nend"));
}

TEST(TextFormFuzzInputs, NonFiniteValuesHaveOneSpelling) {
  const char* spellings[] = {"NAN", "INF", "-INF", "NANs", "INFs", "-INFs", "NANd", "INFd", "-INFd"};
  for (const char* spelling : spellings) {
    const String text = std::string("object r\r\n  V = ") + spelling + "\r\nend\r\n";
    const String binary = fuzzcheck::TextToBinary(text);
    EXPECT_EQ(fuzzcheck::BinaryToText(binary), text) << spelling;
  }
  // A single of infinity written by a program reads back as one.
  String binary = fuzzcheck::TextToBinary("object r\n  V = 1.0s\nend");
  const float inf = HUGE_VALF;
  const size_t at = binary.find('\x0F');  // vaSingle
  ASSERT_NE(at, String::npos);
  std::memcpy(&binary[at + 1], &inf, 4);
  EXPECT_EQ(fuzzcheck::BinaryToText(binary), "object r\r\n  V = INFs\r\nend\r\n");
}

TEST(TextFormFuzzInputs, NullInAListStaysAValue) {
  const String binary = fuzzcheck::TextToBinary(Input("classes_text--f7-null-in-list.txt"));
  EXPECT_EQ(fuzzcheck::BinaryToText(binary), "object r\r\n  n = (\r\n    Null)\r\nend\r\n");
  // Outside a list Null keeps its own byte.
  EXPECT_EQ(fuzzcheck::BinaryToText(fuzzcheck::TextToBinary("object r n = Null end")),
            "object r\r\n  n = Null\r\nend\r\n");
}

TEST(TextFormFuzzInputs, NamesTheOtherSideCannotReadAreRefusedByName) {
  EXPECT_EQ(ErrorOf<EReadError>([] { fuzzcheck::BinaryToText(Input("classes_binary--f8-dotted-class.bin")); }),
            "Invalid name in stream: 'Font.Name' (at byte 15)");
  EXPECT_EQ(ErrorOf<EReadError>([] { fuzzcheck::BinaryToText(Input("classes_binary--f8-dotted-set-element.bin")); }),
            "Invalid name in stream: 'sroB.rdib90' (at byte 36)");
  const std::string message =
      ErrorOf<EParserError>([] { fuzzcheck::TextToBinary(Input("classes_text--f8-240-char-name.txt")); });
  EXPECT_EQ(message.rfind("Class name too long: 'fstFossss", 0), 0u) << message;
  // A long class name after flags reads fine, both ways.
  const String inherited = "inherited " + String(240, 'T') + "\r\nend\r\n";
  EXPECT_EQ(fuzzcheck::BinaryToText(fuzzcheck::TextToBinary(inherited)), inherited);
  // Dotted property names and references stay allowed.
  const String dotted = "object f: TF\r\n  Font.Name = Other.Button1\r\nend\r\n";
  EXPECT_EQ(fuzzcheck::BinaryToText(fuzzcheck::TextToBinary(dotted)), dotted);
}

TEST(TextFormFuzzInputs, InvalidBytesInStringsAreOneReplacementEach) {
  const String binary = fuzzcheck::TextToBinary(Input("classes_text--f9-invalid-utf8.txt"));
  EXPECT_NE(binary.find("\xEF\xBF\xBD"), String::npos);
  EXPECT_EQ(fuzzcheck::BinaryToText(binary), "inherited d\r\n  V = #65533\r\nend\r\n");
  // Two invalid bytes stay two characters, whatever they would spell together.
  EXPECT_EQ(fuzzcheck::BinaryToText(fuzzcheck::TextToBinary("object d V='\xC5\xA9x\xC5' end")),
            "object d\r\n  V = #361'x'#65533\r\nend\r\n");
}
