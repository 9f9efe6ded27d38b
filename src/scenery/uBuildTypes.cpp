#include "scenery/uBuildTypes.h"

#include "scenery/uBuildShapefiles.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "qor/uQor_Misc.h"
#include "qor/uQor_String.h"
#include "qor/uQor_XML.h"

TKmlFileContext::TKmlFileContext() = default;
TKmlFileContext::~TKmlFileContext() = default;

int TKmlFileContext::CountFeaturesOfType(TFeatureType Type) const {
  int N = 0;
  for (const TFeature& F : Features)
    if (F.FeatureType == Type) ++N;
  return N;
}

std::string IBuildHost::MetadataTemplate(const std::string& Prefix) {
  return DefaultMetadataTemplate(Prefix);
}

TRandomGenerator& IBuildHost::RandomGenerator() { return ::RandomGenerator(); }

void IBuildHost::ShowSummary(const std::string&) {}

void IBuildHost::ShowBuildResult(const std::string& Text, int) { ShowSummary(Text); }

bool IBuildHost::RunBatchFile(const std::string& BatchFile, const std::string& WorkingDir) {
  return qorExecuteAndWait({BatchFile}, WorkingDir);
}

void TBuildContext::WriteLog(const std::string& Line) { Host.AddLogLine(Line); }

void TBuildContext::AddBatchLine(const std::string& Line) {
  BatchText = qorJoin(BatchText, "\r\n", Line, false);
}

void TBuildContext::StepProgress() {
  ++StepsDone;
  Host.SetProgress(StepsTotal > 0 ? double(StepsDone) / double(StepsTotal) * 100.0 : 100.0);
}

void TBuildContext::SyncOutputs() {
  try {
    Outputs.Sync();
  } catch (const Exception& E) {
    WriteLog("  *** Error: " + E.Message());
    ++ErrorCount;
  }
}

std::string MessageExcerpt(const std::string& Text) {
  constexpr size_t kMaxChars = 80;
  size_t Chars = 0;
  for (size_t I = 0; I < Text.size(); ++I) {
    if ((static_cast<unsigned char>(Text[I]) & 0xC0) == 0x80) continue;  // inside a character
    if (Chars++ == kMaxChars) return Text.substr(0, I) + "\u2026";
  }
  return Text;
}

std::string PlacemarkLabel(const std::string& Name) { return "Placemark \"" + MessageExcerpt(Name) + "\""; }

void AddPlacemarkContext(Exception& E, const std::string& Name, const std::string& Property) {
  std::string Message = E.Message();
  // Conversion errors quote the value they could not convert: 'x' is not a valid ... value.
  const size_t Open = Message.find('\'');
  const size_t Close = Message.rfind('\'');
  if (Open != std::string::npos && Close > Open)
    Message.replace(Open + 1, Close - Open - 1, MessageExcerpt(Message.substr(Open + 1, Close - Open - 1)));
  E.SetMessage(PlacemarkLabel(Name) + ", " + Property + ": " + Message);
}
