#pragma once
// The drop shadow of a bar window (drop-down and popup menus, floating toolbars): up to five
// borderless strips along the right and bottom sides of the window and, when a menu hangs on
// the item that opened it, along the outline of item and menu together. With per-pixel alpha
// the strips are translucent gradients four pixels wide; otherwise solid two-pixel strips in
// the button-shadow colour. The strips let clicks through to the windows below them.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"
#include "ui/bars/dxBarTypes.h"

class TdxBarShadow;

class TdxBarShadowPart : public TCustomControl {
  BX_CLASS(TdxBarShadowPart, TCustomControl)
public:
  // Ends of a strip that fade out.
  static constexpr uint8_t FadeStart = 1;  // the left end of a horizontal strip
  static constexpr uint8_t FadeEnd = 2;    // the right end of a horizontal strip
  static constexpr uint8_t FadeTop = 4;    // the top end of a vertical strip
  // A horizontal strip lies below an edge, a vertical one right of an edge.
  static constexpr uint8_t KindHorizontal = 0;
  static constexpr uint8_t KindVertical = 1;

  TdxBarShadowPart(TdxBarShadow* AOwner, uint8_t ACorners, uint8_t AKind);
  ~TdxBarShadowPart() override;

  uint8_t Corners() const { return FCorners; }
  uint8_t Kind() const { return FKind; }
  const TRect& StripRect() const { return FStripRect; }
  // Places the strip (screen coordinates), builds its image and shows it at once when the
  // shadow is visible.
  void SetStripRect(const TRect& R);
  // A strip with faded ends shorter or narrower than the shadow size never shows.
  bool MayShow() const;
  // The strip's premultiplied pixels, rows from the top (black, so only the alpha byte is
  // set); empty while the strip may not show.
  const std::vector<uint32_t>& Image() const { return FImage; }
  int AlphaAt(int X, int Y) const;
  // Shows the strip directly behind the owner window, without activating it; hiding lets
  // the window go.
  void ShowPart();
  void HidePart();

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void Dispatch(TMessage& Message) override;

private:
  void BuildImage();
  TdxBarShadow* FOwner;
  uint8_t FCorners;
  uint8_t FKind;
  TRect FStripRect{};
  std::vector<uint32_t> FImage;
};

class TdxBarShadow {
public:
  explicit TdxBarShadow(TCustomdxBarControl* AOwner);
  ~TdxBarShadow();
  TdxBarShadow(const TdxBarShadow&) = delete;
  TdxBarShadow& operator=(const TdxBarShadow&) = delete;

  TCustomdxBarControl* Owner() const { return FOwner; }
  // Which strip layout is in use: item and window stacked (or no item), or side by side.
  bool Horizontal() const { return FHorizontal; }
  bool Visible() const { return FVisible; }
  const TRect& ParentRect() const { return FParentRect; }
  const TRect& ControlRect() const { return FControlRect; }

  // The rectangle of the item that opened the window (empty for none) and the window's
  // bounds, both in screen coordinates; the strips are made anew.
  void SetRects(const TRect& AParentRect, const TRect& AControlRect);
  // Frees every strip and makes them again from the stored rectangles (after a change of the
  // screen's colour depth, for instance).
  void Refresh();
  void SetVisible(bool Value);

  int PartCount() const;
  TdxBarShadowPart* Part(int Index) const { return FParts[size_t(Index)].get(); }

  // Per-pixel alpha is used when the layered-window update is bound and the screen has more
  // than 256 colours; the strips are then 4 pixels wide, else 2.
  static bool Transparent();
  static int ShadowSize();

private:
  void AddPart(const TRect& R, uint8_t ACorners, uint8_t AKind);
  TCustomdxBarControl* FOwner;
  std::array<std::unique_ptr<TdxBarShadowPart>, 5> FParts;
  bool FHorizontal = true;
  bool FVisible = false;
  TRect FParentRect{};
  TRect FControlRect{};
};
