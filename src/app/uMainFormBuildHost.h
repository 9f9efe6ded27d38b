#pragma once
// What the scenery build reads from and reports to the main window: the project rows, the
// folder fields, the option boxes, the tag rows, the metadata templates, the seeded generator,
// the log, the progress bar, the cursor, the window's Enabled, the save question, the summary
// box and the batch run that keeps the window responding.

#include "scenery/uBuildTypes.h"

class TMainForm;

class TMainFormBuildHost : public IBuildHost {
public:
  explicit TMainFormBuildHost(TMainForm& AForm) : FForm(AForm) {}

  void AskSaveKml() override;
  std::vector<std::string> ProjectFiles() override;
  std::string OutputFolder() override;
  std::string TerrainSDKFolder() override;
  std::string BGLCompSDKFolder() override;
  std::string FWToolsFolder() override;
  std::string FSXFolder() override;
  bool RunSDKTools() override;
  bool CopyToFSX() override;
  bool AutoReverse() override;
  const TTagTable& Tags() override;
  std::string MetadataTemplate(const std::string& Prefix) override;
  TRandomGenerator& RandomGenerator() override;

  void ClearLog() override;
  void AddLogLine(const std::string& Line) override;
  void SetProgress(double Percent) override;
  void SetBusyCursor(bool Busy) override;
  void SetWindowEnabled(bool Enabled) override;
  void ShowSummary(const std::string& Text) override;
  // A build with errors ends with the warning icon.
  void ShowBuildResult(const std::string& Text, int ErrorCount) override;
  bool RunBatchFile(const std::string& BatchFile, const std::string& WorkingDir) override;

private:
  TMainForm& FForm;
  TTagTable FTags;
};
