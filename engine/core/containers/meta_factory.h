#pragma once
// Keyword factories: registries from a keyword found in data to a function that creates the
// object, with zero (MetaFactory0), one (MetaFactory1) or two (MetaFactory2) constructor
// arguments. Keywords are case-insensitive ("Sprite" and "sprite" are one keyword). Create
// logs nothing for an unknown keyword: callers report it in their own words.
//
// A concrete factory derives from one of them, is a process-wide singleton, and registers
// its keywords in its own constructor:
//
//   class ShapeFactory : public num::MetaFactory1<Shape, float> {
//   public:
//       static ShapeFactory& Instance() { static ShapeFactory f; return f; }
//   private:
//       ShapeFactory() {
//           Register("circle", [](float r) -> std::unique_ptr<Shape> {
//               return std::make_unique<Circle>(r);
//           });
//       }
//   };

#include <memory>
#include <string>
#include <utility>

#include "engine/core/containers/named_set.h"

namespace num {

// The registry shared by the three arities; Creator is a plain function pointer.
template <typename Creator>
class MetaRegistry {
public:
    struct MetaData {
        std::string keyword;
        Creator creator;
    };

    MetaRegistry() = default;
    virtual ~MetaRegistry() { ClearEntries(); }
    MetaRegistry(const MetaRegistry&) = delete;
    MetaRegistry& operator=(const MetaRegistry&) = delete;

    // A known keyword keeps its first creator unless replace is set.
    void Register(const std::string& keyword, Creator creator, bool replace = false) {
        if (MetaData* known = m_entries.Find(keyword)) {
            if (replace) known->creator = creator;
            return;
        }
        m_entries.Insert(keyword, new MetaData{keyword, creator});
    }

    bool IsRegistered(const std::string& keyword) const {
        return m_entries.Find(keyword) != nullptr;
    }
    size_t Count() const { return m_entries.Count(); }
    void ClearEntries() { m_entries.Clear(); }

protected:
    // The keyword's creator; null when unknown or registered without one.
    Creator FindCreator(const std::string& keyword) const {
        const MetaData* data = m_entries.Find(keyword);
        return data ? data->creator : nullptr;
    }

private:
    NamedSet<MetaData> m_entries;  // owning, case-insensitive
};

template <typename T>
class MetaFactory0 : public MetaRegistry<std::unique_ptr<T> (*)()> {
public:
    using Creator = std::unique_ptr<T> (*)();

    std::unique_ptr<T> Create(const std::string& keyword) const {
        Creator creator = this->FindCreator(keyword);
        return creator ? creator() : nullptr;
    }
};

template <typename T, typename A>
class MetaFactory1 : public MetaRegistry<std::unique_ptr<T> (*)(A)> {
public:
    using Creator = std::unique_ptr<T> (*)(A);

    std::unique_ptr<T> Create(const std::string& keyword, A a) const {
        Creator creator = this->FindCreator(keyword);
        return creator ? creator(std::forward<A>(a)) : nullptr;
    }
};

template <typename T, typename A, typename B>
class MetaFactory2 : public MetaRegistry<std::unique_ptr<T> (*)(A, B)> {
public:
    using Creator = std::unique_ptr<T> (*)(A, B);

    std::unique_ptr<T> Create(const std::string& keyword, A a, B b) const {
        Creator creator = this->FindCreator(keyword);
        return creator ? creator(std::forward<A>(a), std::forward<B>(b)) : nullptr;
    }
};

}  // namespace num
