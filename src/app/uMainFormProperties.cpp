// The property grid of the focused placemark: the General rows, the tag, and the feature
// properties of the tag's feature type with their editors, limits, hints and defaults; an edit
// writes the property line into the placemark's description at once.

#include <cstring>

#include "app/uMainForm.h"
#include "app/uMainFormTags.h"
#include "platform/xml/XMLIntf.h"
#include "qor/uQor_String.h"
#include "qor/uQor_Variant.h"
#include "qor/uQor_XML.h"
#include "scenery/uKMLFeatures.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/grids/cxVGrid.h"

namespace {

// The editor kinds of the rows.
enum TPropertyRowKind { prkCheckBox = 0, prkInteger = 1, prkText = 2, prkNumber = 3 };

// One feature property row: caption, kind, mask, value list, maximum (the minimum is 0), hint
// and default. The default's text is typed by DefaultKind: 'i' integer, 'b' Boolean, 's' text.
struct TFeatureRowDef {
  const char* Caption;
  TPropertyRowKind Kind;
  const char* Mask;
  const char* Items;
  int Max;
  const char* Hint;
  char DefaultKind;
  const char* Default;
};

constexpr const char* kComplexities = "VERY_SPARSE,SPARSE,NORMAL,DENSE,VERY_DENSE";

// The rows of each feature type, in the grid's order. A point in a number's mask is a literal
// point ("[.]"): a bare "." would let any character through, which the build then refuses. A
// decimal row takes a whole number too: its point and the digits after it are one optional
// group, so the digits before the point keep their count.
constexpr TFeatureRowDef kFreewayTrafficRows[] = {
    {"NumberOfLanes", prkInteger, "[0-9]{0,1}", "", 9, "Number of lanes of traffic", 'i', "1"},
    {"TrafficDirection", prkText, "", "B,F,T", 0, "B=Both, F=From origin, T=Towards origin", 's', "B"},
};
constexpr TFeatureRowDef kWaterpolyRows[] = {
    {"SlopeX", prkInteger, "[0-9]{0,1}", "", 0, "", 'i', "0"},
    {"SlopeY", prkInteger, "[0-9]{0,1}", "", 0, "", 'i', "0"},
};
constexpr TFeatureRowDef kExclusionRectangleRows[] = {
    {"ExcludeAllObjects", prkCheckBox, "", "", 0, "", 'b', "False"},
    {"ExcludeBeaconObjects", prkCheckBox, "", "", 0, "", 'b', "False"},
    {"ExcludeEffectObjects", prkCheckBox, "", "", 0, "", 'b', "False"},
    {"ExcludeExtrusionBridgeObjects", prkCheckBox, "", "", 0, "", 'b', "False"},
    {"ExcludeGenericBuildingObjects", prkCheckBox, "", "", 0, "", 'b', "False"},
    {"ExcludeLibraryObjects", prkCheckBox, "", "", 0, "", 'b', "False"},
    {"ExcludeTaxiwaySignObjects", prkCheckBox, "", "", 0, "", 'b', "False"},
    {"ExcludeTriggerObjects", prkCheckBox, "", "", 0, "", 'b', "False"},
    {"ExcludeWindsockObjects", prkCheckBox, "", "", 0, "", 'b', "False"},
    {"ImageComplexity", prkText, "", kComplexities, 0, "", 's', "NORMAL"},
};
constexpr TFeatureRowDef kLibraryObjectRows[] = {
    {"AltitudeIsAgl", prkCheckBox, "", "", 0,
     "If set then altitude is AGL (Above ground level) otherwise altitude is MSL (Mean Sea Level)", 'b', "True"},
    {"AltitudeVariance", prkInteger, "[0-9]{0,5}", "", 0, "Random variance (in meters) applied to Altitude", 'i', "0"},
    {"Pitch", prkNumber, "[0-9]{0,3}", "", 360, "Pitch", 'i', "0"},
    {"PitchVariance", prkInteger, "[0-9]{0,3}", "", 180, "Random variance applied to Pitch", 'i', "0"},
    {"Bank", prkNumber, "[0-9]{0,3}", "", 360, "Bank", 'i', "0"},
    {"BankVariance", prkInteger, "[0-9]{0,3}", "", 180, "Random variance applied to Bank", 'i', "0"},
    {"Heading", prkNumber, "[0-9]{0,3}", "", 360, "Heading when HeadingType=FIXED", 'i', "0"},
    {"HeadingType", prkText, "", "TRACK,FIXED,RANDOM,ELEVATION", 0,
     "If ELEVATION then vertice elevation determines heading", 's', "FIXED"},
    {"HeadingVariance", prkInteger, "[0-9]{0,3}", "", 180, "Random variance applied to heading", 'i', "0"},
    {"ImageComplexity", prkText, "", kComplexities, 0, "", 's', "NORMAL"},
    {"Scale", prkNumber, "[0-9]{0,1}([.][0-9]{0,2})?", "", 0, "Scale applied to object", 'i', "1"},
    {"ScaleVariance", prkNumber, "[0-9]{0,1}([.][0-9]{0,2})?", "", 0, "Random variance applied to scale", 'i', "0"},
};
// A probability lies between 0 and 1: after a one only a point and zeros can be typed.
constexpr TFeatureRowDef kExtrusionBridgeRows[] = {
    {"Probability", prkNumber, "(0{0,1}([.][0-9]{0,2})?|1([.]0{0,2})?)", "", 0, "Probability", 's', ".50"},
    {"SuppressPlatform", prkCheckBox, "", "", 0, "Suppress platform", 'b', "False"},
    {"ImageComplexity", prkText, "", kComplexities, 0, "", 's', "NORMAL"},
    {"RoadWidth", prkNumber, "[0-9]{0,3}([.][0-9]{0,3})?", "", 0, "Width of bridge", 'i', "10"},
    {"ExtrusionProfile", prkText, "", "", 0, "GUID of Extrusion profile", 's', "{DEE07112-C3E3-44E2-B68B-1311E8952444}"},
    {"MaterialSet", prkText, "", "", 0, "GUID of Material Set", 's', "{7ED5603A-D17A-4246-BC3D-BAADEA6909FA}"},
};

struct TFeatureRows {
  TFeatureType Type;
  const TFeatureRowDef* Rows;
  size_t Count;
};
template <size_t N>
constexpr TFeatureRows RowsOf(TFeatureType AType, const TFeatureRowDef (&ARows)[N]) {
  return {AType, ARows, N};
}
constexpr TFeatureRows kFeatureRows[] = {
    RowsOf(ftFreewayTraffic, kFreewayTrafficRows),
    RowsOf(ftWaterpoly, kWaterpolyRows),
    RowsOf(ftExclusionRectangle, kExclusionRectangleRows),
    RowsOf(ftSceneryObject_LibraryObject, kLibraryObjectRows),
    RowsOf(ftExtrusionBridge, kExtrusionBridgeRows),
};

const TFeatureRows* FeatureRowsOf(TFeatureType AType) {
  for (const TFeatureRows& R : kFeatureRows)
    if (R.Type == AType) return &R;
  return nullptr;
}

Variant DefaultValue(const TFeatureRowDef& ARow) {
  switch (ARow.DefaultKind) {
    case 'i': return Variant(std::atoi(ARow.Default));
    case 'b': return Variant(std::strcmp(ARow.Default, "True") == 0);
    default: return Variant(String(ARow.Default));
  }
}

// A number as a decimal row holds it: a point with no digits after it adds nothing ("1." is 1)
// and no digits at all are zero ("." is 0). Other texts stay as typed.
String NumberRowText(const String& AText) {
  if (AText.empty() || AText.back() != '.') return AText;
  const String Whole = AText.substr(0, AText.size() - 1);
  return Whole.empty() ? String("0") : Whole;
}

// Whether an element still stands in its document (a removed one has no way up to it).
bool StandsIn(const IXMLNode& AElement, const IXMLNode& ADocumentElement) {
  IXMLNode N = AElement;
  while (N && N != ADocumentElement) N = N.ParentNode();
  return N && N == ADocumentElement;
}

// The "name" child's text (any letter case) of an element.
String ElementName(TQor_XML& AXML) { return qorVarToStr(AXML.GetValue("name")); }

String KmlObjectType(TQor_XML& AXML, bool AIsFolder) {
  if (AXML.HasChild("Polygon")) return "Polygon";
  if (AXML.HasChild("LineString")) return "Polyline";
  return AIsFolder ? "Folder" : "";
}

}  // namespace

Variant TMainForm::PropertyDefault(const String& ACaption) {
  // Captions compare case-sensitively; a caption that is in several tables has one default.
  for (const TFeatureRows& Rows : kFeatureRows)
    for (size_t I = 0; I < Rows.Count; ++I)
      if (ACaption == Rows.Rows[I].Caption) return DefaultValue(Rows.Rows[I]);
  return Variant(String());
}

void TMainForm::AddCategoryRow(const String& ACaption) {
  auto* Row = vgProperties->Add<TcxCategoryRow>();
  Row->Properties()->SetCaption(ACaption);
  FLastCategoryRow = Row;
}

void TMainForm::AddEditorRow(const String& ACaption, bool AReadOnly, int AKind, const String& AHint,
                             const String& AItems, const String& AMask, int AMin, int AMax) {
  auto* Row = vgProperties->AddChild<TcxEditorRow>(FLastCategoryRow);
  TcxEditorRowProperties* P = Row->Properties();
  P->SetCaption(ACaption);
  P->SetHint(AHint);
  if (AKind == prkCheckBox) {
    P->SetEditPropertiesClass(TcxCheckBoxProperties::StaticClass());
    auto* E = static_cast<TcxCheckBoxProperties*>(P->EditProperties());
    E->SetValueChecked(Variant(String("True")));
    E->SetValueUnchecked(Variant(String("False")));
    E->SetNullStyle(nssInactive);
    E->SetReadOnly(AReadOnly);
    return;
  }
  if (AKind == prkText && !AItems.empty() && !AReadOnly) {
    // A value list: one item per comma field, typing must end on an item.
    P->SetEditPropertiesClass(TcxComboBoxProperties::StaticClass());
    auto* E = static_cast<TcxComboBoxProperties*>(P->EditProperties());
    for (int I = 1; I <= qorFieldCount(AItems, ','); ++I) E->Items()->Add(qorGetField(AItems, ',', I));
    E->SetDropDownListStyle(lsEditFixedList);
    return;
  }
  // Numbers and other texts: the mask editor with the row's regular expression.
  P->SetEditPropertiesClass(TcxMaskEditProperties::StaticClass());
  auto* E = static_cast<TcxMaskEditProperties*>(P->EditProperties());
  if (!AMask.empty()) {
    E->SetMaskKind(emkRegExpr);
    E->SetEditMask(AMask);
    // A refused character is heard, so that a number never changes without a word.
    E->SetBeepOnError(true);
  }
  if (AKind == prkInteger || AKind == prkNumber) {
    E->SetMinValue(AMin);
    E->SetMaxValue(AMax);
  }
  E->SetReadOnly(AReadOnly);
}

void TMainForm::SetRowValue(const String& ACaption, const Variant& AValue) {
  if (auto* Row = dynamic_cast<TcxEditorRow*>(vgProperties->GetRowByCaption(ACaption)))
    Row->Properties()->SetValue(AValue);
}

void TMainForm::FocusKmlElement(const IXMLNode* AElement, bool AIsFolder) {
  FFocusedElement = AElement ? std::make_unique<IXMLNode>(*AElement) : nullptr;
  FFocusedIsFolder = AElement && AIsFolder;
}

bool TMainForm::SelectFocusedElement() {
  if (!FFocusedElement || !XML_KML1->GetActive()) return false;
  XML_KML1->Iterate(*FFocusedElement);
  return true;
}

void TMainForm::BuildPropertyRows() {
  vgProperties->ClearRows();
  FLastCategoryRow = nullptr;
  FPropertiesElement.reset();
  if (!SelectFocusedElement()) return;
  FPropertiesElement = std::make_unique<IXMLNode>(*FFocusedElement);
  AddCategoryRow("General");
  AddEditorRow("Name", true, prkText, "Name of object", "", "", 0, 0);
  AddEditorRow("KML Object Type", true, prkText, "Folder, polygon or polyline", "", "", 0, 0);
  if (FFocusedIsFolder) return;
  AddCategoryRow("Feature");
  AddEditorRow("Tag", true, prkText, "The tag used to identify feature", "", "", 0, 0);
  const String Tag = qorVarToStr(GetProperty(*XML_KML1, "Tag", Variant(String())));
  const TTagLookup Found = TagIndex().Lookup(Tag);
  if (!Found.Found) return;
  if (const TFeatureRows* Rows = FeatureRowsOf(Found.Type))
    for (size_t I = 0; I < Rows->Count; ++I) {
      const TFeatureRowDef& R = Rows->Rows[I];
      AddEditorRow(R.Caption, false, R.Kind, R.Hint, R.Items, R.Mask, 0, R.Max);
    }
}

void TMainForm::FillPropertyValues() {
  if (!SelectFocusedElement()) return;
  SetRowValue("Name", Variant(ElementName(*XML_KML1)));
  SetRowValue("KML Object Type", Variant(KmlObjectType(*XML_KML1, FFocusedIsFolder)));
  if (FFocusedIsFolder) return;
  const std::vector<std::string> Lines = GetPropertyLines(*XML_KML1);
  SetRowValue("Tag", GetProperty(Lines, "Tag", Variant(String())));
  for (int I = 0; I < vgProperties->Rows()->Count(); ++I) {
    auto* Row = dynamic_cast<TcxEditorRow*>(vgProperties->Rows()->Items(I));
    if (!Row || !Row->ParentRow() || Row->ParentRow()->CaptionProperties()->Caption() != "Feature") continue;
    const String Caption = Row->Properties()->Caption();
    Row->Properties()->SetValue(GetProperty(Lines, Caption, PropertyDefault(Caption)));
  }
}

void TMainForm::RefreshProperties() {
  BuildPropertyRows();
  FillPropertyValues();
}

void TMainForm::vgPropertiesEdited(TObject* Sender, TcxCustomEditorRowProperties* ARowProperties) {
  // The grid hears the end of every edit, a cancelled one and one of a read-only row included:
  // only a feature row whose value differs from what the description gives is written, and
  // only into the element whose rows the grid shows, while that element is in the document.
  if (!ARowProperties || !FPropertiesElement || !XML_KML1->GetActive()) return;
  TcxCustomEditProperties* Editor = ARowProperties->EditProperties();
  if (!Editor || Editor->GetReadOnly()) return;
  const IXMLNode Element = *FPropertiesElement;
  if (!StandsIn(Element, XML_KML1->Document().DocumentElement())) return;
  const String Caption = ARowProperties->Caption();
  Variant Value = ARowProperties->Value();
  if (dynamic_cast<TcxMaskEditProperties*>(Editor) && VarIsStr(Value)) {
    const String Text = NumberRowText(VarToStr(Value));
    if (Text != VarToStr(Value)) {
      Value = Variant(Text);
      ARowProperties->SetValue(Value);
    }
  }
  XML_KML1->Iterate(Element);
  const Variant Held = GetProperty(GetPropertyLines(*XML_KML1), Caption, PropertyDefault(Caption));
  if (qorTrimBlanks(qorVarToStr(Value)) == qorTrimBlanks(qorVarToStr(Held))) return;
  SetProperty(*XML_KML1, Caption, Value);
}
