#include "platform/controls/TextIndex.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace bx_controls {

void TextIndex::Build(std::vector<std::string> folded) {
  texts_ = std::move(folded);
  const size_t n = texts_.size();
  order_.resize(n);
  std::iota(order_.begin(), order_.end(), 0);
  std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) { return texts_[size_t(a)] < texts_[size_t(b)]; });
  levels_.clear();
  // Each level merges pairs of the runs of the one below.
  std::vector<int> runs = order_;
  for (size_t i = 0; i < n; i += kRun) std::sort(runs.begin() + long(i), runs.begin() + long(std::min(n, i + kRun)));
  for (size_t run = kRun; run < n; run *= 2) {
    std::vector<int> next(n);
    for (size_t i = 0; i < n; i += 2 * run) {
      const auto a = runs.begin() + long(i), m = runs.begin() + long(std::min(n, i + run)),
                 e = runs.begin() + long(std::min(n, i + 2 * run));
      std::merge(a, m, m, e, next.begin() + long(i));
    }
    levels_.push_back(std::move(runs));
    runs = std::move(next);
  }
  levels_.push_back(std::move(runs));
  built_ = true;
}

void TextIndex::Clear() {
  texts_.clear();
  order_.clear();
  levels_.clear();
  built_ = false;
}

int TextIndex::Successor(size_t lo, size_t hi, int from) const {
  int best = INT_MAX;
  const auto consider = [&](int position) {
    if (position >= from && position < best) best = position;
  };
  // The ends that do not fill a run are scanned.
  while (lo < hi && lo % kRun) consider(order_[lo++]);
  while (lo < hi && hi % kRun) consider(order_[--hi]);
  // Whole runs, from small to large: one binary search in each.
  const auto searchRun = [&](const std::vector<int>& level, size_t a, size_t b) {
    const auto it = std::lower_bound(level.begin() + long(a), level.begin() + long(b), from);
    if (it != level.begin() + long(b)) consider(*it);
  };
  for (size_t k = 0, run = kRun; lo < hi; ++k, run *= 2) {
    if ((lo / run) % 2) {
      searchRun(levels_[k], lo, lo + run);
      lo += run;
    }
    if (lo < hi && (hi / run) % 2) {
      searchRun(levels_[k], hi - run, hi);
      hi -= run;
    }
  }
  return best == INT_MAX ? -1 : best;
}

int TextIndex::Find(const std::string& want, int first, bool exact) const {
  const auto lo = std::lower_bound(order_.begin(), order_.end(), want,
                                   [this](int p, const std::string& w) { return texts_[size_t(p)] < w; });
  // The texts beginning with `want` follow one another from there.
  const auto hi = std::partition_point(lo, order_.end(), [&](int p) {
    const std::string& t = texts_[size_t(p)];
    return exact ? t == want : t.compare(0, want.size(), want) == 0;
  });
  if (lo == hi) return -1;
  const size_t a = size_t(lo - order_.begin()), b = size_t(hi - order_.begin());
  const int found = Successor(a, b, first);
  return found >= 0 ? found : Successor(a, b, 0);
}

}  // namespace bx_controls
