// Scan conversion: polygons under both fill rules, ellipses and rounded rectangles, and regions
// built from the spans.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/gdi/Internal.h"

namespace bx_gdi {

Rgn::Rgn(const RECT& rc) {
  if (rc.right > rc.left && rc.bottom > rc.top)
    pixman_region32_init_rect(&r, rc.left, rc.top, unsigned(rc.right - rc.left), unsigned(rc.bottom - rc.top));
  else
    pixman_region32_init(&r);
}

int Rgn::Kind() const {
  int n = pixman_region32_n_rects(mut());
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Rgn::Box() const {
  if (Empty()) return {0, 0, 0, 0};
  const pixman_box32_t* b = pixman_region32_extents(mut());
  return {b->x1, b->y1, b->x2, b->y2};
}

void Rgn::IntersectRect(const RECT& rc) {
  if (rc.right <= rc.left || rc.bottom <= rc.top) {
    pixman_region32_clear(&r);
    return;
  }
  pixman_region32_intersect_rect(&r, &r, rc.left, rc.top, unsigned(rc.right - rc.left),
                                 unsigned(rc.bottom - rc.top));
}

void Rgn::UnionRect(const RECT& rc) {
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  pixman_region32_union_rect(&r, &r, rc.left, rc.top, unsigned(rc.right - rc.left), unsigned(rc.bottom - rc.top));
}

void Rgn::SetRect(const RECT& rc) {
  pixman_region32_fini(&r);
  if (rc.right > rc.left && rc.bottom > rc.top)
    pixman_region32_init_rect(&r, rc.left, rc.top, unsigned(rc.right - rc.left), unsigned(rc.bottom - rc.top));
  else
    pixman_region32_init(&r);
}

Rgn RegionFromSpans(std::vector<Span>& spans) {
  Rgn out;
  if (spans.empty()) return out;
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
    return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
  });
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(spans.size());
  for (const Span& s : spans) {
    if (s.x1 <= s.x0) continue;
    if (!boxes.empty() && boxes.back().y1 == s.y && s.x0 <= boxes.back().x2) {
      boxes.back().x2 = std::max(boxes.back().x2, s.x1);
      continue;
    }
    boxes.push_back({s.x0, s.y, s.x1, s.y + 1});
  }
  pixman_region32_t* r = out.get();
  pixman_region32_fini(r);
  pixman_region32_init_rects(r, boxes.data(), int(boxes.size()));
  return out;
}

namespace {
struct Edge {
  double x0, y0, slope;  // x = x0 + (y - y0) * slope
  int dir;
  int ymin, ymax;  // rows [ymin, ymax) that cross the edge
  double x;        // at the row being scanned
};
}  // namespace

Bounds DrawBounds(const Target& t, int margin) {
  Bounds b;
  RECT c = t.clip.Box();
  b.x0 = c.left - margin;
  b.y0 = c.top - margin;
  b.x1 = c.right + margin;
  b.y1 = c.bottom + margin;
  return b;
}

void PolygonSpans(const std::vector<std::vector<FPoint>>& polys, int fillMode, std::vector<Span>& out,
                  const Bounds& bounds) {
  std::vector<Edge> edges;
  for (const auto& poly : polys) {
    size_t n = poly.size();
    if (n < 2) continue;
    for (size_t i = 0; i < n; ++i) {
      FPoint a = poly[i], b = poly[(i + 1) % n];
      if (a.y == b.y) continue;
      Edge e;
      e.dir = a.y < b.y ? 1 : -1;
      if (a.y > b.y) std::swap(a, b);
      e.x0 = a.x;
      e.y0 = a.y;
      e.slope = (b.x - a.x) / (b.y - a.y);
      e.x = a.x;
      // A row y samples at y; the edge covers rows with y0 <= y < y1.
      double lo = std::ceil(a.y), hi = std::ceil(b.y);
      lo = std::max(lo, double(bounds.y0));
      hi = std::min(hi, double(bounds.y1));
      e.ymin = int(lo);
      e.ymax = int(hi);
      if (e.ymax > e.ymin) edges.push_back(e);
    }
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.ymin < b.ymin; });
  int y = edges.front().ymin;
  int yEnd = y;
  for (const auto& e : edges) yEnd = std::max(yEnd, e.ymax);
  // The edges crossing the row, kept in the order of their crossings: from one row to the next
  // few change places, so putting them in order again costs little.
  std::vector<Edge> active;
  size_t next = 0;
  auto px = [&bounds](double x) {
    double c = std::ceil(x - 1e-9);
    return int(std::clamp(c, double(bounds.x0), double(bounds.x1)));
  };
  for (; y < yEnd; ++y) {
    while (next < edges.size() && edges[next].ymin <= y) active.push_back(edges[next++]);
    size_t kept = 0;
    for (size_t i = 0; i < active.size(); ++i)
      if (active[i].ymax > y) active[kept++] = active[i];
    active.resize(kept);
    if (active.empty()) {
      if (next < edges.size()) y = edges[next].ymin - 1;
      continue;
    }
    for (Edge& e : active) e.x = e.x0 + (double(y) - e.y0) * e.slope;
    // Insertion sort while the edges are nearly in order, a full sort when many changed places.
    size_t moves = 0;
    const size_t budget = 4 * active.size() + 16;
    for (size_t i = 1; i < active.size() && moves <= budget; ++i) {
      const Edge v = active[i];
      size_t j = i;
      while (j > 0 && active[j - 1].x > v.x) {
        active[j] = active[j - 1];
        --j;
        ++moves;
      }
      active[j] = v;
    }
    if (moves > budget)
      std::sort(active.begin(), active.end(), [](const Edge& a, const Edge& b) { return a.x < b.x; });
    if (fillMode == WINDING) {
      // One span for each run of crossings that winds round the row's pixels: many overlapping
      // outlines (the pieces of a wide pen) give a handful of spans, not one for every crossing.
      int wind = 0;
      double start = 0;
      for (size_t i = 0; i < active.size(); ++i) {
        const int before = wind;
        wind += active[i].dir;
        if (before == 0 && wind != 0) start = active[i].x;
        if ((before != 0 && wind == 0) || (wind != 0 && i + 1 == active.size())) {
          int a = px(start), b = px(active[i].x);
          if (b > a) out.push_back({y, a, b});
        }
      }
    } else {
      for (size_t i = 0; i + 1 < active.size(); i += 2) {
        int a = px(active[i].x), b = px(active[i + 1].x);
        if (b > a) out.push_back({y, a, b});
      }
    }
  }
}

void EllipseSpans(int l, int t, int r, int b, std::vector<Span>& out, const Bounds& bounds) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  if (r - l < 1 || b - t < 1) return;
  double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
  double a = (r - l) / 2.0, bb = (b - t) / 2.0;
  for (int y = std::max(t, bounds.y0); y < std::min(b, bounds.y1); ++y) {
    double dy = (y + 0.5 - cy) / bb;
    double q = 1.0 - dy * dy;
    if (q < 0) continue;
    double w = a * std::sqrt(q);
    int x0 = int(std::ceil(cx - w - 0.5 - 1e-9));
    int x1 = int(std::floor(cx + w - 0.5 + 1e-9)) + 1;
    x0 = std::max({x0, l, bounds.x0});
    x1 = std::min({x1, r, bounds.x1});
    if (x1 > x0) out.push_back({y, x0, x1});
  }
}

void RoundRectSpans(int l, int t, int r, int b, int ew, int eh, std::vector<Span>& out, const Bounds& bounds) {
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  if (r - l < 1 || b - t < 1) return;
  ew = std::min(std::abs(ew), r - l);
  eh = std::min(std::abs(eh), b - t);
  int y0 = std::max(t, bounds.y0), y1 = std::min(b, bounds.y1);
  if (y1 <= y0) return;
  auto clampX = [&](int y, int x0, int x1) {
    x0 = std::max(x0, bounds.x0);
    x1 = std::min(x1, bounds.x1);
    if (x1 > x0) out.push_back({y, x0, x1});
  };
  if (ew < 2 || eh < 2) {
    for (int y = y0; y < y1; ++y) clampX(y, l, r);
    return;
  }
  int half = eh / 2;
  // Left end of each row of the corner bands from the corner ellipses; rows a corner ellipse
  // misses stay empty. The right end mirrors the left.
  std::vector<Span> corner;
  Bounds rows = bounds;
  rows.x0 = l;
  rows.x1 = l + ew;
  EllipseSpans(l, t, l + ew, t + eh, corner, rows);
  EllipseSpans(l, b - eh, l + ew, b, corner, rows);
  std::vector<int> left(size_t(y1 - y0), INT32_MIN);
  for (int y = y0; y < y1; ++y)
    if (y >= t + half && y < b - half) left[size_t(y - y0)] = l;
  for (const Span& s : corner) {
    bool inTop = s.y < t + half, inBottom = s.y >= b - half;
    if ((inTop || inBottom) && s.y >= y0 && s.y < y1) left[size_t(s.y - y0)] = s.x0;
  }
  for (int y = y0; y < y1; ++y) {
    int x0 = left[size_t(y - y0)];
    if (x0 == INT32_MIN) continue;
    clampX(y, x0, r - (x0 - l));
  }
}

namespace {
using Seg = std::pair<int, int>;

// a minus b; both sorted and disjoint.
std::vector<Seg> SubtractSegs(const std::vector<Seg>& a, const std::vector<Seg>& b) {
  std::vector<Seg> out;
  size_t j = 0;
  for (Seg s : a) {
    int x = s.first;
    while (j < b.size() && b[j].second <= x) ++j;
    size_t k = j;
    while (x < s.second) {
      if (k >= b.size() || b[k].first >= s.second) {
        out.push_back({x, s.second});
        break;
      }
      if (b[k].first > x) out.push_back({x, b[k].first});
      x = std::max(x, b[k].second);
      ++k;
    }
  }
  return out;
}
}  // namespace

void RegionContours(const Rgn& rgn, std::vector<std::vector<FPoint>>& out) {
  int n = 0;
  const pixman_box32_t* b = rgn.Boxes(&n);
  struct Band {
    int y1, y2;
    std::vector<Seg> xs;
  };
  std::vector<Band> bands;
  for (int i = 0; i < n; ++i) {
    if (bands.empty() || bands.back().y1 != b[i].y1) bands.push_back({b[i].y1, b[i].y2, {}});
    bands.back().xs.push_back({b[i].x1, b[i].x2});
  }
  // Boundary edges with the inside on their right (y grows downwards).
  struct E {
    int x0, y0, x1, y1;
    bool used;
  };
  std::vector<E> edges;
  static const std::vector<Seg> none;
  for (size_t k = 0; k < bands.size(); ++k) {
    const Band& bd = bands[k];
    const auto& above = (k > 0 && bands[k - 1].y2 == bd.y1) ? bands[k - 1].xs : none;
    const auto& below = (k + 1 < bands.size() && bands[k + 1].y1 == bd.y2) ? bands[k + 1].xs : none;
    for (Seg s : SubtractSegs(bd.xs, above)) edges.push_back({s.first, bd.y1, s.second, bd.y1, false});
    for (Seg s : SubtractSegs(bd.xs, below)) edges.push_back({s.second, bd.y2, s.first, bd.y2, false});
    for (Seg s : bd.xs) {
      edges.push_back({s.second, bd.y1, s.second, bd.y2, false});
      edges.push_back({s.first, bd.y2, s.first, bd.y1, false});
    }
  }
  std::multimap<std::pair<int, int>, size_t> starts;
  for (size_t i = 0; i < edges.size(); ++i) starts.insert({{edges[i].x0, edges[i].y0}, i});
  auto dir = [](const E& e) {
    return std::pair<int, int>{(e.x1 > e.x0) - (e.x1 < e.x0), (e.y1 > e.y0) - (e.y1 < e.y0)};
  };
  for (size_t i = 0; i < edges.size(); ++i) {
    if (edges[i].used) continue;
    std::vector<FPoint> loop;
    size_t cur = i;
    while (!edges[cur].used) {
      E& e = edges[cur];
      e.used = true;
      auto d = dir(e);
      // Drop the previous point when it lies on a straight run.
      if (loop.size() >= 2) {
        const FPoint& a = loop[loop.size() - 2];
        const FPoint& m = loop.back();
        if ((a.x == m.x && m.x == e.x0) || (a.y == m.y && m.y == e.y0)) loop.pop_back();
      }
      loop.push_back({double(e.x0), double(e.y0)});
      // Next: an unused edge from this one's end, turning right where two meet at a corner.
      size_t next = cur;
      auto range = starts.equal_range({e.x1, e.y1});
      for (auto it = range.first; it != range.second; ++it) {
        if (edges[it->second].used) continue;
        auto nd = dir(edges[it->second]);
        if (next == cur || nd == std::pair<int, int>{-d.second, d.first}) next = it->second;
      }
      if (next == cur) break;
      cur = next;
    }
    if (loop.size() >= 3) out.push_back(std::move(loop));
  }
}

}  // namespace bx_gdi
