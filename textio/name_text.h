// Free-form transfers on texts held in memory: the file name typed into the
// dialog's input box, and the output name shown in its output box.
#pragma once

#include <string>
#include <string_view>

#include "textio/io_failure.h"

namespace textio {

// What a read of a name found; as a number 0, -1, or the syntax-error
// condition.
enum class NameStatus : int {
  read = 0,
  no_value = -1,
  unclosed_quote = number_of(IoCondition::syntax_error),
};

// Reads one value from the text into a target of the target's length (cut or
// blank-padded). A text whose value is a null (it starts with a comma or a
// slash) counts as read. The target changes only on a read of a value.
NameStatus read_name_from_text(std::string_view text, std::string& target);

// The text (of the given length) filled with blanks, then one blank and the
// item's characters, cut at the text's length.
std::string write_free_form_to_text(std::string_view item, std::size_t length);

}  // namespace textio
