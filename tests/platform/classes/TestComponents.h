#pragma once
// Small component classes used by the object-model tests: a form-like root with child
// controls, a component with properties of every kind, a collection and a nested persistent.

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Variants.h"

enum TShapeKind { skCircle, skSquare, skTriangle };
BX_ENUM_NAMES(TShapeKind, "skCircle", "skSquare", "skTriangle")

enum TShapeOption { shoFilled, shoBordered, shoShadow };
BX_ENUM_NAMES(TShapeOption, "shoFilled", "shoBordered", "shoShadow")
using TShapeOptions = TSet<TShapeOption>;

// Records notifications and Loaded calls, shared by the test classes.
struct TEventLog {
  std::vector<std::string> Lines;
  void Add(const std::string& s) { Lines.push_back(s); }
};
extern TEventLog* gLog;

class TTestItem : public TCollectionItem {
  BX_CLASS(TTestItem, TCollectionItem)
public:
  static void PublishProperties(TPublisher<TTestItem>& P);
  using TCollectionItem::TCollectionItem;
  void Assign(TPersistent* Source) override;

  String Caption;
  Integer Value = 0;
  double Ratio = 0;
};

class TTestItems : public TOwnedCollection {
  BX_CLASS(TTestItems, TOwnedCollection)
public:
  explicit TTestItems(TPersistent* AOwner) : TOwnedCollection(AOwner, TTestItem::StaticClass()) {}
  TTestItem* Item(Integer i) const { return ItemsAs<TTestItem>(i); }
  Integer UpdateCalls = 0;
  std::vector<std::string> Notes;

protected:
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;
};

class TTestFont : public TPersistent {
  BX_CLASS(TTestFont, TPersistent)
public:
  static void PublishProperties(TPublisher<TTestFont>& P);
  void Assign(TPersistent* Source) override;
  String Name = "Tahoma";
  Integer Size = 8;
};

class TTestComponent : public TComponent {
  BX_CLASS(TTestComponent, TComponent)
public:
  static void PublishProperties(TPublisher<TTestComponent>& P);
  explicit TTestComponent(TComponent* AOwner);
  ~TTestComponent() override;

  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TTestItems* Items() const { return FItems.get(); }
  TTestFont* Font() const { return FFont.get(); }
  void SetFont(TTestFont* Value) { FFont->Assign(Value); }
  TComponent* Link() const { return FLink; }
  void SetLink(TComponent* Value);
  TStringList* Lines() const { return FLines.get(); }

  Integer Width = 0;
  Integer Height = 0;
  TShapeKind Kind = skCircle;
  TShapeOptions Options{shoFilled};
  bool Visible = true;
  double Ratio = 0;
  float Scale = 0;
  String Caption;
  Int64 Big = 0;
  char Letter = 0;
  Integer Color = 0;  // a "TColor": written by name when it has one
  Currency Price;
  Variant Value;
  TNotifyEvent OnClick;
  String Data;                 // the defined binary property "Data"
  std::vector<Integer> Points;  // the defined property "Points" (an integer list)
  Integer LoadedCount = 0;

private:
  std::unique_ptr<TTestItems> FItems;
  std::unique_ptr<TTestFont> FFont;
  std::unique_ptr<TStringList> FLines;
  TComponent* FLink = nullptr;
};

// A control: has a parent, lists its child controls as its streamed children.
class TTestControl : public TTestComponent {
  BX_CLASS(TTestControl, TTestComponent)
public:
  explicit TTestControl(TComponent* AOwner) : TTestComponent(AOwner) {}
  ~TTestControl() override;

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  Integer ControlCount() const { return Integer(FControls.size()); }
  TTestControl* Controls(Integer i) const { return FControls[size_t(i)]; }

protected:
  TTestControl* FParent = nullptr;
  std::vector<TTestControl*> FControls;
};

// The root: streams its non-visual owned components, then its controls.
class TTestForm : public TTestControl {
  BX_CLASS(TTestForm, TTestControl)
public:
  static void PublishProperties(TPublisher<TTestForm>& P);
  explicit TTestForm(TComponent* AOwner) : TTestControl(AOwner) {}
  bool HasParent() const override { return false; }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void FormClick(TObject* Sender);
  Integer Clicks = 0;
};

// Registers the test classes once.
void RegisterTestClasses();
