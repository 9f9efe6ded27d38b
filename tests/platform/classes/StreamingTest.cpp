// Component streaming: binary and text forms, Loaded pass, inherited forms, form resources,
// and malformed input (unknown classes, truncation, random damage).

#include <gtest/gtest.h>

#include <cstring>

#include "platform/classes/TestComponents.h"
#include "platform/rtl/Streams.h"

namespace {

struct StreamingLogScope {
  TEventLog log;
  StreamingLogScope() { gLog = &log; }
  ~StreamingLogScope() { gLog = nullptr; }
};

// Form1 (root) with a collection, a binary property, an integer list, a nested persistent,
// strings, every scalar kind and an event; a non-visual child linking to a control, and a
// control nested in another one that links back to the root.
std::unique_ptr<TTestForm> MakeTree() {
  RegisterTestClasses();
  auto form = std::make_unique<TTestForm>(nullptr);
  form->SetName("Form1");
  form->Width = 300;
  form->Height = -2;
  form->Caption = "Main 'form'\r\nline 2 \xE2\x88\x91 caf\xC3\xA9";
  form->Kind = skSquare;
  form->Options = {shoShadow, shoBordered};
  form->Visible = false;
  form->Ratio = 0.1;
  form->Scale = 2.5f;
  form->Big = Int64(1) << 40;
  form->Letter = 'x';
  form->SetTag(-100000);
  for (int i = 0; i < 2; ++i) {
    auto* item = static_cast<TTestItem*>(form->Items()->Add());
    item->Caption = "item" + std::to_string(i);
    item->Value = 1000 * i;
    item->Ratio = i + 0.5;
  }
  for (int i = 0; i < 256; ++i) form->Data += char(i);
  form->Points = {1, -200, 70000};
  form->Font()->Size = 12;
  form->Font()->Name = "Arial";
  form->Lines()->Add("first");
  form->Lines()->Add("");
  form->Lines()->Add(std::string(100, 'z'));
  form->OnClick = TNotifyEvent(form.get(), &TTestForm::FormClick);

  auto* helper = new TTestComponent(form.get());
  helper->SetName("Helper");
  auto* panel = new TTestControl(form.get());
  panel->SetName("Panel1");
  panel->SetParentComponent(form.get());
  panel->Width = 50;
  auto* button = new TTestControl(form.get());
  button->SetName("Button1");
  button->SetParentComponent(panel);
  button->SetLink(form.get());
  button->OnClick = TNotifyEvent(form.get(), &TTestForm::FormClick);
  helper->SetLink(panel);
  return form;
}

String ToBinary(TComponent* c) {
  TStringStream s;
  WriteComponent(s, c);
  return s.DataString();
}

String BinaryToText(const String& binary) {
  TStringStream in(binary), out;
  ObjectBinaryToText(in, out);
  return out.DataString();
}

String TextToBinary(const String& text) {
  TStringStream in(text), out;
  ObjectTextToBinary(in, out);
  return out.DataString();
}

std::unique_ptr<TComponent> ReadBinary(const String& binary, TComponent* instance = nullptr) {
  TStringStream s(binary);
  TComponent* c = ReadComponent(s, instance);
  return instance ? nullptr : std::unique_ptr<TComponent>(c);
}

void ExpectSameTree(TTestForm* a, TTestForm* b) {
  EXPECT_EQ(ComponentToText(a), ComponentToText(b));
  EXPECT_EQ(a->Caption, b->Caption);
  EXPECT_EQ(a->Data, b->Data);
  EXPECT_EQ(a->Points, b->Points);
  EXPECT_EQ(a->Ratio, b->Ratio);
  EXPECT_EQ(a->Scale, b->Scale);
  EXPECT_EQ(a->Big, b->Big);
  EXPECT_EQ(a->Tag(), b->Tag());
  EXPECT_TRUE(a->Options == b->Options);
  EXPECT_EQ(b->Font()->Size, 12);
  ASSERT_EQ(b->Items()->Count(), 2);
  EXPECT_EQ(b->Items()->Item(1)->Caption, "item1");
  EXPECT_EQ(b->Items()->Item(1)->Value, 1000);
  EXPECT_EQ(b->Items()->Item(1)->Ratio, 1.5);
  EXPECT_EQ(b->Lines()->Text(), a->Lines()->Text());
  ASSERT_EQ(b->ComponentCount(), 3);
  auto* panel = dynamic_cast<TTestControl*>(b->FindComponent("Panel1"));
  auto* button = dynamic_cast<TTestControl*>(b->FindComponent("Button1"));
  auto* helper = dynamic_cast<TTestComponent*>(b->FindComponent("Helper"));
  ASSERT_TRUE(panel && button && helper);
  EXPECT_EQ(panel->GetParentComponent(), b);
  EXPECT_EQ(button->GetParentComponent(), panel);
  EXPECT_EQ(button->Link(), b);
  EXPECT_EQ(helper->Link(), panel);
  button->OnClick(button);
  EXPECT_EQ(b->Clicks, 1);
  for (TTestComponent* c : {static_cast<TTestComponent*>(b), static_cast<TTestComponent*>(panel),
                            static_cast<TTestComponent*>(button), helper}) {
    EXPECT_EQ(c->LoadedCount, 1) << c->Name();
    EXPECT_FALSE(c->ComponentState().Contains(csLoading)) << c->Name();
    EXPECT_FALSE(c->ComponentState().Contains(csReading)) << c->Name();
  }
}

TEST(Streaming, BinaryRoundTripOfATree) {
  auto form = MakeTree();
  String binary = ToBinary(form.get());
  ASSERT_EQ(binary.compare(0, 4, "TPF0"), 0);
  auto copy = ReadBinary(binary);
  auto* copyForm = dynamic_cast<TTestForm*>(copy.get());
  ASSERT_NE(copyForm, nullptr);
  EXPECT_EQ(copyForm->Name(), "Form1");
  ExpectSameTree(form.get(), copyForm);
  EXPECT_EQ(ToBinary(copyForm), binary);
}

TEST(Streaming, TextFormLooksAsExpectedAndRoundTrips) {
  auto form = MakeTree();
  String binary = ToBinary(form.get());
  String text = BinaryToText(binary);
  for (const char* piece :
       {"object Form1: TTestForm\r\n", "  Tag = -100000\r\n", "  Width = 300\r\n",
        "  Kind = skSquare\r\n", "  Options = [shoBordered, shoShadow]\r\n", "  Visible = False\r\n",
        "  Ratio = 0.1\r\n", "  Scale = 2.5s\r\n", "  Big = 1099511627776\r\n",
        "  Caption = 'Main ''form'''#13#10'line 2 '#8721' caf'#233\r\n", "  Items = <\r\n    item\r\n      Caption = 'item0'\r\n      Ratio = 0.5\r\n    end\r\n",
        "  Font.Name = 'Arial'\r\n  Font.Size = 12\r\n", "  Lines.Strings = (\r\n    'first'\r\n    ''\r\n",
        "  OnClick = FormClick\r\n", "  Data = {\r\n    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\r\n",
        "  Points = (\r\n    1\r\n    -200\r\n    70000)\r\n", "  object Helper: TTestComponent\r\n    Items = <>\r\n    Font.Name = 'Tahoma'\r\n    Link = Panel1\r\n  end\r\n",
        "    object Button1: TTestControl\r\n      Items = <>\r\n      Font.Name = 'Tahoma'\r\n      Link = Owner\r\n", "    end\r\n  end\r\nend\r\n"})
    EXPECT_NE(text.find(piece), String::npos) << piece << "\n---\n" << text;
  // Long strings are split into " +" lines.
  EXPECT_NE(text.find("' +\r\n"), String::npos);
  // Text back to binary gives the same bytes; reading the text gives the same tree.
  EXPECT_EQ(TextToBinary(text), binary);
  std::unique_ptr<TComponent> copy(TextToComponent(text));
  ExpectSameTree(form.get(), dynamic_cast<TTestForm*>(copy.get()));
}

TEST(Streaming, TextFormAcceptsHandWrittenVariants) {
  RegisterTestClasses();
  String text =
      "object F: TTestForm\n"
      "  Width = $10\n"
      "  Caption = 'a' + #$41 +\n    'b'#10\n"
      "  Ratio = -2.5E-3\n"
      "  Options = []\n"
      "  Items = <\n    item [3]\n      Value = 7\n    end>\n"
      "  Data = {\n  00ff\n  10 }\n"
      "  object P: TTestControl [0]\n  end\n"
      "end";
  std::unique_ptr<TComponent> c(TextToComponent(text));
  auto* f = dynamic_cast<TTestForm*>(c.get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Width, 16);
  EXPECT_EQ(f->Caption, "aAb\n");
  EXPECT_EQ(f->Ratio, -2.5E-3);
  EXPECT_TRUE(f->Options.Empty());
  ASSERT_EQ(f->Items()->Count(), 1);
  EXPECT_EQ(f->Items()->Item(0)->Value, 7);
  EXPECT_EQ(f->Data, String("\x00\xff\x10", 3));
  EXPECT_EQ(f->ComponentCount(), 1);
}

TEST(Streaming, VariantAndCurrencyProperties) {
  RegisterTestClasses();
  struct Row {
    Variant Value;
    const char* Text;
  } rows[] = {{Null(), "Null"},
              {Variant(int(-5)), "-5"},
              {Variant(70000), "70000"},
              {Variant(static_cast<long long>(1) << 40), "1099511627776"},
              {Variant(2.5), "2.5"},
              {Variant(true), "True"},
              {Variant(String("x'y")), "'x''y'"},
              {Variant(Currency::FromRaw(12345)), "1.2345c"}};
  for (const Row& r : rows) {
    TTestForm form(nullptr);
    form.SetName("F");
    form.Value = r.Value;
    form.Price = Currency::FromRaw(INT64_MAX - 1);  // exact, beyond a double's precision
    String text = ComponentToText(&form);
    EXPECT_NE(text.find(String("  Value = ") + r.Text + "\r\n"), String::npos) << text;
    EXPECT_NE(text.find("  Price = 922337203685477.5806c\r\n"), String::npos) << text;
    std::unique_ptr<TComponent> copy(TextToComponent(text));
    auto* f = static_cast<TTestForm*>(copy.get());
    EXPECT_EQ(f->Value.VarType() == varNull, r.Value.VarType() == varNull) << r.Text;
    if (!r.Value.IsNull()) {
      EXPECT_TRUE(f->Value == r.Value) << r.Text;
    }
    EXPECT_EQ(f->Price.Raw(), INT64_MAX - 1);
  }
  TTestForm empty(nullptr);
  EXPECT_EQ(ComponentToText(&empty).find("Value"), String::npos);  // Empty is not stored
  SetPropValue(&empty, "Value", "abc");
  EXPECT_EQ(GetPropValue(&empty, "Value"), "abc");
  EXPECT_EQ(GetVariantProp(&empty, "Value").AsString(), "abc");
}

TEST(Streaming, NamedIntegerConstants) {
  RegisterTestClasses();
  RegisterIntegerConsts("TColor", {{0x0000FF, "clRed"}, {-2147483633, "clBtnFace"}});
  TTestForm form(nullptr);
  form.SetName("F");
  form.Color = -2147483633;
  String text = ComponentToText(&form);
  EXPECT_NE(text.find("  Color = clBtnFace\r\n"), String::npos) << text;
  std::unique_ptr<TComponent> copy(TextToComponent(text));
  EXPECT_EQ(static_cast<TTestForm*>(copy.get())->Color, -2147483633);
  form.Color = 12345;  // no name: a number
  EXPECT_NE(ComponentToText(&form).find("  Color = 12345\r\n"), String::npos);
  std::unique_ptr<TComponent> red(TextToComponent("object F: TTestForm\n  Color = CLRED\nend\n"));
  EXPECT_EQ(static_cast<TTestForm*>(red.get())->Color, 0xFF);
  EXPECT_THROW(TextToComponent("object F: TTestForm\n  Color = clNope\nend\n"), EReadError);
  SetPropValue(&form, "Color", "clRed");
  EXPECT_EQ(form.Color, 0xFF);
  Integer v = 0;
  EXPECT_TRUE(IdentToInt("", "clbtnface", v));
  EXPECT_EQ(v, -2147483633);
  String name;
  EXPECT_FALSE(IntToIdent("TCursor", 0xFF, name));
}

TEST(Streaming, ReadIntoExistingInstanceAndInheritedComponents) {
  auto form = MakeTree();
  String binary = ToBinary(form.get());
  TTestForm target(nullptr);
  target.Width = 1;
  ReadBinary(binary, &target);
  EXPECT_EQ(target.Name(), "Form1");
  ExpectSameTree(form.get(), &target);

  // "inherited" changes the existing component of that name instead of creating one.
  String text =
      "inherited Form1: TTestForm\n"
      "  Width = 5\n"
      "  inherited Panel1: TTestControl\n    Width = 9\n"
      "    inherited Button1: TTestControl\n    end\n"
      "  end\n"
      "end\n";
  TStringStream in(text), bin;
  ObjectTextToBinary(in, bin);
  bin.SetPosition(0);
  ReadComponent(bin, &target);
  EXPECT_EQ(target.Width, 5);
  EXPECT_EQ(target.ComponentCount(), 3);
  EXPECT_EQ(static_cast<TTestControl*>(target.FindComponent("Panel1"))->Width, 9);
  EXPECT_EQ(static_cast<TTestComponent*>(target.FindComponent("Panel1"))->LoadedCount, 2);

  String missing = "inherited Form1: TTestForm\n  inherited Nope: TTestControl\n  end\nend\n";
  try {
    TextToComponent(missing, &target);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find("Ancestor for 'Nope' not found"), std::string::npos);
  }
}

TEST(Streaming, WriteDescendentStoresOnlyDifferences) {
  auto ancestor = MakeTree();
  auto descendant = MakeTree();
  descendant->Width = 301;
  static_cast<TTestControl*>(descendant->FindComponent("Panel1"))->Caption = "changed";
  TStringStream s;
  WriteDescendent(s, descendant.get(), ancestor.get());
  String text = BinaryToText(s.DataString());
  EXPECT_EQ(text.find("inherited Form1: TTestForm\r\n  Width = 301\r\n"), 0u) << text;
  EXPECT_NE(text.find("inherited Panel1: TTestControl\r\n    Caption = 'changed'\r\n"), String::npos) << text;
  EXPECT_EQ(text.find("Kind ="), String::npos) << text;
  EXPECT_EQ(text.find("Font."), String::npos) << text;
  EXPECT_EQ(text.find("Items ="), String::npos) << text;
  EXPECT_EQ(text.find("Lines."), String::npos) << text;
  static_cast<TTestItem*>(descendant->Items()->Items(1))->Value = 5;
  TStringStream s2;
  WriteDescendent(s2, descendant.get(), ancestor.get());
  text = BinaryToText(s2.DataString());
  EXPECT_NE(text.find("  Items = <\r\n"), String::npos) << text;
}

TEST(Streaming, ReferencesToOtherRootsGoThroughTheGlobalFinders) {
  RegisterTestClasses();
  TTestForm other(nullptr);
  other.SetName("OtherForm");
  auto* target = new TTestComponent(&other);
  target->SetName("Target");
  TTestForm form(nullptr);
  form.SetName("Form1");
  form.SetLink(target);
  String text = ComponentToText(&form);
  EXPECT_NE(text.find("  Link = OtherForm.Target\r\n"), String::npos) << text;
  std::unique_ptr<TComponent> unresolved(TextToComponent(text));
  EXPECT_EQ(static_cast<TTestForm*>(unresolved.get())->Link(), nullptr);  // nobody knows it
  Integer h = RegisterFindGlobalComponentProc(
      [&](const String& name) -> TComponent* { return name == "OtherForm" ? &other : nullptr; });
  std::unique_ptr<TComponent> resolved(TextToComponent(text));
  EXPECT_EQ(static_cast<TTestForm*>(resolved.get())->Link(), target);
  UnregisterFindGlobalComponentProc(h);
  EXPECT_EQ(FindGlobalComponent("OtherForm"), nullptr);
}

TEST(Streaming, FormResourcesAndLoadedOncePerComponent) {
  StreamingLogScope scope;
  RegisterTestClasses();
  RegisterFormResource("TTestForm",
                       "object TestForm: TTestForm\n"
                       "  Caption = 'From resource'\n"
                       "  object Helper: TTestComponent\n  end\n"
                       "  object Panel1: TTestControl\n    object Button1: TTestControl\n    end\n  end\n"
                       "end\n");
  EXPECT_TRUE(FindFormResource("ttestform"));
  EXPECT_FALSE(FindFormResource("TOther"));
  TTestForm form(nullptr);
  EXPECT_TRUE(InitInheritedComponent(&form, TTestComponent::StaticClass()));
  EXPECT_EQ(form.Caption, "From resource");
  EXPECT_EQ(form.ComponentCount(), 3);
  std::vector<std::string> expected = {"loaded TestForm", "loaded Helper", "loaded Panel1",
                                       "loaded Button1"};
  EXPECT_EQ(scope.log.Lines, expected);
  EXPECT_FALSE(ReadComponentRes("TOther", &form));
  UnregisterFormResource("TTestForm");
  EXPECT_FALSE(FindFormResource("TTestForm"));
}

// A reference between siblings resolved while reading: the owner frees the target first (the
// latest first) and the referring sibling hears of it.
TEST(Streaming, ASiblingReferenceReadFromTextHearsItsTargetFreedByTheOwner) {
  StreamingLogScope scope;
  RegisterTestClasses();
  {
    TTestForm form(nullptr);
    TextToComponent("object TestForm: TTestForm\n"
                    "  object Helper: TTestComponent\n    Link = Target\n  end\n"
                    "  object Target: TTestComponent\n  end\n"
                    "end\n",
                    &form);
    auto* helper = static_cast<TTestComponent*>(form.FindComponent("Helper"));
    ASSERT_NE(helper, nullptr);
    ASSERT_EQ(helper->Link(), form.FindComponent("Target"));
    scope.log.Lines.clear();
  }
  EXPECT_NE(std::find(scope.log.Lines.begin(), scope.log.Lines.end(), "Helper lost link"), scope.log.Lines.end());
}

TEST(Streaming, UnknownPropertiesRaiseOrAreSkippedByTheErrorHandler) {
  RegisterTestClasses();
  String text = "object F: TTestForm\n  Gone = (\n    1\n    'x')\n  Width = 4\nend\n";
  try {
    TextToComponent(text);
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Error reading F.Gone: Property Gone does not exist");
  }
  TStringStream in(text), bin;
  ObjectTextToBinary(in, bin);
  bin.SetPosition(0);
  TReader reader(&bin);
  std::vector<std::string> messages;
  struct THandler {
    std::vector<std::string>* Out;
    void OnError(TReader*, const String& m, bool& handled) {
      Out->push_back(m);
      handled = true;
    }
  } handler{&messages};
  reader.OnError = Event<void(TReader*, const String&, bool&)>(&handler, &THandler::OnError);
  std::unique_ptr<TComponent> c(reader.ReadRootComponent(nullptr));
  EXPECT_EQ(static_cast<TTestForm*>(c.get())->Width, 4);
  EXPECT_EQ(messages.size(), 1u);

  // A bad enumeration name and a method that the root does not publish.
  for (const char* bad : {"object F: TTestForm\n  Kind = skOval\nend\n",
                          "object F: TTestForm\n  OnClick = NoSuchHandler\nend\n",
                          "object F: TTestForm\n  Width = 'text'\nend\n"})
    EXPECT_THROW(TextToComponent(bad), EReadError) << bad;
}

namespace {

// Stores a value of its own beside its string list, under the list's name ("Lines.Marks"),
// as a holder does whose list has nothing but its strings to stream.
class TMarkedLines : public TTestComponent {
  BX_CLASS(TMarkedLines, TTestComponent)
public:
  explicit TMarkedLines(TComponent* AOwner) : TTestComponent(AOwner) {}
  void DefineProperties(TFiler* Filer) override {
    TTestComponent::DefineProperties(Filer);
    Filer->DefineProperty(
        "Lines.Marks",
        [this](TReader* R) {
          Marks.clear();
          R->ReadListBegin();
          while (!R->EndOfList()) Marks.push_back(R->ReadInteger());
          R->ReadListEnd();
        },
        [this](TWriter* W) {
          W->WriteListBegin();
          for (Integer m : Marks) W->WriteInteger(m);
          W->WriteListEnd();
        },
        !Marks.empty());
  }
  std::vector<Integer> Marks;
};

}  // namespace

TEST(Streaming, AValueStoredBesideAStringListReadsBack) {
  RegisterTestClasses();
  RegisterClass(TMarkedLines::StaticClass());
  TMarkedLines original(nullptr);
  original.SetName("Marked");
  original.Lines()->Add("first");
  original.Lines()->Add("second");
  original.Marks = {2, 0};
  const String text = ComponentToText(&original);
  EXPECT_NE(text.find("  Lines.Strings = (\r\n"), String::npos) << text;
  EXPECT_NE(text.find("  Lines.Marks = (\r\n    2\r\n    0)\r\n"), String::npos) << text;
  std::unique_ptr<TComponent> copy(TextToComponent(text));
  auto* marked = dynamic_cast<TMarkedLines*>(copy.get());
  ASSERT_TRUE(marked);
  EXPECT_EQ(marked->Lines()->Count(), 2);
  EXPECT_EQ(marked->Marks, (std::vector<Integer>{2, 0}));
  // A name under the list that nobody defines is still an unknown property, named whole.
  try {
    TextToComponent("object M: TMarkedLines\n  Lines.Other = 1\nend\n");
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Error reading M.Lines.Other: Property Lines.Other does not exist");
  }
  UnRegisterClass(TMarkedLines::StaticClass());
}

TEST(Streaming, UnknownClassLeavesNothingBehind) {
  StreamingLogScope scope;
  RegisterTestClasses();
  String text =
      "object F: TTestForm\n"
      "  object A: TTestComponent\n  end\n"
      "  object B: TTestControl\n"
      "    object C: TNoSuchClass\n    end\n"
      "  end\n"
      "end\n";
  try {
    TextToComponent(text);
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_STREQ(e.what(), "Class TNoSuchClass not found");
  }
  // Everything created was freed again (the sanitizer would report a leak otherwise).
  EXPECT_EQ(std::count(scope.log.Lines.begin(), scope.log.Lines.end(), "destroy F"), 1);
  EXPECT_EQ(std::count(scope.log.Lines.begin(), scope.log.Lines.end(), "destroy A"), 1);

  // Into an existing root: the children read so far are freed, the root stays usable.
  TTestForm target(nullptr);
  auto* keep = new TTestComponent(&target);
  keep->SetName("Keep");
  EXPECT_THROW(TextToComponent(text, &target), EClassNotFound);
  EXPECT_EQ(target.ComponentCount(), 1);
  EXPECT_EQ(target.Components(0), keep);
  EXPECT_FALSE(target.ComponentState().Contains(csLoading));
  EXPECT_FALSE(target.ComponentState().Contains(csReading));

  // A root class that is unknown.
  EXPECT_THROW(TextToComponent("object X: TUnknownRoot\nend\n"), EClassNotFound);
}

TEST(Streaming, EveryTruncationRaisesAndLeavesNothing) {
  auto form = MakeTree();
  String binary = ToBinary(form.get());
  TTestForm target(nullptr);
  for (size_t n = 0; n < binary.size(); ++n) {
    String cut = binary.substr(0, n);
    EXPECT_THROW(ReadBinary(cut), Exception) << n;
    EXPECT_THROW(ReadBinary(cut, &target), Exception) << n;
    ASSERT_EQ(target.ComponentCount(), 0) << n;
    EXPECT_THROW(BinaryToText(cut), Exception) << n;
  }
  String text = BinaryToText(binary);
  for (size_t n = 0; n + 1 < text.size(); n += 7) EXPECT_THROW(TextToBinary(text.substr(0, n)), Exception) << n;
}

TEST(Streaming, MalformedInputGivesClearErrors) {
  RegisterTestClasses();
  struct Case {
    String Text;
    const char* Message;
  } cases[] = {
      {"object F: TTestForm\n  Width = \nend", "Identifier expected on line 3"},
      {"object F: TTestForm\n  Width = ;\nend", "Invalid property value on line 2"},
      {"object F TTestForm\nend", "'=' expected on line 2"},
      {"object F: TTestForm\n  Caption = 'abc\nend", "Unterminated string on line 2"},
      {"object F: TTestForm\n  Data = {0G}\nend", "Invalid binary value on line 2"},
      {"object F: TTestForm\n  Data = {0}\nend", "Invalid binary value on line 2"},
      {"object F: TTestForm\n  Width = 99999999999999999999\nend", "Invalid integer on line 2"},
      {"object F: TTestForm\n  Caption = #1114112\nend", "Invalid string constant on line 2"},
      {"thing F: TTestForm\nend", "Object expected on line 1"},
  };
  for (const Case& c : cases) {
    try {
      TextToBinary(c.Text);
      ADD_FAILURE() << c.Text;
    } catch (const EParserError& e) {
      EXPECT_STREQ(e.what(), c.Message) << c.Text;
    }
  }
  try {
    ReadBinary("TPF1");
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Invalid stream format (at byte 0)");
  }
  // Deep nesting is refused instead of exhausting the stack.
  String deep = "object F: TTestForm\n  Points = ";
  for (int i = 0; i < 5000; ++i) deep += "(";
  EXPECT_THROW(TextToBinary(deep), EParserError);
  String deepBinary = "TPF0\x09TTestForm\x01" "F\x06Points";
  deepBinary += String(100000, '\x01');
  EXPECT_THROW(ReadBinary(deepBinary), EReadError);
  EXPECT_THROW(BinaryToText(deepBinary), EReadError);
  // A length larger than the data left is refused before anything is allocated.
  String huge = "TPF0\x09TTestForm\x01" "F\x04" "Data\x0a\xff\xff\xff\x7f";
  EXPECT_THROW(ReadBinary(huge), EReadError);
  EXPECT_THROW(BinaryToText(huge), EReadError);
}

// Deterministic generator for the damage tests.
struct TLcg {
  uint64_t State;
  uint32_t Next() {
    State = State * 6364136223846793005ULL + 1442695040888963407ULL;
    return uint32_t(State >> 33);
  }
  uint32_t Below(uint32_t n) { return n ? Next() % n : 0; }
};

String Mutate(const String& s, TLcg& r) {
  String m = s;
  uint32_t edits = 1 + r.Below(4);
  for (uint32_t e = 0; e < edits && !m.empty(); ++e) {
    uint32_t pos = r.Below(uint32_t(m.size()));
    switch (r.Below(5)) {
      case 0:
        m[pos] = char(r.Next());
        break;
      case 1:
        m[pos] = char(m[pos] ^ (1 << r.Below(8)));
        break;
      case 2:
        m.erase(pos, 1 + r.Below(8));
        break;
      case 3:
        m.insert(pos, 1, char(r.Next()));
        break;
      default:
        m.insert(pos, m.substr(r.Below(uint32_t(m.size())), r.Below(16)));
    }
  }
  return m;
}

TEST(Streaming, RandomlyDamagedInputNeverCrashes) {
  auto form = MakeTree();
  String binary = ToBinary(form.get());
  String text = BinaryToText(binary);
  TLcg r{12345};
  TTestForm target(nullptr);
  int readOk = 0;
  for (int i = 0; i < 1000; ++i) {
    String damaged = Mutate(binary, r);
    try {
      ReadBinary(damaged);
      ++readOk;
    } catch (const Exception&) {
    }
    try {
      ReadBinary(damaged, &target);
    } catch (const Exception&) {
    }
    target.DestroyComponents();
    try {
      BinaryToText(damaged);
    } catch (const Exception&) {
    }
    String damagedText = Mutate(text, r);
    try {
      String b = TextToBinary(damagedText);
      ReadBinary(b);
    } catch (const Exception&) {
    }
  }
  // Random bytes after a valid signature.
  for (int i = 0; i < 300; ++i) {
    String junk = "TPF0";
    uint32_t n = r.Below(200);
    for (uint32_t k = 0; k < n; ++k) junk += char(r.Next());
    try {
      ReadBinary(junk);
    } catch (const Exception&) {
    }
    try {
      BinaryToText(junk);
    } catch (const Exception&) {
    }
  }
  EXPECT_GT(readOk, 0);  // some damage is harmless (a changed value)
}

}  // namespace

// Objects, lists and collections nest in the text form up to the converter's limit (the
// converter keeps its own stack of them); one level more is refused with a message.
TEST(TextForm, NestingUpToTheLimitConvertsAndOneMoreIsRefused) {
  auto Nested = [](int Objects, int Lists) {
    String Text;
    for (int I = 0; I < Objects; ++I) Text += "object O" + std::to_string(I) + ": TComponent\n";
    Text += "  Tag = " + String(size_t(Lists), '(') + "1" + String(size_t(Lists), ')') + "\n";
    Text += "  Items = <\n    item\n      Value = (<item Inner = 2 end>)\n    end>\n";
    for (int I = 0; I < Objects; ++I) Text += "end\n";
    return Text;
  };
  // 60 objects, then a value 40 lists deep: 100 levels.
  const String Binary = TextToBinary(Nested(60, 39));
  const String Back = BinaryToText(Binary);
  EXPECT_EQ(TextToBinary(Back), Binary);
  EXPECT_NE(Back.find("Inner = 2"), String::npos);
  try {
    TextToBinary(Nested(60, 40));
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) {
    EXPECT_NE(E.Message().find("Nesting too deep"), String::npos) << E.Message();
  }
  EXPECT_THROW(TextToBinary(Nested(101, 0)), Exception);
}
