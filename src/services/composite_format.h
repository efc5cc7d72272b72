#pragma once

#include <span>
#include <string>
#include <string_view>

// Composite formatting of texts authored with "{0}", "{1}" … placeholders: "{{" and "}}"
// stand for literal braces, "{n,w}" pads the argument to width w (left-aligned when w is
// negative), and a ":format" part is accepted and ignored since every argument is already
// text. A placeholder with no matching argument, or a lone brace, is an authoring error:
// it is logged and left in the text as written.
std::string CompositeFormat(std::string_view format, std::span<const std::string> args);
