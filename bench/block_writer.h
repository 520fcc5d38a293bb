// The floors' output buffer: 64 KiB collected, then written out whole with
// plain write(2) whenever it fills, and at the end by flush().
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

class BlockWriter {
 public:
  explicit BlockWriter(int fd) : fd_(fd), buffer_(1 << 16) {}
  bool put(char c) {
    if (used_ == buffer_.size() && !flush()) return false;
    buffer_[used_++] = c;
    return true;
  }
  bool put(const char* text, std::size_t size) {
    while (size > 0) {
      if (used_ == buffer_.size() && !flush()) return false;
      const std::size_t part = std::min(size, buffer_.size() - used_);
      std::memcpy(buffer_.data() + used_, text, part);
      used_ += part;
      text += part;
      size -= part;
    }
    return true;
  }
  bool flush() {
    std::size_t done = 0;
    while (done < used_) {
      const ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    used_ = 0;
    return true;
  }

 private:
  int fd_;
  std::vector<char> buffer_;
  std::size_t used_ = 0;
};
