#include "platform/classes/TestComponents.h"

#include <algorithm>

#include "platform/rtl/Streams.h"

TEventLog* gLog = nullptr;

namespace {
void Log(const std::string& s) {
  if (gLog) gLog->Add(s);
}
}  // namespace

void TTestItem::PublishProperties(TPublisher<TTestItem>& P) {
  P.Property("Caption", &TTestItem::Caption, &TTestItem::Caption);
  P.Property("Value", &TTestItem::Value, &TTestItem::Value).Default(0);
  P.Property("Ratio", &TTestItem::Ratio, &TTestItem::Ratio);
}

void TTestItem::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TTestItem*>(Source)) {
    Caption = s->Caption;
    Value = s->Value;
    Ratio = s->Ratio;
    return;
  }
  TCollectionItem::Assign(Source);
}

void TTestItems::Update(TCollectionItem* Item) {
  ++UpdateCalls;
  Notes.push_back(Item ? "update " + std::to_string(Item->ID()) : "update all");
}

void TTestItems::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  static const char* names[] = {"added", "extracting", "deleting"};
  Notes.push_back(std::string(names[Action]) + " " + std::to_string(Item->ID()));
}

void TTestFont::PublishProperties(TPublisher<TTestFont>& P) {
  P.Property("Name", &TTestFont::Name, &TTestFont::Name);
  P.Property("Size", &TTestFont::Size, &TTestFont::Size).Default(8);
}

void TTestFont::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TTestFont*>(Source)) {
    Name = s->Name;
    Size = s->Size;
    return;
  }
  TPersistent::Assign(Source);
}

void TTestComponent::PublishProperties(TPublisher<TTestComponent>& P) {
  P.Property("Width", &TTestComponent::Width, &TTestComponent::Width).Default(0);
  P.Property("Height", &TTestComponent::Height, &TTestComponent::Height).Default(0);
  P.Property("Kind", &TTestComponent::Kind, &TTestComponent::Kind).Default(skCircle);
  P.Property("Options", &TTestComponent::Options, &TTestComponent::Options)
      .Default(TShapeOptions{shoFilled});
  P.Property("Visible", &TTestComponent::Visible, &TTestComponent::Visible).Default(true);
  P.Property("Ratio", &TTestComponent::Ratio, &TTestComponent::Ratio);
  P.Property("Scale", &TTestComponent::Scale, &TTestComponent::Scale);
  P.Property("Caption", &TTestComponent::Caption, &TTestComponent::Caption);
  P.Property("Big", &TTestComponent::Big, &TTestComponent::Big).Default(0);
  P.Property("Letter", &TTestComponent::Letter, &TTestComponent::Letter).Default(0);
  P.Property("Color", &TTestComponent::Color, &TTestComponent::Color).Default(0).IntegerType("TColor");
  P.Property("Price", &TTestComponent::Price, &TTestComponent::Price);
  P.Property("Value", &TTestComponent::Value, &TTestComponent::Value);
  P.Property("Items", &TTestComponent::Items);
  P.Property("Font", &TTestComponent::Font, &TTestComponent::SetFont);
  P.Property("Link", &TTestComponent::Link, &TTestComponent::SetLink);
  P.Property("Lines", &TTestComponent::Lines);
  P.Property("OnClick", &TTestComponent::OnClick, &TTestComponent::OnClick);
}

TTestComponent::TTestComponent(TComponent* AOwner)
    : TComponent(AOwner),
      FItems(std::make_unique<TTestItems>(this)),
      FFont(std::make_unique<TTestFont>()),
      FLines(std::make_unique<TStringList>()) {}

TTestComponent::~TTestComponent() { Log("destroy " + Name()); }

void TTestComponent::SetLink(TComponent* Value) {
  if (FLink == Value) return;
  if (FLink) FLink->RemoveFreeNotification(this);
  FLink = Value;
  if (FLink) FLink->FreeNotification(this);
}

void TTestComponent::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FLink) {
    FLink = nullptr;
    Log(Name() + " lost link");
  }
}

void TTestComponent::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Data",
      [this](TStream* S) { Data = S->ReadBytes(S->Size()); },
      [this](TStream* S) { S->WriteBytes(Data); }, !Data.empty());
  Filer->DefineProperty(
      "Points",
      [this](TReader* R) {
        Points.clear();
        R->ReadListBegin();
        while (!R->EndOfList()) Points.push_back(R->ReadInteger());
        R->ReadListEnd();
      },
      [this](TWriter* W) {
        W->WriteListBegin();
        for (Integer p : Points) W->WriteInteger(p);
        W->WriteListEnd();
      },
      !Points.empty());
}

void TTestComponent::Loaded() {
  TComponent::Loaded();
  ++LoadedCount;
  Log("loaded " + Name());
}

TTestControl::~TTestControl() {
  for (TTestControl* c : FControls) c->FParent = nullptr;
  SetParentComponent(nullptr);
}

void TTestControl::SetParentComponent(TComponent* Value) {
  auto* p = dynamic_cast<TTestControl*>(Value);
  if (p == FParent) return;
  if (FParent) {
    auto& list = FParent->FControls;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  FParent = p;
  if (FParent) FParent->FControls.push_back(this);
}

void TTestControl::GetChildren(const TGetChildProc& Proc, TComponent*) {
  for (TTestControl* c : FControls) Proc(c);
}

void TTestForm::PublishProperties(TPublisher<TTestForm>& P) {
  P.Method("FormClick", &TTestForm::FormClick);
}

void TTestForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (Integer i = 0; i < ComponentCount(); ++i)
    if (!Components(i)->HasParent()) Proc(Components(i));
  TTestControl::GetChildren(Proc, Root);
}

void TTestForm::FormClick(TObject*) { ++Clicks; }

void RegisterTestClasses() {
  RegisterClasses({TTestComponent::StaticClass(), TTestControl::StaticClass(),
                   TTestForm::StaticClass()});
}
