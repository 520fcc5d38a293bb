// Numbers as the report's text and JSON write them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace report {

// The shortest text that reads back as the same double.
std::string shortest(double value);

// One decimal, rounded from the exact value (ties to even).
std::string one_decimal(double value);

// The items with the separator between them.
std::string joined(const std::vector<std::string>& items, std::string_view separator);

}  // namespace report
