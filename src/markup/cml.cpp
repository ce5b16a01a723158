/*
 * Keeps an ordered list of nodes, Elements, and a cursor, Node, that refers to a node rather than
 * to a place. Stepping, inserting and removing at the cursor start from that node's ID, so the
 * code tries to keep IDs equal to positions and renumbers after an insertion or removal.
 * Enumerators share list_, a small record pointing back at Elements, which must be redirected or
 * cleared whenever the list moves or goes away.
 */
#include "markup/cml.h"

#include "host/log.h"
#include "markup/text.h"

#include <climits>
#include <stdexcept>
#include <string>

namespace markup {

namespace {

std::out_of_range outOfRange(const char* operation, long long position, int count) {
    return std::out_of_range(std::string(operation) + ": position " + std::to_string(position) +
                             " is outside a document of " + std::to_string(count) + " nodes");
}

} // namespace

bool CML::ValidateCMLVersion(float version) {
    if (version > CMLVersion)
        host::logError("Detected out of date CML version. CML version is " + text::formatFloat(CMLVersion) +
                       ". Requested version is " + text::formatFloat(version));
    return version <= CMLVersion;
}

// A failed load ends in Initialize as well, so nodes read before the failure are dropped.
CML::CML(std::string_view filename) {
    if (filename.empty() || !LoadFile(filename)) Initialize();
}

CML::~CML() { detachEnumerators(); }

CML::CML(CML&& other) noexcept
    : Elements(std::move(other.Elements)), Node(std::move(other.Node)), list_(std::move(other.list_)) {
    // The record still holds the address of the other document's Elements; redirecting it lets
    // existing enumerators follow the nodes here.
    if (list_) list_->nodes = &Elements;
}

CML& CML::operator=(CML&& other) noexcept {
    if (this == &other) return *this;
    // Enumerators of the old content are cut off here, while those of `other` carry on over this
    // document.
    detachEnumerators();
    Elements = std::move(other.Elements);
    Node = std::move(other.Node);
    list_ = std::move(other.list_);
    if (list_) list_->nodes = &Elements;
    return *this;
}

cmlI CML::GetEnumerator() const {
    if (!list_) list_ = std::make_shared<NodeListIdentity>(NodeListIdentity{&Elements});
    return cmlI(list_);
}

void CML::detachEnumerators() {
    // Enumerators may outlive the document, so they must find null here instead of a dangling
    // pointer.
    if (list_) list_->nodes = nullptr;
    list_.reset();
}

cmlDataRef CML::operator[](int index) const {
    return index >= 0 && index < Count() ? Elements[static_cast<std::size_t>(index)] : nullptr;
}

cmlDataRef CML::Last() const { return Elements.empty() ? nullptr : Elements.back(); }
cmlDataRef CML::First() const { return Elements.empty() ? nullptr : Elements.front(); }
int CML::Count() const { return static_cast<int>(Elements.size()); }

// Unlike Clear, this drops the cursor and cuts off enumerators, but does not empty the node
// records, which other holders may still use.
void CML::Initialize() {
    Node = nullptr;
    Elements.clear();
    detachEnumerators();
}

void CML::Clear() {
    // The cursor keeps its reference: it sees an emptied record that is no longer listed.
    for (const cmlDataRef& node : Elements)
        node->Clear();
    Elements.clear();
}

bool CML::Join(const CML* other, CMLCopyMode copy_mode) {
    if (!other || other->Count() == 0) return false;
    // Joining a document with itself copies the nodes it had when the join began.
    NodeList snapshot;
    // Appending to the list being iterated would invalidate the loop's iterators.
    if (other == this) snapshot = Elements;
    const NodeList& source = other == this ? snapshot : other->Elements;
    Elements.reserve(Elements.size() + source.size());
    // Count() grows with each append, so joining two nodes onto three passes "3" and then "4" as
    // their identifiers.
    for (const cmlDataRef& node : source)
        Elements.push_back(node->Copy(copy_mode, text::formatInt(Count())));
    return true;
}

bool CML::AddNode(std::string_view data_type, std::string_view add_data) {
    if (data_type.empty()) return false;
    auto node = std::make_shared<cmlData>(Count());
    node->data_type = data_type;
    node->ProcessCombinedFields(add_data);
    Elements.push_back(std::move(node));
    return true;
}

bool CML::CopyNode(const cmlData& existing) {
    const cmlDataRef copy = existing.Copy(CMLCopyMode::no_id, "-1");
    auto node = std::make_shared<cmlData>(Count());
    node->data_type = copy->data_type;
    // A source without "id" leaves a placeholder "0" in the copy; the new node keeps its position instead.
    for (const auto [name, value] : copy->defined)
        if (name != "id") node->Set(name, value);
    node->data = copy->data;
    Elements.push_back(std::move(node));
    return true;
}

bool CML::PositionAtFirstNode() {
    if (Elements.empty()) return false;
    Node = Elements.front();
    return true;
}

bool CML::PositionAtLastNode() {
    if (Elements.empty()) return false;
    Node = Elements.back();
    return true;
}

bool CML::PositionAtNextNode() {
    if (!Node) return false;
    const int id = Node->ID();
    // The limit is tested first because id + 1 would overflow. Past the last node the call fails
    // and the cursor stays.
    return id != INT_MAX && PositionAtNode(id + 1, 0);
}

bool CML::PositionAtPreviousNode() {
    if (!Node) return false;
    const int id = Node->ID();
    return id != INT_MIN && PositionAtNode(id - 1, 0);
}

// Tries the place index + offset first, then scans from `offset` for a node whose ID is `index`.
// With index 2 and offset 1 it tests place 3 for ID 2, then scans from place 1. The sum is 64-bit
// so that it cannot overflow. A negative offset whose first test misses ends in FindNodeByID's
// exception.
bool CML::PositionAtNode(int index, int offset) {
    const long long p = static_cast<long long>(index) + offset;
    if (p < 0 || p >= Count()) return false;
    const cmlDataRef& candidate = Elements[static_cast<std::size_t>(p)];
    if (candidate->ID() == index) {
        Node = candidate;
        return true;
    }
    const int k = FindNodeByID(index, offset);
    if (k < 0) return false;
    Node = Elements[static_cast<std::size_t>(k)];
    return true;
}

// Not limited by the count: in a document of three nodes an ID of 50 can be found here, while
// PositionAtNode(50, 0) fails.
bool CML::PositionAtID(int id) {
    if (id < 0) return false;
    const int k = FindNodeByID(id, 0);
    if (k < 0) return false;
    Node = Elements[static_cast<std::size_t>(k)];
    return true;
}

int CML::FindNodeByID(int id, int offset) const {
    if (offset < 0) throw outOfRange("FindNodeByID", offset, Count());
    for (int i = offset; i < Count(); ++i)
        if (Elements[static_cast<std::size_t>(i)]->ID() == id) return i;
    return -1;
}

bool CML::RemoveCurrentNode() { return Node && RemoveNode(Node->ID()); }

bool CML::RemoveNode(int index) {
    if (index < 0) throw outOfRange("RemoveNode", index, Count());
    if (index >= Count()) return false;
    // The cursor moves before the erase, to the following node, else the preceding one, else none.
    // With three nodes and the cursor on 1, it goes to node 2, which is then renumbered 1.
    if (Node && Node->ID() == index) {
        if (index < Count() - 1)
            Node = Elements[static_cast<std::size_t>(index) + 1];
        else if (index != 0)
            Node = Elements[static_cast<std::size_t>(index) - 1];
        else
            Node = nullptr;
    }
    Elements.erase(Elements.begin() + index);
    renumberFrom(static_cast<std::size_t>(index));
    return true;
}

bool CML::InsertNode(std::string_view data_type, std::string_view add_data) {
    // The cursor's identifier is read first, so a malformed one raises even for an empty type.
    return Node ? InsertNode(Node->ID(), data_type, add_data) : AddNode(data_type, add_data);
}

// The new node goes before `index`, and an index equal to the count appends. Inserting at 1 among
// three nodes turns the old 1 and 2 into 2 and 3. The cursor moves to the new node, except in an
// empty document, where AddNode ignores the index and leaves the cursor alone.
bool CML::InsertNode(int index, std::string_view data_type, std::string_view add_data) {
    if (data_type.empty()) return false;
    if (Elements.empty()) return AddNode(data_type, add_data);
    if (index < 0 || index > Count()) throw outOfRange("InsertNode", index, Count());
    auto node = std::make_shared<cmlData>(index);
    Elements.insert(Elements.begin() + index, node);
    Node = node;
    node->data_type = data_type;
    node->ProcessCombinedFields(add_data);
    renumberFrom(static_cast<std::size_t>(index) + 1);
    return true;
}

void CML::renumberFrom(std::size_t position) {
    for (std::size_t p = position; p < Elements.size(); ++p)
        Elements[p]->ID(static_cast<int>(p));
}

} // namespace markup
