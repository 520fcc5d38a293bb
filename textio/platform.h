// The operating system calls that record I/O needs, behind one small
// interface: files, standard output and error, console interrupts and the
// end of the process. One implementation per platform, chosen by the build;
// each call is a primitive, and the rules built from them (how a unit opens
// its file, which paths are kept) are stated once above, in file_rules.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
  // Where the system tells a file's index but not its device (Wine's handle
  // for a file that a shell opened), the index alone decides.
  bool device_known = true;
  bool operator==(const FileIdentity& other) const {
    return known && other.known && index == other.index &&
           (device == other.device || !device_known || !other.device_known);
  }
};

// What one system call that opens a file gave: a handle, or the kind of
// refusal and the condition the system's reason maps to.
enum class OpenError { none, missing, exists, writing_refused, other };
struct OpenAttempt {
  FileHandle handle = no_file;
  OpenError error = OpenError::none;
  IoCondition condition = IoCondition::open_failure;  // when handle is no_file
};

enum class Access { read_write, read_only };
// Opens an existing file at its beginning, changing nothing in it; a folder
// is refused (condition 30).
OpenAttempt open_existing(const std::string& name, Access access);
// Creates a new, empty file for reading and writing; refuses (exists) when
// the file is there already.
OpenAttempt create_new(const std::string& name);
// A disk file: writes go to an offset and can be cut.
bool is_regular(FileHandle handle);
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
// The identity and size of the file `name`; `exists` false where it cannot
// be looked at.
struct FileStatus {
  bool exists = false;
  FileIdentity identity;
  std::int64_t size = 0;
};
FileStatus status_of(const std::string& name) noexcept;
// Removes the name of a file. Safe inside an interrupt handler.
void remove_file(const std::string& name) noexcept;
// What stands at a name: nothing, a regular file, or something else (a
// folder, FIFO, socket or device); a link counts as what it leads to.
enum class PathKind { missing, regular, other };
PathKind path_kind(const std::string& name) noexcept;
// Gives the file `from` the name `to` in one step, replacing a file of that
// name; empty on success, else the condition the system's reason maps to.
std::optional<IoCondition> rename_replacing(const std::string& from, const std::string& to);
// The name resolved against the working directory, or the name itself where
// the system cannot resolve it.
std::string absolute_path(const std::string& name);

// The program's arguments, argv[0] left out, as UTF-8: on POSIX systems the
// bytes of argv; on Windows the wide command line, converted.
std::vector<std::string> program_arguments(int argc, char** argv);

// Standard output and error; a failed write is ignored (the files are what
// matters). Safe inside an interrupt handler.
void write_standard_output(const char* data, std::size_t size) noexcept;
void write_standard_error(const char* data, std::size_t size) noexcept;

// Where standard output or error lead, as a file's identity: unknown where
// it is no disk file (a terminal, a pipe, the null device).
enum class StandardStream { output, error };
FileIdentity standard_stream_identity(StandardStream stream) noexcept;
// Writes to standard error only what it takes without waiting: a full pipe
// drops the text. Safe inside an interrupt handler.
void write_standard_error_without_waiting(const char* data, std::size_t size) noexcept;

// Takes an exclusive advisory lock on the whole open file without waiting,
// held until the handle is closed: in_use when another open of the file
// holds it. A file system that keeps no locks counts as held.
enum class LockResult { held, in_use };
LockResult lock_exclusively(FileHandle handle) noexcept;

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

// Holds interrupts off in the calling thread while it lives: a thread
// started meanwhile takes none, so that every interrupt reaches a thread that
// was there before (the one that writes the records). One held off meanwhile
// arrives once it ends.
class InterruptsHeld {
 public:
  InterruptsHeld() noexcept;
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  alignas(8) unsigned char saved_[128];  // the thread's interrupt mask before
};

// Memory for a large array that is filled once it is taken: `bytes` bytes
// (a multiple of large_page_size) in pages of that size where the system
// allows, so that filling it costs a page fault per 2 MiB instead of one per
// 4 KiB. Null where there is no memory left. Given back with
// release_large_memory and the same size.
constexpr std::size_t large_page_size = std::size_t{2} << 20;
void* take_large_memory(std::size_t bytes) noexcept;
void release_large_memory(void* memory, std::size_t bytes) noexcept;

}  // namespace textio::platform
