// Numbers as the report's text and JSON write them.
#pragma once

#include <string>

namespace report {

// The shortest text that reads back as the same double.
std::string shortest(double value);

// One decimal, rounded from the exact value (ties to even).
std::string one_decimal(double value);

}  // namespace report
