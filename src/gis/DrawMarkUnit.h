#pragma once
// Graphic styles of the GIS library: the pen, the brush with sixteen 8x8 fill patterns beyond
// the platform's hatches, the point mark (twenty drawn kinds or a symbol-font character) and
// the label settings of one shape, shape list or layer, with their 17-byte stream form; and the
// colour-class settings of thematic display.
//
// Extended line styles: 0..6 are the platform pen styles; above 6 a line is drawn cased (a
// widened outline and a centre line). The platform style a line style stands for is 0..6 as
// they are, 7..18 minus 7, 19 and above minus 13; numbers the platform has no pen style for are
// kept for the drawing rules and drawn solid.
//
// Fill styles: 0..7 the platform brush styles, 8..23 the patterns, 24 a pattern drawn by
// OnDrawPattern, 25 and above an empty pattern (all background colour).

#include <memory>

#include "platform/vcl/Graphics.h"

class TGraphicStyles;

class TGraphicStylesPen : public TPen {
  BX_CLASS(TGraphicStylesPen, TPen)
public:
  TGraphicStylesPen() = default;
  void Assign(TPersistent* Source) override;

  Byte LineStyle() const { return FLineStyle; }
  void SetLineStyle(Byte Value);
  // The platform pen style LineStyle stands for, as a number (it may exceed the platform's).
  int DerivedStyle() const { return DerivedPenStyle(FLineStyle); }
  static int DerivedPenStyle(Byte LineStyle);

private:
  Byte FLineStyle = 0;
};

class TGraphicStylesBrush : public TBrush {
  BX_CLASS(TGraphicStylesBrush, TBrush)
public:
  explicit TGraphicStylesBrush(TGraphicStyles* Owner);
  ~TGraphicStylesBrush() override;
  void Assign(TPersistent* Source) override;

  // The style's fill colour; the platform brush colour follows it.
  TColor Color() const { return FFillColor; }
  void SetColor(TColor Value);
  // Colour of the pattern pixels that are not set.
  TColor BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(TColor Value);
  Byte FillStyle() const { return FFillStyle; }
  void SetFillStyle(Byte Value);
  TGraphicStyles* Owner() const { return FOwner; }
  // The 8x8 pattern (made on first use; white is its transparent colour).
  TBitmap* PatternBitmap();
  // Draws fill style 24 into PatternBitmap.
  TNotifyEvent OnDrawPattern;

private:
  void RebuildPattern(Byte Style);
  TGraphicStyles* FOwner;
  TColor FBackgroundColor = clWhite;
  TColor FFillColor = clWhite;
  Byte FFillStyle = 0;
  std::unique_ptr<TBitmap> FPatternBitmap;
};

// The rows of the 8x8 fill patterns 8..23, top row first, bit 7 the leftmost pixel.
const Byte* FillPatternRows(Byte Style);  // nullptr outside 8..23

class TSVOLabels : public TPersistent {
  BX_CLASS(TSVOLabels, TPersistent)
public:
  TSVOLabels();
  ~TSVOLabels() override;

  int Angle() const { return FAngle; }
  void SetAngle(int Value) { FAngle = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  TFont* Font() const { return FFont.get(); }
  Byte Position() const { return FPosition; }
  void SetPosition(Byte Value) { FPosition = Value; }
  const String& Text() const { return FText; }
  void SetText(const String& Value) { FText = Value; }

  // The top-left corner of the text placed at P by Position, Offset apart (in the canvas's font).
  TPoint TextOrigin(int Offset, const TPoint& P, TCanvas* Canvas) const;
  // Draws Text at P with a clear brush; a non-zero Angle draws it rotated in a copy of Font.
  void DrawLabel(int Offset, const TPoint& P, TCanvas* Canvas);

private:
  int FAngle = 0;
  bool FVisible = false;
  std::unique_ptr<TFont> FFont;
  Byte FPosition = 0;
  String FText;
};

// Colour classes of thematic display.
class TSVOShapeColors : public TObject {
  BX_CLASS(TSVOShapeColors, TObject)
public:
  int ColorCount() const { return FColorCount; }
  // N when N > 0, else 1.
  void SetColorCount(int N) { FColorCount = N > 0 ? N : 1; }
  TColor StartColor = clYellow;
  TColor EndColor = clFuchsia;

private:
  int FColorCount = 1;
};

using TDrawPointEvent = Event<void(TObject* Sender, TCanvas* Canvas, TPoint P, int Size)>;

class TGraphicStyles : public TPersistent {
  BX_CLASS(TGraphicStyles, TPersistent)
public:
  // Defaults: circle marks of size 2, "A" in the symbol font, a black solid pen, a solid brush
  // of a random colour (drawn from the platform's generator; black only when drawn twice).
  TGraphicStyles();
  ~TGraphicStyles() override;

  // AssignStyles for another style; anything else as the platform does.
  void Assign(TPersistent* Source) override;
  // Copies everything but the labels and the events.
  void AssignStyles(TGraphicStyles* Source);

  Byte MarkChar() const { return FMarkChar; }
  void SetMarkChar(Byte Value) { FMarkChar = Value; }
  Byte LayerStyle() const { return FLayerStyle; }
  void SetLayerStyle(Byte Value) { FLayerStyle = Value; }
  TFont* MarkFont();
  TSVOLabels* Labels();
  bool HasLabels() const { return FLabels != nullptr; }
  Byte PointKind() const { return FPointKind; }
  void SetPointKind(Byte Value) { FPointKind = Value; }
  bool FillShape() const { return FFillShape; }
  void SetFillShape(bool Value) { FFillShape = Value; }
  int PointSize() const { return FPointSize; }
  void SetPointSize(int Value) { FPointSize = Value; }
  TGraphicStylesPen* Pen() const { return FPen.get(); }
  TGraphicStylesBrush* Brush() const { return FBrush.get(); }
  // The pen colour of a selected shape.
  TColor SelectionColor() const { return FSelectionColor; }
  void SetSelectionColor(TColor Value) { FSelectionColor = Value; }
  TDrawPointEvent OnDrawPoint;

  // Draws the mark of PointKind centred on P with the canvas's pen and brush (pen made solid).
  virtual void DrawPoint(TObject* Sender, TCanvas* Canvas, const TPoint& P);
  // How far (pixels) the mark reaches from its centre.
  int MarkReach() const { return FPointSize + 3; }

  // The 17-byte stream form, written whatever the version.
  void SaveToStream(int Version, TStream& Stream);
  // Reads the stream form when Version >= 100 (nothing below). A short stream raises
  // EReadError and changes nothing.
  bool LoadFromStream(int Version, TStream& Stream);

private:
  void DrawMarkShape(TCanvas* Canvas, int Kind, const TPoint& P);
  Byte FMarkChar = 65;
  Byte FLayerStyle = 0;
  std::unique_ptr<TFont> FMarkFont;
  std::unique_ptr<TSVOLabels> FLabels;
  Byte FPointKind = 0;
  bool FFillShape = true;
  int FPointSize = 2;
  std::unique_ptr<TGraphicStylesPen> FPen;
  std::unique_ptr<TGraphicStylesBrush> FBrush;
  TColor FSelectionColor = clYellow;
};
