#pragma once
// Records in creation order with constant-time removal: each record knows
// its index, removal leaves a hole, and the holes are closed once they
// outnumber the records, so walks keep the order records were made in.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

template <class T> class RecordList {
public:
    T& add(std::unique_ptr<T> r) {
        r->index = entries_.size();
        entries_.push_back(std::move(r));
        return *entries_.back();
    }

    void remove(T& r) {
        entries_[r.index].reset();
        if (++holes_ * 2 > entries_.size()) compact();
    }

    // `f` must not remove records.
    template <class F> void forEach(F&& f) const {
        for (const auto& e : entries_)
            if (e) f(*e);
    }

    std::size_t size() const { return entries_.size() - holes_; }
    // Slots held, holes included.
    std::size_t capacity() const { return entries_.size(); }

private:
    void compact() {
        std::size_t next = 0;
        for (auto& e : entries_)
            if (e) {
                e->index = next;
                if (&entries_[next] != &e) entries_[next] = std::move(e);
                ++next;
            }
        entries_.resize(next);
        holes_ = 0;
    }

    std::vector<std::unique_ptr<T>> entries_;
    std::size_t holes_ = 0;
};

} // namespace engine
