// Free-form transfers on texts held in memory: the file name typed into the
// dialog's input box, and the output name shown in its output box.
#pragma once

#include <string>
#include <string_view>

namespace textio {

// Reads one value from the text into a target of the target's length (cut or
// blank-padded). Returns 0 on success, -1 when the text holds no value, 59
// for a quoted value that is never closed. The target changes only on a
// successful read of a value.
int read_name_from_text(std::string_view text, std::string& target);

// The text (of the given length) filled with blanks, then one blank and the
// item's characters, cut at the text's length.
std::string write_free_form_to_text(std::string_view item, std::size_t length);

// The text without its leading and trailing blanks.
std::string_view trim_blanks(std::string_view text);

}  // namespace textio
