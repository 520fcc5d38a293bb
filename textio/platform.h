// The operating system calls that record I/O needs, behind one small
// interface: files, standard output and error, console interrupts and the
// end of the process. One implementation per platform, chosen by the build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "textio/io_failure.h"

namespace textio::platform {

using FileHandle = std::intptr_t;
constexpr FileHandle no_file = -1;

// What tells two open files apart: the same file under two names (a link)
// has one identity.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t index = 0;
  bool known = false;
  bool operator==(const FileIdentity& other) const {
    return known && other.known && device == other.device && index == other.index;
  }
};

struct OpenRequest {
  bool create_missing = true;  // else a missing file is condition 29
  bool regular_only = false;   // else a folder, FIFO or device is condition 30
};

struct OpenedFile {
  FileHandle handle = no_file;
  bool read_only = false;  // writing was refused; opened for reading only
  bool created = false;    // this open made the file
  bool regular = false;    // a disk file: writes go to an offset and can be cut
  IoCondition failure = IoCondition::open_failure;  // when handle is no_file
};

// Opens a file for reading and writing, or for reading only where writing is
// refused; starts at its beginning and changes nothing in it.
OpenedFile open_file(const std::string& name, OpenRequest request);
void close_file(FileHandle handle) noexcept;
// Bytes read into the buffer; 0 at the end of the file, -1 on a read error.
std::int64_t read_bytes(FileHandle handle, char* buffer, std::size_t size);
// Reading starts again at the beginning of the file.
bool seek_to_start(FileHandle handle);
// Writes every byte at `offset` (regular files) or at the current position;
// false when the system refuses. Safe inside an interrupt handler.
bool write_bytes(FileHandle handle, const char* data, std::size_t size, bool at_offset,
                 std::int64_t offset) noexcept;
// Cuts the file to `size` bytes. Safe inside an interrupt handler.
bool cut_file(FileHandle handle, std::int64_t size) noexcept;
FileIdentity identity_of(FileHandle handle);
// Removes the file `name` when it is still the file of that identity and is
// empty.
void remove_if_empty(const std::string& name, const FileIdentity& identity) noexcept;
// The name resolved against the working directory.
std::string absolute_path(const std::string& name);

// Standard output and error; a failed write is ignored (the files are what
// matters). Safe inside an interrupt handler.
void write_standard_output(const char* data, std::size_t size) noexcept;
void write_standard_error(const char* data, std::size_t size) noexcept;

// Makes sure standard input, output and error are open (on the null device
// where they were closed), so that no file opened later takes their place;
// ignores broken pipes, so that a closed reader never ends a run.
void prepare_process() noexcept;

// The events that end a run from outside.
enum class Interrupt { control_c, control_break, window_close, terminate };
using InterruptHandler = void (*)(Interrupt) noexcept;
// Calls the handler on each event; the handler ends the process.
void install_interrupt_handler(InterruptHandler handler);
[[noreturn]] void exit_now(int status) noexcept;

}  // namespace textio::platform
