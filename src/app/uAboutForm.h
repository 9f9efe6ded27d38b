#pragma once
// The about box: the program's name and version, where to find the manual and the forum, the
// libraries it uses and its licence. The web addresses the program opens live here, in one
// place.

#include "platform/vcl/Forms.h"

class TLabel;
class TcxButton;
class TcxHyperLinkEdit;
class TcxMemo;

// The online manual and the latest version.
extern const char* const kBrelvoxManualURL;
// The forum.
extern const char* const kBrelvoxForumURL;
// The server the update check asks, and the path it asks for.
extern const char* const kBrelvoxUpdateServer;
extern const char* const kBrelvoxUpdatePath;

class TAboutForm : public TForm {
  BX_CLASS(TAboutForm, TForm)
public:
  explicit TAboutForm(TComponent* AOwner);
  static void PublishProperties(TPublisher<TAboutForm>& P);

  // Handlers named by the resource: the version goes after the name; OK closes the box.
  void FormCreate(TObject* Sender);
  void cxButton5Click(TObject* Sender);

  // The controls of the resource.
  TLabel* labName() const;
  TLabel* labNotice() const;
  TcxHyperLinkEdit* hlManual() const;
  TcxHyperLinkEdit* hlForum() const;
  TcxMemo* memLibraries() const;
  TcxMemo* memLicence() const;
  TcxButton* cxButton5() const;
};

// Registers the box's classes and its form resource (once).
void RegisterAboutForm();
