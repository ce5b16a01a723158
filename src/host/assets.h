/*
 * Keeps every asset under its name in one map that all kinds share, and owns it. Lookups take a
 * string_view without building a string, and the typed ones return null both for an unknown name
 * and for an asset of another kind.
 */
#pragma once
// The named assets of the content, by kind.
#include "host/asset.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace host {

class Assets {
public:
    template <class T> const T* find(std::string_view name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : dynamic_cast<const T*>(it->second.get());
    }
    // Kinds meant to change at run time (materials), for change.
    template <class T>
    requires T::kMutable T* findMutable(std::string_view name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    const Asset* find(std::string_view name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second.get();
    }
    // An asset already under this name, whatever its kind, is destroyed, so pointers to it dangle;
    // the returned reference lasts until such a replacement.
    template <class T, class... A> const T& add(std::string name, A&&... args) {
        auto asset = std::make_unique<T>(name, std::forward<A>(args)...);
        const T& ref = *asset;
        byName_.insert_or_assign(std::move(name), std::move(asset));
        return ref;
    }
    size_t size() const { return byName_.size(); }

private:
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> byName_;
};

} // namespace host
