#pragma once
// Dock sites: a window along a side of a form (or anywhere, for a placed site) that holds the
// docked bar windows in rows of columns, lays them out, sizes itself to its rows, paints its
// background and answers the drag's questions (the catch zone, which row and position a point
// means, where a row's centre line lies). Every manager owns the four form-edge sites; a
// TdxBarDockControl is a site the form places itself.

#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"
#include "ui/bars/dxBarTypes.h"

class TdxDockCol : public TObject {
  BX_CLASS(TdxDockCol, TObject)
public:
  TdxDockCol(TdxDockRow* ARow, TdxBarControl* ABarControl) : FDockRow(ARow), FBarControl(ABarControl) {}
  TdxDockRow* DockRow() const { return FDockRow; }
  TdxBarControl* BarControl() const { return FBarControl; }
  // The requested position, in the site's client coordinates (X on horizontal sites, Y on
  // vertical ones).
  TPoint Pos{};
  // Pos := the window's current left and top.
  void SavePos();

private:
  TdxDockRow* FDockRow;
  TdxBarControl* FBarControl;
};

class TdxDockRow : public TObject {
  BX_CLASS(TdxDockRow, TObject)
public:
  explicit TdxDockRow(TdxDockControl* ADockControl) : FDockControl(ADockControl) {}
  TdxDockControl* DockControl() const { return FDockControl; }
  int ColCount() const { return int(FCols.size()); }
  TdxDockCol* Cols(int Index) const { return FCols[size_t(Index)].get(); }
  TdxDockCol* AddCol(TdxBarControl* ABarControl, int AIndex);
  void RemoveCol(TdxDockCol* ACol);
  int IndexOf(const TdxDockCol* ACol) const;
  TdxDockCol* ColOf(const TdxBarControl* ABarControl) const;

private:
  TdxDockControl* FDockControl;
  std::vector<std::unique_ptr<TdxDockCol>> FCols;
};

class TdxDockControl : public TCustomControl {
  BX_CLASS(TdxDockControl, TCustomControl)
public:
  // A form-edge site: no owner, its side given, parented to the manager's owner form.
  TdxDockControl(TdxBarManager* ABarManager, TdxBarDockingStyle AEdgeSide);
  // A placed site (TdxBarDockControl).
  explicit TdxDockControl(TComponent* AOwner);
  ~TdxDockControl() override;

  TdxBarManager* BarManager() const { return FBarManager; }
  TdxBars* Bars() const;
  bool AllowDocking() const { return FAllowDocking; }
  void SetAllowDocking(bool Value) { FAllowDocking = Value; }
  TBitmap* BackgroundBitmap() const { return FBackgroundBitmap.get(); }
  void SetBackgroundBitmap(TBitmap* Value);

  // ---- Queries ----
  TdxBarDockingStyle DockingStyle() const;
  bool IsHorizontal() const;
  bool IsVertical() const { return !IsHorizontal(); }
  bool IsLeftOrTop() const;
  bool IsFormEdgeSite() const { return FEdgeSide != dsNone; }
  bool IsManagerDock() const { return IsFormEdgeSite(); }
  bool IsDesigning() const;
  int RowCount() const { return int(FRows.size()); }
  TdxDockRow* Rows(int Index) const { return FRows[size_t(Index)].get(); }
  // Where a bar window lies (null when it is not in this site).
  TdxDockCol* ColOf(const TdxBarControl* ABarControl) const;
  int RowIndexOf(const TdxDockRow* ARow) const;
  bool BarWindowDestroying() const { return FBarWindowDestroying; }
  void SetBarWindowDestroying(bool Value) { FBarWindowDestroying = Value; }

  // ---- Placement ----
  void InsertBar(TdxBarControl* AWindow, TPoint AScreenPoint, bool ARealign = true);
  void RemoveBar(TdxBarControl* AWindow, TdxDockCol* ACol = nullptr, bool ARealign = true);
  void RemoveFromDock(TdxBarControl* AWindow) { RemoveBar(AWindow, nullptr, true); }
  void MoveBar(TdxBarControl* AWindow, TPoint AScreenPoint);
  void StoreColPositions();
  // The site's bounds on the screen, widened by the drag's zone to the left and right always,
  // above and below on horizontal sites only.
  TRect GetCatchZone() const;
  // A band [Lo, Hi) across the rows: Part 0 the row's first zone, 1 the strip that makes a new
  // row, 2 the rest (Row -1: before the first row, RowCount: after the last).
  void GetRowZone(int ARow, int APart, int& ALo, int& AHi) const;
  int RowAtPoint(TPoint AScreenPoint, bool& ANewRow) const;
  int ColAtPoint(int ARow, TPoint AScreenPoint) const;
  void RowSlotCentre(int ARow, bool AOneOnRow, TPoint& AScreenPoint) const;
  TRect GetRowRect(int ARow) const;
  int RowThickness(int ARow) const;
  // Lays the rows out and sizes the site (nothing without a manager, while the owner form is
  // destroyed, while the manager's updates are locked or the manager is destroyed).
  void Realign();
  void Relayout() { Realign(); }
  void CalcLayout();
  void AutoSize();
  void RecreateFrame();

  // ---- Overridable behaviour ----
  virtual void BarManagerChanged();
  virtual bool CanDocking(TdxBar* ABar) const { return FAllowDocking; }
  virtual void UpdateColor();
  virtual int GetRowsExtent() const;
  virtual bool GetSunkenBorder() const;
  virtual TCustomForm* GetOwnerForm() const;
  virtual void FillBackground(HDC DC, const TRect& R);
  virtual bool HasOwnBackground() const;
  virtual bool IsBackgroundUsed() const;
  virtual void RepaintBars();
  virtual void ResetBackgroundCache() {}
  virtual void UpdateDoubleBuffered();

  void Dispatch(TMessage& Message) override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void SetBarManager(TdxBarManager* Value);

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void Resize() override;
  void DoRealign();
  // The site's size across the rows.
  int SiteSize() const;

  TdxBarManager* FBarManager = nullptr;
  bool FAllowDocking = true;
  std::unique_ptr<TBitmap> FBackgroundBitmap;
  TdxBarDockingStyle FEdgeSide = dsNone;
  bool FBarWindowDestroying = false;
  bool FDestroyingSite = false;
  std::vector<std::unique_ptr<TdxDockRow>> FRows;
  bool FInLayout = false;
};

class TdxBarDockControl : public TdxDockControl {
  BX_CLASS(TdxBarDockControl, TdxDockControl)
public:
  static void PublishProperties(TPublisher<TdxBarDockControl>& P);
  explicit TdxBarDockControl(TComponent* AOwner);
  ~TdxBarDockControl() override;

  TdxBarDockAlign DockAlign() const { return FDockAlign; }
  void SetDockAlign(TdxBarDockAlign Value);
  bool AllowZeroSizeInDesignTime() const { return FAllowZeroSizeInDesignTime; }
  void SetAllowZeroSizeInDesignTime(bool Value);
  void SetManager(TdxBarManager* Value);
  bool SunkenBorder() const { return GetSunkenBorder(); }
  void SetSunkenBorder(bool Value);
  bool UseOwnColor() const { return FUseOwnColor; }
  void SetUseOwnColor(bool Value);
  bool UseOwnSunkenBorder() const { return FUseOwnSunkenBorder; }
  void SetUseOwnSunkenBorder(bool Value);
  void SetDockColor(TColor Value);

  bool CanDocking(TdxBar* ABar) const override;
  void UpdateColor() override;
  int GetRowsExtent() const override;
  bool GetSunkenBorder() const override;
  TCustomForm* GetOwnerForm() const override;
  void BarManagerChanged() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // A placed site counts as restoring while it loads or the manager's bars restore.
  bool Restoring() const;

protected:
  void CreateWnd() override;

private:
  TdxBarDockAlign FDockAlign = dalTop;
  bool FAllowZeroSizeInDesignTime = false;
  bool FOwnSunkenBorder = false;
  bool FUseOwnColor = false;
  bool FUseOwnSunkenBorder = false;
};
