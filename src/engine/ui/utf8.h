#pragma once

#include <string>
#include <string_view>

namespace zv::utf8 {

// Decodes UTF-8; a malformed byte becomes U+FFFD so bad input never stops a text.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t c);

}  // namespace zv::utf8
