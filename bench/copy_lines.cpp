// The floor of a fill: the least work a program that rewrites a file line by
// line can do. It reads the file in 1 MiB blocks, finds each line's end
// (LF, a CR before it dropped) with memchr, collects the lines with CR LF in
// a 64 KiB buffer and writes whole blocks, with plain POSIX calls and nothing
// of the program's own layers.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The output buffer, written out whenever it fills.
class BlockWriter {
 public:
  explicit BlockWriter(int fd) : fd_(fd), buffer_(1 << 16) {}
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: noctarix-copy-lines INPUT OUTPUT\n", stderr);
    return 2;
  }
  const int in = ::open(argv[1], O_RDONLY);
  const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) return 1;
  std::vector<char> block(1 << 20);
  BlockWriter writer(out);
  // A line that runs over the end of a block, kept until its end is read.
  std::vector<char> pending;
  const auto line = [&](const char* first, const char* last) {
    if (last > first && last[-1] == '\r') --last;
    writer.put(first, static_cast<std::size_t>(last - first));
    writer.put("\r\n", 2);
  };
  ssize_t n = 0;
  while ((n = ::read(in, block.data(), block.size())) > 0) {
    const char* p = block.data();
    const char* const end = p + n;
    while (p < end) {
      const auto* lf =
          static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (lf == nullptr) {
        pending.insert(pending.end(), p, end);
        break;
      }
      if (pending.empty()) {
        line(p, lf);
      } else {
        pending.insert(pending.end(), p, lf);
        line(pending.data(), pending.data() + pending.size());
        pending.clear();
      }
      p = lf + 1;
    }
  }
  if (!pending.empty()) line(pending.data(), pending.data() + pending.size());
  const bool ok = n == 0 && writer.flush();
  return ::close(out) == 0 && ::close(in) == 0 && ok ? 0 : 1;
}
