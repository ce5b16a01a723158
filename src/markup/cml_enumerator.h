#pragma once
// Walks the nodes of a document: advance, current element, reset. It reads
// the list as it is at each step and does not notice changes to it.
#include "markup/cml_data.h"

#include <memory>
#include <vector>

namespace markup {

// Which list a document's enumerators walk. `Initialize` replaces a
// document's list with a new one: the old list is emptied and stays empty for
// the enumerators made before; so does the list of a destroyed document.
struct NodeListIdentity {
    const std::vector<cmlDataRef>* nodes = nullptr;
};

class cmlI {
public:
    explicit cmlI(std::shared_ptr<const NodeListIdentity> list) : list_(std::move(list)) {}

    bool MoveNext() {
        ++i;
        return i >= 0 && static_cast<std::size_t>(i) < size();
    }
    // The node at the position, or none before the first and after the last.
    cmlDataRef Current() const {
        return i >= 0 && static_cast<std::size_t>(i) < size() ? (*list_->nodes)[static_cast<std::size_t>(i)]
                                                              : nullptr;
    }
    void Reset() { i = -1; }

private:
    std::size_t size() const { return list_->nodes ? list_->nodes->size() : 0; }

    std::shared_ptr<const NodeListIdentity> list_;
    int i = -1;
};

} // namespace markup
