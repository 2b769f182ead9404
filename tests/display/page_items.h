// The items of one kind on a page, in drawing order.
#pragma once

#include <variant>
#include <vector>

#include "display/page.h"

template <class T> std::vector<T> items_of(const Page& page) {
  std::vector<T> found;
  for (const Item& item : page.items)
    if (const T* t = std::get_if<T>(&item))
      found.push_back(*t);
  return found;
}

inline bool is_empty(const Rect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}
