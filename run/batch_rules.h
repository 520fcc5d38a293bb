// How a batch of files opens its units: each FILE is taken exactly as
// given, must exist as a regular file, and a run that does not succeed
// removes an empty output it created. The dialog keeps the default rules.
#pragma once

#include "textio/text_unit.h"

namespace run {

constexpr textio::UnitRules batch_unit_rules{
    .exact_names = true, .input_must_exist = true, .remove_empty_created_output = true};

}  // namespace run
