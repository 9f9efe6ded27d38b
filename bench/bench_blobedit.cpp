// The blob editor's display texts: the first line of memo values of 1 KB (10 000 and 100 000 of
// them, as a grid column shows them), and of one value of 10 MB whose first line is short. The
// text is taken up to the first line break only, so a value costs its first line, not its size.
//
// Then one editor on a form with memo values of 1 MB and 10 MB of KML text (placemarks with
// their tags and 6-decimal coordinates): setting the value and showing it (the first line, and
// the icon), opening the popup memo on it and closing it again. Three texts: many lines headed by
// the XML declaration, many lines headed by a short tag line, and the whole text on one line.
// Showing and opening should cost what is on screen, not the size of the value.
//
// Each benchmark reports "ns_per_op"; the table at the end gives the growth from 10 000 to
// 100 000 values (1 means it does not grow with the count), and from 1 MB to 10 MB for the editor
// (1 means it does not grow with the size).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchGrowth.h"
#include "BenchScreen.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Forms.h"
#include "ui/editors/cxEdit.h"
#include "ui/editorset/cxBlobEdit.h"

using benchgrowth::Report;
using benchgrowth::Since;

namespace {

// A memo of about ASize bytes: a 60-character first line, then lines of 70.
String MemoText(size_t ASize, int ASeed) {
  String text = "Apron " + std::to_string(ASeed) + " ";
  text.resize(60, 'a');
  while (text.size() < ASize) {
    text += "\r\n";
    text.append(70, char('a' + (text.size() % 26)));
  }
  text.resize(ASize);
  return text;
}

void BM_MemoDisplayTexts(benchmark::State& state) {
  const int n = int(state.range(0));
  std::vector<Variant> values;
  values.reserve(size_t(n));
  for (int i = 0; i < n; ++i) values.emplace_back(MemoText(1024, i));
  TcxBlobEditProperties properties(nullptr);
  properties.SetBlobEditKind(bekMemo);
  properties.SetBlobPaintStyle(bpsText);
  for (auto _ : state) {
    size_t total = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const Variant& v : values) total += GetBlobDisplayText(v, &properties, false).size();
    Report(state, "memo display text (1 KB values)", Since(start) / double(n));
    const auto start2 = std::chrono::steady_clock::now();
    for (const Variant& v : values) total += properties.GetDisplayText(v).size();
    Report(state, "properties' display text (1 KB values)", Since(start2) / double(n));
    benchmark::DoNotOptimize(total);
  }
}

void BM_HugeMemoDisplayText(benchmark::State& state) {
  const Variant value(MemoText(10 * 1024 * 1024, 1));
  TcxBlobEditProperties properties(nullptr);
  properties.SetBlobEditKind(bekMemo);
  properties.SetBlobPaintStyle(bpsText);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const String text = GetBlobDisplayText(value, &properties, false);
    state.counters["ns_per_op"] = Since(start);
    benchmark::DoNotOptimize(text);
  }
}

// ---- One editor with a large value ----------------------------------------------------------

enum TKmlHead { khDeclaration, khTagLine, khOneLine };

// About ASize bytes of KML: placemarks in folders, each with a tag of the sample tags file in its
// description and a ring of 6-decimal coordinates around an airfield.
String KmlText(size_t ASize, TKmlHead AHead) {
  static const char* const Tags[] = {"Road_2Lane", "Freeway",  "AirportBoundary", "Exclude",
                                     "Forest",     "Lake",     "Runway",          "Taxiway"};
  const char* Break = AHead == khOneLine ? " " : "\r\n";
  String text = AHead == khTagLine ? String("Road_2Lane") + Break : String();
  text += String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + Break +
          "<kml xmlns=\"http://www.opengis.net/kml/2.2\">" + Break + "<Document>" + Break;
  char coordinate[64];
  for (int i = 0; text.size() < ASize; ++i) {
    if (i % 100 == 0) text += String("<Folder><name>Area ") + std::to_string(i / 100) + "</name>" + Break;
    text += String("<Placemark><name>Feature ") + std::to_string(i) + "</name>" + Break;
    text += String("<description>") + Tags[i % 8] + "</description>" + Break;
    text += String("<Polygon><outerBoundaryIs><LinearRing><coordinates>") + Break;
    for (int v = 0; v < 8; ++v) {
      const double lon = 8.5 + 0.0001 * (i % 977) + 0.00037 * v, lat = 47.2 + 0.0001 * (i % 613) + 0.00021 * (v % 3);
      std::snprintf(coordinate, sizeof coordinate, "%.6f,%.6f,0 ", lon, lat);
      text += coordinate;
    }
    text += String(Break) + "</coordinates></LinearRing></outerBoundaryIs></Polygon></Placemark>" + Break;
    if (i % 100 == 99) text += String("</Folder>") + Break;
  }
  return text;
}

const char* HeadName(TKmlHead AHead) {
  switch (AHead) {
    case khDeclaration: return "declaration";
    case khTagLine: return "tag line";
    default: return "one line";
  }
}

// Arguments: the size in megabytes, the kind of head, the paint style.
void BM_BlobEditLargeValue(benchmark::State& state) {
  const size_t megabytes = size_t(state.range(0));
  const auto head = TKmlHead(state.range(1));
  const auto style = TcxBlobPaintStyle(state.range(2));
  const Variant value(KmlText(megabytes * 1024 * 1024, head));
  const std::string what = std::string(style == bpsText ? "text" : "icon") + ", " + HeadName(head);
  benchscreen::TScreenScope screen;
  cxBlobEditStart();
  {
    TForm form(nullptr, 0);
    form.SetBounds(0, 0, 400, 300);
    auto* edit = new TcxBlobEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 200, 21);
    edit->Properties()->SetBlobEditKind(bekMemo);
    edit->Properties()->SetBlobPaintStyle(style);
    form.Show();
    edit->SetFocus();
    auto Pump = [] {
      Application().ProcessMessages();
      UpdateScreen();
      Application().ProcessMessages();
    };
    Pump();
    for (auto _ : state) {
      edit->SetEditValue(Null());
      Pump();
      auto start = std::chrono::steady_clock::now();
      edit->SetEditValue(value);
      Pump();
      const double show = Since(start);
      start = std::chrono::steady_clock::now();
      edit->SetDroppedDown(true);
      Pump();
      const double open = Since(start);
      start = std::chrono::steady_clock::now();
      edit->SetDroppedDown(false);
      Pump();
      const double close = Since(start);
      state.counters["show_ms"] = show / 1e6;
      state.counters["open_ms"] = open / 1e6;
      state.counters["close_ms"] = close / 1e6;
      // The growth table reads the sizes as counts: 1 and 10 megabytes.
      auto& best = benchgrowth::Results();
      for (const auto& [name, ns] : {std::pair{"set and show (" + what + ")", show},
                                    std::pair{"open the popup (" + what + ")", open},
                                    std::pair{"close the popup (" + what + ")", close}}) {
        double& slot = best[name][int64_t(megabytes)];
        if (slot == 0 || ns < slot) slot = ns;
      }
    }
  }
  cxBlobEditStop();
}

BENCHMARK(BM_MemoDisplayTexts)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HugeMemoDisplayText)->Unit(benchmark::kMicrosecond)->Iterations(10);
BENCHMARK(BM_BlobEditLargeValue)
    ->ArgsProduct({{1, 10}, {khDeclaration, khTagLine, khOneLine}, {bpsText}})
    ->ArgsProduct({{1, 10}, {khTagLine}, {bpsIcon}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchgrowth::PrintGrowthTable("10 000 / 1 MB", "100 000 / 10 MB");
  benchmark::Shutdown();
  return 0;
}
