#include "app/uAboutForm.h"

#include "scenery/uBuild.h"

#include "app/uMainForm.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/editors/cxHyperLinkEdit.h"
#include "ui/editors/cxMemo.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxGroupBox.h"

// The project's web site, the one name every address below is built on: the manual, the
// forum and the update file lie under it.
#define BX_BRELVOX_WEB_SITE "brelvox.example.org"
const char* const kBrelvoxManualURL = "https://" BX_BRELVOX_WEB_SITE "/manual/";
const char* const kBrelvoxForumURL = "https://" BX_BRELVOX_WEB_SITE "/forum/";
const char* const kBrelvoxUpdateServer = "http://" BX_BRELVOX_WEB_SITE;
#undef BX_BRELVOX_WEB_SITE
const char* const kBrelvoxUpdatePath = "/fsx/brelvox.upd";

namespace {

// A one-line text of the resource, quotes doubled.
String AboutResourceText(const String& Text) {
  String Result = "'";
  for (char C : Text) Result += C == '\'' ? String("''") : String(1, C);
  return Result + "'";
}

// The lines of a memo in the resource, one quoted line per CR LF piece.
String AboutResourceLines(const String& Text, const String& Indent) {
  String Result = "(\n";
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find("\r\n", Start);
    if (End == String::npos) End = Text.size();
    Result += Indent + "  " + AboutResourceText(Text.substr(Start, End - Start)) + "\n";
    Start = End + 2;
  }
  Result.pop_back();
  return Result + ")";
}

const char* const kAboutNotice = "A scenery design tool for Flight Simulator X. Copyright (c) the Brelvox developers.";

// The libraries, each with its web site and an empty line.
String AboutLibrariesText() {
  return String("Shapelib, the shapefile C library by Frank Warmerdam, reads and writes the shapefiles.\r\n") +
         "http://shapelib.maptools.org/\r\n\r\n" +
         "The shapefile programming interface of the scenery build, over Shapelib.\r\n" + kBrelvoxManualURL +
         "\r\n\r\n" + "The Brelvox GIS component library: shapes, projections and the map control.\r\n" +
         kBrelvoxManualURL + "\r\n\r\n";
}

String AboutLicenceText() {
  return "END-USER LICENCE AGREEMENT FOR BRELVOX\r\n\r\n"
         "Brelvox is free of charge. You may install and use it on any number of computers, and you may "
         "copy and pass it on unchanged, together with this licence.\r\n\r\n"
         "The scenery you make with Brelvox is yours. Brelvox does not claim any right to the KML "
         "files, tags files or build outputs it reads or writes.\r\n\r\n"
         "Brelvox is provided \"as is\", without any warranty of any kind, express or implied, including "
         "but not limited to the warranties of merchantability, fitness for a particular purpose and "
         "non-infringement. In no event shall the authors be liable for any claim, damages or other "
         "liability arising from, out of or in connection with the software or its use.\r\n\r\n"
         "Flight Simulator X, its SDK tools and FWTools are products of their own makers and come under "
         "their own licences; Brelvox only writes the files those tools read and runs them on request.\r\n";
}

String AboutFormResource() {
  return String(
             "object AboutForm: TAboutForm\n"
             "  Caption = 'About Brelvox'\n"
             "  ClientWidth = 594\n"
             "  ClientHeight = 568\n"
             "  BorderStyle = bsDialog\n"
             "  Font.Name = 'Tahoma'\n"
             "  Font.Height = -11\n"
             "  Position = poScreenCenter\n"
             "  ActiveControl = cxButton5\n"
             "  OnCreate = FormCreate\n"
             "  object gbHeader: TcxGroupBox\n"
             "    Left = 8\n"
             "    Top = 4\n"
             "    Width = 578\n"
             "    Height = 56\n"
             "    TabOrder = 0\n"
             "    object labName: TLabel\n"
             "      Left = 12\n"
             "      Top = 12\n"
             "      Caption = 'Brelvox'\n"
             "      Font.Name = 'Tahoma'\n"
             "      Font.Height = -13\n"
             "      Font.Style = [fsBold]\n"
             "    end\n"
             "    object labNotice: TLabel\n"
             "      Left = 12\n"
             "      Top = 32\n"
             "      Caption = ") +
         AboutResourceText(kAboutNotice) +
         "\n"
         "      Font.Name = 'Tahoma'\n"
         "      Font.Height = -13\n"
         "    end\n"
         "  end\n"
         "  object gbHelp: TcxGroupBox\n"
         "    Left = 8\n"
         "    Top = 66\n"
         "    Width = 578\n"
         "    Height = 120\n"
         "    Caption = 'Where to find help'\n"
         "    TabOrder = 1\n"
         "    object labManual: TLabel\n"
         "      Left = 12\n"
         "      Top = 20\n"
         "      Caption = 'The online manual and latest version of Brelvox can be found here:'\n"
         "    end\n"
         "    object hlManual: TcxHyperLinkEdit\n"
         "      Left = 12\n"
         "      Top = 36\n"
         "      Width = 554\n"
         "      Properties.ReadOnly = True\n"
         "      Properties.SingleClick = True\n"
         "      Text = " +
         AboutResourceText(kBrelvoxManualURL) +
         "\n"
         "      TabOrder = 0\n"
         "    end\n"
         "    object labForum: TLabel\n"
         "      Left = 12\n"
         "      Top = 66\n"
         "      Caption = 'The forum for Brelvox can be found here:'\n"
         "    end\n"
         "    object hlForum: TcxHyperLinkEdit\n"
         "      Left = 12\n"
         "      Top = 82\n"
         "      Width = 554\n"
         "      Properties.ReadOnly = True\n"
         "      Properties.SingleClick = True\n"
         "      Text = " +
         AboutResourceText(kBrelvoxForumURL) +
         "\n"
         "      TabOrder = 1\n"
         "    end\n"
         "  end\n"
         "  object gbLibraries: TcxGroupBox\n"
         "    Left = 8\n"
         "    Top = 192\n"
         "    Width = 578\n"
         "    Height = 132\n"
         "    Caption = 'Brelvox makes uses of the following development libraries'\n"
         "    TabOrder = 2\n"
         "    object memLibraries: TcxMemo\n"
         "      Left = 10\n"
         "      Top = 20\n"
         "      Width = 558\n"
         "      Height = 104\n"
         "      Properties.ReadOnly = True\n"
         "      Style.BorderStyle = ebsNone\n"
         "      Lines.Strings = " +
         AboutResourceLines(AboutLibrariesText(), "      ") +
         "\n"
         "      TabOrder = 0\n"
         "    end\n"
         "  end\n"
         "  object gbLicence: TcxGroupBox\n"
         "    Left = 8\n"
         "    Top = 330\n"
         "    Width = 578\n"
         "    Height = 196\n"
         "    Caption = 'Licence Agreement'\n"
         "    TabOrder = 3\n"
         "    object memLicence: TcxMemo\n"
         "      Left = 10\n"
         "      Top = 20\n"
         "      Width = 558\n"
         "      Height = 168\n"
         "      Properties.ReadOnly = True\n"
         "      Properties.ScrollBars = ssVertical\n"
         "      Lines.Strings = " +
         AboutResourceLines(AboutLicenceText(), "      ") +
         "\n"
         "      TabOrder = 0\n"
         "    end\n"
         "  end\n"
         "  object cxButton5: TcxButton\n"
         "    Left = 511\n"
         "    Top = 535\n"
         "    Width = 75\n"
         "    Height = 25\n"
         "    Caption = 'OK'\n"
         "    Default = True\n"
         "    TabOrder = 4\n"
         "    OnClick = cxButton5Click\n"
         "  end\n"
         "end\n";
}

}  // namespace

TAboutForm::TAboutForm(TComponent* AOwner) : TForm(AOwner, 0) {}

void TAboutForm::PublishProperties(TPublisher<TAboutForm>& P) {
  P.Method("FormCreate", &TAboutForm::FormCreate);
  P.Method("cxButton5Click", &TAboutForm::cxButton5Click);
}

void TAboutForm::FormCreate(TObject*) { labName()->SetCaption(labName()->Caption() + " " + kBrelvoxVersion); }

void TAboutForm::cxButton5Click(TObject*) { Close(); }

TLabel* TAboutForm::labName() const { return dynamic_cast<TLabel*>(FindComponent("labName")); }
TLabel* TAboutForm::labNotice() const { return dynamic_cast<TLabel*>(FindComponent("labNotice")); }
TcxHyperLinkEdit* TAboutForm::hlManual() const { return dynamic_cast<TcxHyperLinkEdit*>(FindComponent("hlManual")); }
TcxHyperLinkEdit* TAboutForm::hlForum() const { return dynamic_cast<TcxHyperLinkEdit*>(FindComponent("hlForum")); }
TcxMemo* TAboutForm::memLibraries() const { return dynamic_cast<TcxMemo*>(FindComponent("memLibraries")); }
TcxMemo* TAboutForm::memLicence() const { return dynamic_cast<TcxMemo*>(FindComponent("memLicence")); }
TcxButton* TAboutForm::cxButton5() const { return dynamic_cast<TcxButton*>(FindComponent("cxButton5")); }

void RegisterAboutForm() {
  static const bool Registered = [] {
    RegisterClasses({TAboutForm::StaticClass(), TLabel::StaticClass(), TcxGroupBox::StaticClass(),
                     TcxHyperLinkEdit::StaticClass(), TcxMemo::StaticClass(), TcxButton::StaticClass()});
    RegisterFormResource("TAboutForm", AboutFormResource());
    return true;
  }();
  (void)Registered;
}
