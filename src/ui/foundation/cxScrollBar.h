#pragma once
// A scroll bar that draws itself through the look-and-feel painter, so that it matches the
// control around it in every look. It hit-tests its own parts, repeats arrow and page clicks
// while the button is held (at once, after 400 ms, then every 60 ms while the cursor stays on
// the part), tracks its thumb (snapping back when the mouse strays too far, unless
// UnlimitedTracking), and reports every step with the platform's scroll codes through OnScroll.

#include <memory>

#include "platform/vcl/StdCtrls.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/cxLookAndFeels.h"

class TcxTimer;
class TcxCanvas;
class TdxThemeChangedNotificator;

// The parts of a bar; the order is that of the painter's scroll-bar elements.
enum TcxScrollBarPartKind { spkNone, spkFirstArrow, spkSecondArrow, spkThumb, spkPageBefore, spkPageAfter };

class TcxScrollBar : public TCustomControl {
  BX_CLASS(TcxScrollBar, TCustomControl)
public:
  static void PublishProperties(TPublisher<TcxScrollBar>& P);
  explicit TcxScrollBar(TComponent* AOwner);
  ~TcxScrollBar() override;

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind Value);
  TScrollBarInc LargeChange() const { return FLargeChange; }
  void SetLargeChange(TScrollBarInc Value) { FLargeChange = Value; }
  TScrollBarInc SmallChange() const { return FSmallChange; }
  void SetSmallChange(TScrollBarInc Value) { FSmallChange = Value; }
  int Min() const { return FMin; }
  void SetMin(int Value) { SetRangeAndPosition(Value, FMax, FPosition, FPageSize, true); }
  int Max() const { return FMax; }
  void SetMax(int Value) { SetRangeAndPosition(FMin, Value, FPosition, FPageSize, true); }
  int PageSize() const { return FPageSize; }
  void SetPageSize(int Value) { SetRangeAndPosition(FMin, FMax, FPosition, Value, true); }
  int Position() const { return FPosition; }
  void SetPosition(int Value) { SetRangeAndPosition(FMin, FMax, Value, FPageSize, true); }
  bool UnlimitedTracking() const { return FUnlimitedTracking; }
  void SetUnlimitedTracking(bool Value) { FUnlimitedTracking = Value; }
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel.get(); }
  void SetLookAndFeel(TcxLookAndFeel* Value);

  // The setter behind Min, Max, PageSize and Position. Raises EInvalidOperation "Scrollbar
  // property out of range" (changing nothing) when Max < Min, PageSize < 0 or PageSize exceeds
  // Max - Min; the position is clamped into Min..Max.
  void SetRangeAndPosition(int AMin, int AMax, int APosition, int APageSize, bool ARedraw);
  // One step as the platform's scroll codes do it; OnScroll may change the new position.
  void ScrollByCode(TScrollCode ACode);
  TcxScrollBarPartKind HitTest(const TPoint& P) const;
  // The position the thumb's place stands for.
  int PositionFromThumb() const;

  // Layout, for painting and tests.
  TRect PartRect(TcxScrollBarPartKind APart) const;
  TcxScrollBarPartKind PressedPart() const { return FPressedPart; }
  TcxScrollBarPartKind HotPart() const { return FHotPart; }
  int MinThumbSize() const { return FMinThumbSize; }
  TcxButtonState PartState(TcxScrollBarPartKind APart) const;
  TcxLookAndFeelPainterClass Painter() const;

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Loaded() override;
  virtual void Change();
  virtual void Scroll(TScrollCode ScrollCode, int& ScrollPos);
  virtual void MouseEnter(TControl* AControl);
  virtual void MouseLeave(TControl* AControl);

  void CalcArrowRects();
  void CalcThumbRect();
  void CalcPageRects();
  void CalcMinThumbSize();
  void EndPress();

private:
  void DoScroll(TcxScrollBarPartKind APart);
  void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  void ThemeChanged();
  void TimerTick(TObject* Sender);
  void DrawPart(TcxCanvas& ACanvas, TcxScrollBarPartKind APart, const TRect& R);
  bool IsHorizontal() const { return FKind == sbHorizontal; }
  bool InvalidatesOnHot() const;

  TScrollBarKind FKind = sbHorizontal;
  TScrollBarInc FLargeChange = 1, FSmallChange = 1;
  int FMin = 0, FMax = 100, FPageSize = 0, FPosition = 0;
  bool FUnlimitedTracking = false;
  std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TcxCanvas> FBitmapCanvas;
  std::unique_ptr<TcxTimer> FTimer;
  std::unique_ptr<TdxThemeChangedNotificator> FThemeNotificator;
  int FMinThumbSize = 8;
  TRect FFirstArrow{}, FSecondArrow{}, FThumb{}, FPageBefore{}, FPageAfter{};
  TcxScrollBarPartKind FPressedPart = spkNone, FHotPart = spkNone;
  struct TTrackInfo {
    int Position = 0;
    TPoint ThumbOrigin{};
    TPoint PressPoint{};
  } FTrack;
};
