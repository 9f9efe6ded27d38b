// The editor kinds of the text editors' unit in the settings registry: each under its caption,
// found again by its class name (form files store the settings' class name) and made from it.

#include <gtest/gtest.h>

#include <memory>

#include "EditTestUtil.h"
#include "ui/editors/cxHyperLinkEdit.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editors/cxMemo.h"
#include "ui/editors/cxSpinEdit.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editors/cxTimeEdit.h"
#include "ui/foundation/cxClasses.h"

namespace {

class EditorRegistrationsTest : public edittest::EditTest {};

TEST_F(EditorRegistrationsTest, EveryEditorResolvesByItsClassName) {
  // The registry goes with the editors' shutdown between tests; the start-up steps run again.
  cxRegisterTextEditProperties();
  cxRegisterMaskEditProperties();
  cxRegisterSpinEditProperties();
  cxRegisterTimeEditProperties();
  cxRegisterMemoProperties();
  cxRegisterHyperLinkEditProperties();
  struct TCase {
    const char* ClassName;
    const char* Caption;
  };
  const TCase Cases[] = {
      {"TcxTextEditProperties", "TextEdit|Represents a single line text editor"},
      {"TcxMaskEditProperties", "MaskEdit|Represents a generic masked edit control."},
      {"TcxSpinEditProperties", "SpinEdit|Represents a spin editor"},
      {"TcxTimeEditProperties", "TimeEdit|Represents an editor displaying time values"},
      {"TcxMemoProperties", "Memo|Represents an edit control that allows editing memo data"},
      {"TcxHyperLinkEditProperties", "HyperLink|Represents a text editor with hyperlink functionality"},
  };
  TcxRegisteredClasses* Registry = GetEditPropertiesRegistry();
  for (const TCase& C : Cases) {
    const TClass Class = Registry->FindByClassName(C.ClassName);
    ASSERT_NE(Class, nullptr) << C.ClassName;
    const int Index = Registry->GetIndexByClass(Class);
    EXPECT_EQ(Registry->CaptionOf(Index), C.Caption);
    std::unique_ptr<TObject> Made(Class->CreateInstance(nullptr));
    ASSERT_NE(dynamic_cast<TcxCustomEditProperties*>(Made.get()), nullptr) << C.ClassName;
    EXPECT_EQ(Made->ClassType(), Class);
  }
  // Registering again keeps one entry per class.
  const int Count = Registry->Count();
  cxRegisterTimeEditProperties();
  EXPECT_EQ(Registry->Count(), Count);
}

}  // namespace
