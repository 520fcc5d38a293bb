// A list of reals read from a file, stored so that memory follows what the
// file holds: a repeat count r*v takes one entry whatever r is, and entries
// never read (a slash ended the list) read as 0.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace ies {

class ValueList {
 public:
  // Appends `count` copies of the value.
  void append(double value, std::int64_t count = 1);
  // The number of values appended.
  std::int64_t size() const { return size_; }
  // Entry `index` (0-based); 0 beyond the values appended.
  double at(std::int64_t index) const;

 private:
  // A value that stands for more than one entry.
  struct Repeat {
    std::int64_t first;   // its first entry
    std::int64_t count;   // how many entries it stands for
    std::int64_t stored;  // its index in values_
  };
  std::deque<double> values_;  // no copies as it grows
  std::vector<Repeat> repeats_;
  std::int64_t size_ = 0;
};

}  // namespace ies
