/*
 * Answers questions about the document by scanning `Elements` from one end on each call, with no
 * index to keep up to date. The searches work on positions, and the variants returning nodes
 * translate those afterwards. Parent and child are not stored: they are read from the order of
 * types, a node's children lying between it and the next node of its own type. Only positioning by
 * type moves the cursor.
 */
#include "markup/cml.h"

#include <stdexcept>
#include <string>

namespace markup {

namespace {

// Positions are not checked, so they must come from a scan of the same, unchanged list. The result
// shares the document's nodes rather than copying them.
NodeList nodesAt(const NodeList& elements, const PositionList& positions) {
    NodeList nodes;
    nodes.reserve(positions.size());
    for (int p : positions)
        nodes.push_back(elements[static_cast<std::size_t>(p)]);
    return nodes;
}

std::optional<NodeList> nodesAt(const NodeList& elements, const std::optional<PositionList>& positions) {
    if (!positions) return std::nullopt;
    return nodesAt(elements, *positions);
}

} // namespace

// Uses the cursor's identifier as a position, so a query for -1 starts at the current node only
// while identifiers match list positions. ID() throws if the identifier is not an integer.
int CML::currentPosition() const { return Node ? Node->ID() : -1; }

bool CML::ContainsANodeOfType(std::string_view data_type) const {
    return GetFirstNodeOfTypei(data_type) >= 0;
}

cmlDataRef CML::GetFirstNodeOfType(std::string_view data_type) const {
    return (*this)[GetFirstNodeOfTypei(data_type)];
}

int CML::GetFirstNodeOfTypei(std::string_view data_type) const {
    for (std::size_t i = 0; i < Elements.size(); ++i)
        if (Elements[i]->data_type == data_type) return static_cast<int>(i);
    return -1;
}

cmlDataRef CML::GetLastNodeOfType(std::string_view data_type) const {
    return (*this)[GetLastNodeOfTypei(data_type)];
}

int CML::GetLastNodeOfTypei(std::string_view data_type) const {
    // The comparison happens before the decrement, so the unsigned index never wraps inside the
    // loop: size 3 visits 2, 1, 0 and an empty list visits nothing.
    for (std::size_t i = Elements.size(); i-- > 0;)
        if (Elements[i]->data_type == data_type) return static_cast<int>(i);
    return -1;
}

bool CML::PositionAtFirstNodeOfType(std::string_view data_type) {
    // The found node itself becomes current; going through its identifier could land on another
    // node that shares it, or nowhere.
    cmlDataRef node = GetFirstNodeOfType(data_type);
    if (!node) return false;
    Node = std::move(node);
    return true;
}

std::optional<NodeList> CML::Children(int index) const { return nodesAt(Elements, Childreni(index)); }

std::optional<NodeList> CML::AllChildNodes(int index) const {
    return nodesAt(Elements, AllChildNodesi(index));
}

std::optional<PositionList> CML::Childreni(int index) const {
    if (index == -1) index = currentPosition();
    if (index < 0 || index >= Count() - 1) return std::nullopt;
    const std::string& parent = Elements[static_cast<std::size_t>(index)]->data_type;
    const std::string& child = Elements[static_cast<std::size_t>(index) + 1]->data_type;
    if (child == parent) return std::nullopt;
    // Braces make a list holding this one position; parentheses would make index + 1 zeros.
    PositionList result{index + 1};
    for (int i = index + 2; i < Count(); ++i) {
        const std::string& type = Elements[static_cast<std::size_t>(i)]->data_type;
        // Only the parent's own type ends the scan. For types A, B, C, B, A, position 0 gives 1
        // and 3 here, while AllChildNodesi gives 1, 2 and 3.
        if (type == parent) break;
        if (type == child) result.push_back(i);
    }
    return result;
}

std::optional<PositionList> CML::AllChildNodesi(int index) const {
    if (index == -1) index = currentPosition();
    if (index < 0 || index >= Count()) return std::nullopt;
    const std::string& parent = Elements[static_cast<std::size_t>(index)]->data_type;
    PositionList result;
    for (int i = index + 1; i < Count() && Elements[static_cast<std::size_t>(i)]->data_type != parent; ++i)
        result.push_back(i);
    if (result.empty()) return std::nullopt;
    return result;
}

std::optional<NodeList> CML::DataWithField(std::string_view field, std::string_view val) const {
    return NodesWithField(field, val);
}

cmlDataRef CML::NodeWithField(std::string_view field, std::string_view val) const {
    const auto nodes = NodesWithField(field, val);
    // front() relies on NodesWithField returning nothing instead of an empty list.
    return nodes ? nodes->front() : nullptr;
}

std::optional<NodeList> CML::NodesWithField(std::string_view field, std::string_view val) const {
    NodeList result;
    for (const cmlDataRef& node : Elements) {
        const auto text = node->defined.find(field);
        if (text && (val.empty() || *text == val)) result.push_back(node);
    }
    if (result.empty()) return std::nullopt;
    return result;
}

NodeList CML::AllDataOfType(std::string_view type_name, int starting_index,
                            std::string_view stop_at_data_type) const {
    return nodesAt(Elements, AllDataOfTypei(type_name, starting_index, stop_at_data_type));
}

PositionList CML::AllDataOfTypei(std::string_view type_name, int starting_index,
                                 std::string_view stop_at_data_type) const {
    if (starting_index < 0)
        throw std::out_of_range("AllDataOfType: start " + std::to_string(starting_index) + " is negative");
    PositionList result;
    for (int i = starting_index; i < Count(); ++i) {
        const std::string& type = Elements[static_cast<std::size_t>(i)]->data_type;
        // The stop test comes first, so a stop type equal to `type_name` yields no nodes. For
        // types A, B, B, A, B, asking for B from 1 with stop A gives 1 and 2.
        if (!stop_at_data_type.empty() && type == stop_at_data_type) break;
        if (type == type_name) result.push_back(i);
    }
    return result;
}

} // namespace markup
