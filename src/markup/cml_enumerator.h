#pragma once
// Walks the nodes of a document: advance, current element, reset. It reads
// the list as it is at each step and does not notice changes to it; it must
// not outlive its document.
#include "markup/cml_data.h"

#include <vector>

namespace markup {

class cmlI {
public:
    explicit cmlI(const std::vector<cmlDataRef>& elements) : Elements(&elements) {}

    bool MoveNext() {
        ++i;
        return i >= 0 && static_cast<std::size_t>(i) < Elements->size();
    }
    // The node at the position, or none before the first and after the last.
    cmlDataRef Current() const {
        return i >= 0 && static_cast<std::size_t>(i) < Elements->size() ? (*Elements)[i] : nullptr;
    }
    void Reset() { i = -1; }

private:
    const std::vector<cmlDataRef>* Elements;
    int i = -1;
};

} // namespace markup
