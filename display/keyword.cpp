#include "display/keyword.h"

#include <cctype>

namespace {

constexpr std::size_t significant = 4;

} // namespace

bool same_keyword(std::string_view asked, std::string_view name) {
  asked = asked.substr(0, significant);
  name = name.substr(0, significant);
  if (asked.size() != name.size())
    return false;
  for (std::size_t i = 0; i < asked.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(asked[i])) != name[i])
      return false;
  return true;
}
