// Keywords of the kit (device and colour names) count by their first four
// characters, either case: "YELLOWISH" is yellow, "Cons" the console.
#pragma once

#include <string_view>

// name is written in lower case.
bool same_keyword(std::string_view asked, std::string_view name);
