// Scratch folders and whole-file reads and writes for the file-level tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

namespace testing_support {

// Owns one fresh folder for its lifetime: the constructor makes it and the destructor deletes it
// with its contents. Copying is deleted, so only one object ever removes the folder.
class ScratchFolder {
 public:
  // A new folder of its own under the system's temporary folder.
  ScratchFolder() {
    static std::mt19937_64 random{std::random_device{}()};
    const auto base = std::filesystem::temp_directory_path();
    do {
      // Names take up to twelve decimal digits from one generator shared by every construction;
      // create_directory gives false when the name is taken, and the loop draws again.
      path_ = base / ("noctarix-" + std::to_string(random() % 1000000000000));
    } while (!std::filesystem::create_directory(path_));
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // Owner rights are added back first so that a folder a test made unreadable can still be
    // removed; errors are ignored so the destructor never throws.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
