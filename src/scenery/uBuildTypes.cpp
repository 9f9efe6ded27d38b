#include "scenery/uBuildTypes.h"

#include "scenery/uBuildShapefiles.h"
#include "platform/rtl/Clock.h"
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
