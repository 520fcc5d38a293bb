// A dialog text as it is drawn: "&" marks the next letter as the mnemonic
// and is not shown ("&&" shows one "&").
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

inline std::string shown_text(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

}  // namespace testing_support
