#pragma once
// Borrowed: the objects a list of std::unique_ptr owns, as plain pointers in the same order,
// for callers that only use them. The owner's list stays the only owner.

#include <memory>
#include <vector>

template <class T>
std::vector<T*> Borrowed(const std::vector<std::unique_ptr<T>>& owned) {
    std::vector<T*> borrowed;
    borrowed.reserve(owned.size());
    for (const std::unique_ptr<T>& object : owned) borrowed.push_back(object.get());
    return borrowed;
}
