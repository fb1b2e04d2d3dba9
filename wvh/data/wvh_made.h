#pragma once
// Made<T>: an owning pointer to a product of the framework's factory (wvh_config.h) whose
// class a layer above this one defines. This layer only declares such a class and cannot
// name its destructor, so the deleter travels with the product: whoever makes it (the
// product's own layer, or a game's override of the creation operation) makes it as a
// std::unique_ptr of its own class, and the conversion to Made<T> records how to delete it.
//
// Otherwise a Made<T> is a std::unique_ptr: it deletes its product exactly once, moves, and
// passes into a std::unique_ptr of T or of a base of T wherever that class is defined (the
// product is then deleted there, through its virtual destructor). A null Made<T> needs no
// deleter. Never build one from a raw pointer: only a std::unique_ptr carries the deleter.

#include <memory>
#include <type_traits>

namespace wvh {

template <class T>
class MadeDeleter {
public:
    MadeDeleter() = default;
    // A product made as U (T or a class derived from it) is deleted as U.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    MadeDeleter(std::default_delete<U>)  // NOLINT: implicit by design, like the pointer
        : m_Delete([](T* product) { delete static_cast<U*>(product); }) {}

    // Hands the product on to a std::unique_ptr of T or of a base of T.
    template <class U>
        requires std::is_convertible_v<T*, U*>
    operator std::default_delete<U>() const {  // NOLINT: implicit by design
        return {};
    }

    void operator()(T* product) const { m_Delete(product); }

private:
    void (*m_Delete)(T* product) = nullptr;
};

template <class T>
using Made = std::unique_ptr<T, MadeDeleter<T>>;

}  // namespace wvh
