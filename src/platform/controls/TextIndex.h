#pragma once
// An index over the texts of a list for the searches of a list box: the first item, in list order
// from a start position round to it again, whose text begins with (or is) the text sought. A
// search costs log² n instead of a walk over the list; building the index costs n log n, so a list
// builds it only once it is searched again without a change in between.

#include <string>
#include <vector>

namespace bx_controls {

class TextIndex {
public:
  // The texts by position, already folded for comparison (upper-cased, as the list compares).
  void Build(std::vector<std::string> folded);
  void Clear();
  bool Built() const { return built_; }

  // The first position from `first` on, wrapping to 0 after the last, whose text begins with
  // `want` (or equals it, with `exact`); -1 when there is none. `want` is folded like the texts.
  int Find(const std::string& want, int first, bool exact) const;

private:
  // The smallest position at or after `from` among order_[lo, hi); -1 when there is none.
  int Successor(size_t lo, size_t hi, int from) const;

  static constexpr size_t kRun = 64;  // runs below this size are scanned

  std::vector<std::string> texts_;
  std::vector<int> order_;  // positions by (text, position)
  // levels_[k]: order_ cut into runs of kRun << k, each run sorted by position.
  std::vector<std::vector<int>> levels_;
  bool built_ = false;
};

}  // namespace bx_controls
