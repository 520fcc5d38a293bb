// The platform layer on Windows: the Win32 file API, the console's standard
// handles and its control events. Names are UTF-8 everywhere else and meet
// the system only here, as UTF-16 through the wide interfaces: a name
// outside the ANSI code page opens that file, never a look-alike.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "textio/platform.h"
#include "textio/utf16.h"

namespace textio::platform {
namespace {

HANDLE handle_of(FileHandle handle) { return reinterpret_cast<HANDLE>(handle); }

// The UTF-16 name the wide interfaces take (wchar_t is 16 bits on Windows).
std::wstring wide_name(const std::string& name) {
  const std::u16string units = utf16_from_utf8(name);
  return std::wstring(units.begin(), units.end());
}

std::string utf8_name(std::wstring_view name) {
  return utf8_from_utf16(std::u16string(name.begin(), name.end()));
}

IoCondition condition_of_open_error(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return IoCondition::permission_denied;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return IoCondition::file_not_found;
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
    case ERROR_BAD_NETPATH:
      return IoCondition::no_such_device;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
      return IoCondition::file_name_error;
    default:
      return IoCondition::open_failure;
  }
}

bool writing_refused(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
         error == ERROR_SHARING_VIOLATION;
}

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attempt a CreateFile call made: its handle, or its refusal.
OpenAttempt attempt_of(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    OpenError kind = OpenError::other;
    if (error == ERROR_FILE_NOT_FOUND) kind = OpenError::missing;
    if (error == ERROR_FILE_EXISTS) kind = OpenError::exists;
    if (writing_refused(error)) kind = OpenError::writing_refused;
    return {no_file, kind, condition_of_open_error(error)};
  }
  return {reinterpret_cast<FileHandle>(handle), OpenError::none, IoCondition::open_failure};
}

FileIdentity identity_from(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, true};
}

bool write_handle(HANDLE handle, const char* data, std::size_t size, bool at_offset,
                  std::int64_t offset) noexcept {
  while (size > 0) {
    const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD written = 0;
    OVERLAPPED position{};
    if (at_offset) {
      position.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
      position.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    }
    if (!::WriteFile(handle, data, chunk, &written, at_offset ? &position : nullptr) ||
        written == 0) {
      return false;
    }
    data += written;
    size -= written;
    offset += written;
  }
  return true;
}

// A console shows bytes in its own code page, not as UTF-8: to a console the
// text goes as UTF-16, converted piece by piece on the stack, so that the
// interrupt handler can write here too. Other handles (files, pipes) get the
// UTF-8 bytes themselves.
void write_standard(DWORD which, const char* data, std::size_t size) noexcept {
  const HANDLE handle = ::GetStdHandle(which);
  DWORD mode = 0;
  if (!::GetConsoleMode(handle, &mode)) {
    write_handle(handle, data, size, false, 0);
    return;
  }
  std::string_view rest(data, size);
  while (!rest.empty()) {
    wchar_t piece[512];
    DWORD used = 0;
    while (!rest.empty() && used + 2 <= std::size(piece)) {
      const DecodedPoint decoded = decode_utf8(rest);
      char16_t units[2];
      for (std::size_t k = 0, n = encode_utf16(decoded.point, units); k < n; ++k) {
        piece[used++] = static_cast<wchar_t>(units[k]);
      }
      rest.remove_prefix(decoded.length);
    }
    for (DWORD done = 0; done < used;) {
      DWORD written = 0;
      if (!::WriteConsoleW(handle, piece + done, used - done, &written, nullptr) || written == 0) {
        return;
      }
      done += written;
    }
  }
}

InterruptHandler interrupt_handler = nullptr;
HANDLE main_thread = nullptr;

// A name as UTF-16 in a buffer of the system's longest path, made without
// the heap (for the interrupt handler). A longer name converts to nothing.
struct StackWideName {
  static constexpr std::size_t longest_path = 32767;
  wchar_t text[longest_path + 1];

  bool convert(std::string_view name) noexcept {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    std::size_t used = 0;
    for (std::string_view rest = name; !rest.empty();) {
      const DecodedPoint decoded = decode_utf8(rest);
      char16_t units[2];
      const std::size_t count = encode_utf16(decoded.point, units);
      if (used + count > longest_path) return false;
      for (std::size_t k = 0; k < count; ++k) text[used++] = static_cast<wchar_t>(units[k]);
      rest.remove_prefix(decoded.length);
    }
    text[used] = L'\0';
    return true;
  }
};

// Console control events arrive on a thread of their own: the main thread is
// stopped first, so that the records it holds stay as they are while the
// handler writes them out.
BOOL WINAPI on_console_event(DWORD event) {
  Interrupt interrupt;
  switch (event) {
    case CTRL_C_EVENT:
      interrupt = Interrupt::control_c;
      break;
    case CTRL_BREAK_EVENT:
      interrupt = Interrupt::control_break;
      break;
    case CTRL_CLOSE_EVENT:
      interrupt = Interrupt::window_close;
      break;
    default:
      return FALSE;
  }
  if (main_thread != nullptr) ::SuspendThread(main_thread);
  interrupt_handler(interrupt);
  return TRUE;
}

}  // namespace

OpenAttempt open_existing(const std::string& name, Access access) {
  const std::wstring wide = wide_name(name);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return {no_file, OpenError::other, IoCondition::open_failure};  // a folder is no file
  }
  const DWORD rights = access == Access::read_write ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
  return attempt_of(::CreateFileW(wide.c_str(), rights, share_all, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
}

OpenAttempt create_new(const std::string& name) {
  return attempt_of(::CreateFileW(wide_name(name).c_str(), GENERIC_READ | GENERIC_WRITE, share_all,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool is_regular(FileHandle handle) { return ::GetFileType(handle_of(handle)) == FILE_TYPE_DISK; }

void close_file(FileHandle handle) noexcept {
  if (handle != no_file) ::CloseHandle(handle_of(handle));
}

std::int64_t read_bytes(FileHandle handle, char* buffer, std::size_t size) {
  DWORD read = 0;
  const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  if (!::ReadFile(handle_of(handle), buffer, wanted, &read, nullptr)) {
    return ::GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
  }
  return read;
}

bool seek_to_start(FileHandle handle) {
  LARGE_INTEGER zero{};
  return ::SetFilePointerEx(handle_of(handle), zero, nullptr, FILE_BEGIN) != 0;
}

bool write_bytes(FileHandle handle, const char* data, std::size_t size, bool at_offset,
                 std::int64_t offset) noexcept {
  return write_handle(handle_of(handle), data, size, at_offset, offset);
}

bool cut_file(FileHandle handle, std::int64_t size) noexcept {
  LARGE_INTEGER position{};
  position.QuadPart = size;
  LARGE_INTEGER old{};
  LARGE_INTEGER here{};
  if (!::SetFilePointerEx(handle_of(handle), here, &old, FILE_CURRENT)) return false;
  const bool cut = ::SetFilePointerEx(handle_of(handle), position, nullptr, FILE_BEGIN) &&
                   ::SetEndOfFile(handle_of(handle));
  ::SetFilePointerEx(handle_of(handle), old, nullptr, FILE_BEGIN);
  return cut;
}

FileIdentity identity_of(FileHandle handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(handle_of(handle), &info)) return {};
  return identity_from(info);
}

// The interrupt handler looks at files too (an empty output to remove): the
// wide name is made on the stack, not the heap, which the stopped main thread
// may hold locked.
FileStatus status_of(const std::string& name) noexcept {
  StackWideName wide;
  if (!wide.convert(name)) return {};
  HANDLE handle = ::CreateFileW(wide.text, FILE_READ_ATTRIBUTES, share_all, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  FileStatus status;
  if (::GetFileInformationByHandle(handle, &info)) {
    status = {true, identity_from(info),
              static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) |
                                        info.nFileSizeLow)};
  }
  ::CloseHandle(handle);
  return status;
}

// The interrupt handler removes files too: see status_of.
void remove_file(const std::string& name) noexcept {
  StackWideName wide;
  if (wide.convert(name)) ::DeleteFileW(wide.text);
}

PathKind path_kind(const std::string& name) noexcept try {
  const std::wstring wide = wide_name(name);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::missing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::other;
  const HANDLE handle = ::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, share_all, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return PathKind::regular;
  const bool disk = ::GetFileType(handle) == FILE_TYPE_DISK;
  ::CloseHandle(handle);
  return disk ? PathKind::regular : PathKind::other;
} catch (...) {
  return PathKind::missing;  // no memory for the wide name
}

std::optional<IoCondition> rename_replacing(const std::string& from, const std::string& to) {
  if (::MoveFileExW(wide_name(from).c_str(), wide_name(to).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    return std::nullopt;
  }
  return condition_of_open_error(::GetLastError());
}

std::string absolute_path(const std::string& name) {
  const std::wstring wide = wide_name(name);
  std::vector<wchar_t> full(MAX_PATH);
  for (;;) {
    const DWORD length =
        ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return name;
    if (length < full.size()) return utf8_name(std::wstring_view(full.data(), length));
    full.resize(length);  // the length the name needs, its end included
  }
}

void write_standard_output(const char* data, std::size_t size) noexcept {
  write_standard(STD_OUTPUT_HANDLE, data, size);
}

void write_standard_error(const char* data, std::size_t size) noexcept {
  write_standard(STD_ERROR_HANDLE, data, size);
}

std::vector<std::string> program_arguments(int argc, char** argv) {
  // The narrow argv holds the arguments in the ANSI code page, where a
  // character it lacks has become a look-alike or '?': the wide command
  // line is read instead, split by the system's rules.
  (void)argc;
  (void)argv;
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int k = 1; k < count; ++k) args.push_back(utf8_name(wide[k]));
  ::LocalFree(wide);
  return args;
}

void prepare_process() noexcept {
  // A missing standard handle gets the null device, so that nothing the
  // program writes lands anywhere else.
  for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE handle = ::GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
      ::SetStdHandle(which, ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, share_all, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    }
  }
  // Binary standard streams: every line ends exactly as written (CR LF for
  // console lines, LF for the help), as on other systems.
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

void install_interrupt_handler(InterruptHandler handler) {
  interrupt_handler = handler;
  ::DuplicateHandle(::GetCurrentProcess(), ::GetCurrentThread(), ::GetCurrentProcess(),
                    &main_thread, THREAD_SUSPEND_RESUME, FALSE, 0);
  ::SetConsoleCtrlHandler(on_console_event, TRUE);
}

// Console events come on a thread of their own, which stops the main thread
// before it writes out the records: nothing to hold off.
InterruptsHeld::InterruptsHeld() noexcept : saved_{} {}
InterruptsHeld::~InterruptsHeld() = default;

// Plain committed memory: large pages need a privilege that users rarely have.
void* take_large_memory(std::size_t bytes) noexcept {
  return ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void release_large_memory(void* memory, std::size_t bytes) noexcept {
  static_cast<void>(bytes);
  if (memory != nullptr) ::VirtualFree(memory, 0, MEM_RELEASE);
}

void exit_now(int status) noexcept {
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(status));
  ::ExitProcess(static_cast<UINT>(status));
}

}  // namespace textio::platform
