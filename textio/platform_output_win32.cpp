// The platform calls that guard an output on Windows: the identities of the
// standard handles, the run's lock on its output, and the interrupt
// handler's write to standard error.
#include <windows.h>

#include <cstring>

#include "textio/platform.h"

namespace textio::platform {
namespace {

// How long the interrupt handler gives its line to reach standard error.
constexpr DWORD error_line_wait_ms = 1000;

struct PendingText {
  const char* data;
  std::size_t size;
};

// The ordinary write, so that a console shows the line's names as the
// other lines show them.
DWORD WINAPI write_error_text(void* parameter) {
  const auto* text = static_cast<const PendingText*>(parameter);
  write_standard_error(text->data, text->size);
  return 0;
}

FileIdentity identity_from(const BY_HANDLE_FILE_INFORMATION& info) {
  return {info.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow, true};
}

}  // namespace

// A handle opened for writing only may not tell its volume: the file is
// opened again to read its attributes, and where even that fails (Wine's
// handle for a file a shell opened), its file index stands alone.
FileIdentity standard_stream_identity(StandardStream stream) noexcept {
  const HANDLE handle =
      ::GetStdHandle(stream == StandardStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return {};
  if (::GetFileType(handle) != FILE_TYPE_DISK) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(handle, &info)) return identity_from(info);
  const HANDLE again = ::ReOpenFile(handle, FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
  if (again != INVALID_HANDLE_VALUE) {
    const bool told = ::GetFileInformationByHandle(again, &info) != 0;
    ::CloseHandle(again);
    if (told) return identity_from(info);
  }
  FILE_ID_INFO id{};
  if (!::GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) return {};
  std::uint64_t index = 0;
  static_assert(sizeof id.FileId.Identifier >= sizeof index);
  std::memcpy(&index, id.FileId.Identifier, sizeof index);
  FileIdentity identity{id.VolumeSerialNumber, index, true};
  identity.device_known = id.VolumeSerialNumber != 0;
  return identity;
}

// Windows has no write that gives up on a full pipe: the line is written on
// a thread of its own, waited for a moment, and abandoned if it waits longer.
// The text is kept where an abandoned writer can still read it: the process
// ends just after.
void write_standard_error_without_waiting(const char* data, std::size_t size) noexcept {
  static PendingText text;
  text = {data, size};
  const HANDLE writer = ::CreateThread(nullptr, 0, write_error_text, &text, 0, nullptr);
  if (writer == nullptr) return;
  if (::WaitForSingleObject(writer, error_line_wait_ms) != WAIT_OBJECT_0) {
    ::CancelSynchronousIo(writer);
    ::WaitForSingleObject(writer, error_line_wait_ms);
  }
  ::CloseHandle(writer);
}

LockResult lock_exclusively(FileHandle handle) noexcept {
  OVERLAPPED whole_file{};
  if (::LockFileEx(reinterpret_cast<HANDLE>(handle),
                   LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                   &whole_file)) {
    return LockResult::held;
  }
  const DWORD error = ::GetLastError();
  return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LockResult::in_use
                                                                    : LockResult::held;
}

}  // namespace textio::platform
