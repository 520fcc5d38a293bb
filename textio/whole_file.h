// A file written whole: an existing file of the name is replaced only by a
// complete new one, never left half written.
#pragma once

#include <string>
#include <string_view>

namespace textio {

// Writes `bytes` to a new temporary file in the same folder (the name
// followed by ".tmp" and a number), which then takes the name in one step,
// replacing a regular file of that name. A name where a folder, FIFO, socket
// or device stands is condition 30. A failure (on the output unit, naming
// the file) removes the temporary file and leaves an existing file as it was.
void write_whole_file(const std::string& name, std::string_view bytes);

// Removes the temporary file of a write under way, if any. Safe inside an
// interrupt handler: an interrupt leaves no temporary file behind.
void remove_unfinished_file() noexcept;

}  // namespace textio
