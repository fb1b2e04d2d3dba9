#pragma once
// UniqueCast: hands an owned object on as a derived type it was checked to have. When the
// object is not one of those it is destroyed and null answered, so a factory's answer of the
// wrong kind never leaks.

#include <memory>

template <class To, class From>
std::unique_ptr<To> UniqueCast(std::unique_ptr<From> from) {
    To* to = dynamic_cast<To*>(from.get());
    if (!to) return nullptr;
    from.release();
    return std::unique_ptr<To>(to);
}
