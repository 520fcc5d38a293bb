// The rules by which a unit opens, names and removes its file, built from the
// platform's primitives and stated once for every platform.
#pragma once

#include <cstddef>
#include <string>

#include "textio/io_failure.h"
#include "textio/platform.h"

namespace textio {

struct OpenRequest {
  bool create_missing = true;  // else a missing file is condition 29
  // A folder, FIFO, socket or device is condition 30, found before any open
  // that could wait or act on a device.
  bool regular_only = false;
};

struct OpenedFile {
  platform::FileHandle handle = platform::no_file;
  bool read_only = false;  // writing was refused; opened for reading only
  bool created = false;    // this open made the file
  bool regular = false;    // a disk file: writes go to an offset and can be cut
  IoCondition failure = IoCondition::open_failure;  // when handle is no_file
};

// Opens a file for reading and writing; a missing one is created (as the
// request allows); where writing is refused, it opens for reading only. A
// failure keeps the first refusal's condition when the read-only open finds
// the file still missing (a file that could not be created for want of
// permission is refused for that reason). Starts at the beginning and
// changes nothing in the file.
OpenedFile open_file(const std::string& name, OpenRequest request);

// A unit's path: the name resolved against the working directory, or the
// name itself where the resolved path is longer than this.
constexpr std::size_t max_path_length = 256;
std::string unit_path(const std::string& name);

// Removes the file `name` when it is still the file of that identity and is
// empty.
void remove_if_empty(const std::string& name, const platform::FileIdentity& identity) noexcept;

}  // namespace textio
