#pragma once
// A markup document: an ordered list of typed nodes with a cursor on a current
// node, a line-oriented text format with comments, loading from texts, files,
// saved settings and content text resources, editing with renumbering of
// identifiers, navigation and queries.
#include "markup/cml_data.h"
#include "markup/cml_enumerator.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace markup {

using NodeList = std::vector<cmlDataRef>;
using PositionList = std::vector<int>;

class CML {
public:
    // The format version this library writes into the header node.
    static constexpr float CMLVersion = 2.0f;
    // False, with an error in the log, for a version newer than this library's.
    static bool ValidateCMLVersion(float version);

    NodeList Elements;
    cmlDataRef Node;

    // Loads the named text resource when there is one; otherwise starts empty.
    explicit CML(std::string_view filename = {});
    virtual ~CML();
    // Nodes are shared references, so a copied document would alias its
    // source's nodes; Join makes real copies instead.
    CML(const CML&) = delete;
    CML& operator=(const CML&) = delete;
    // A moved document takes its list, and the enumerators walking it, along.
    CML(CML&& other) noexcept;
    CML& operator=(CML&& other) noexcept;

    // The node at a position, or none outside the list.
    cmlDataRef operator[](int index) const;
    cmlI GetEnumerator() const;

    // The header's "Version" as a number, 0 without a header; moves the cursor to the header.
    virtual float DocumentCMLVersion();
    virtual cmlDataRef Last() const;
    virtual cmlDataRef First() const;
    virtual int Count() const;

    virtual void Initialize();
    // Raises an IoError for a file that cannot be read.
    virtual bool OpenFile(const std::filesystem::path& FileName);
    // Makes sure the document carries a header with this library's version.
    virtual void ImbedCMLData();
    virtual bool Load(std::string_view PrefName);
    virtual bool LoadFile(std::string_view filename);
    // Raises an IoError for a file that cannot be created or written.
    virtual bool SaveFile(const std::filesystem::path& FileName, bool include_id = true);
    virtual bool Save(std::string_view PrefName, bool include_id = true);
    virtual std::string ToString(bool include_id = true);
    // False for an empty text, which leaves the document as it was.
    virtual bool ParseFile(std::string_view data);
    virtual void Clear();
    virtual bool Join(const CML* other, CMLCopyMode copy_mode);

    virtual bool AddNode(std::string_view data_type, std::string_view add_data = {});
    virtual bool CopyNode(const cmlData& existing);

    virtual bool PositionAtFirstNode();
    virtual bool PositionAtLastNode();
    virtual bool PositionAtNextNode();
    virtual bool PositionAtPreviousNode();
    // The node whose identifier is `index`, looked for at `index` + `offset` first.
    virtual bool PositionAtNode(int index, int offset = 0);
    virtual bool PositionAtID(int id);
    // The first position from `offset` on whose node has the identifier, or -1.
    virtual int FindNodeByID(int id, int offset = 0) const;

    virtual bool RemoveCurrentNode();
    virtual bool RemoveNode(int index);
    virtual bool InsertNode(std::string_view data_type, std::string_view add_data = {});
    virtual bool InsertNode(int index, std::string_view data_type, std::string_view add_data = {});

    virtual bool ContainsANodeOfType(std::string_view data_type) const;
    virtual cmlDataRef GetFirstNodeOfType(std::string_view data_type) const;
    virtual int GetFirstNodeOfTypei(std::string_view data_type) const;
    virtual cmlDataRef GetLastNodeOfType(std::string_view data_type) const;
    virtual int GetLastNodeOfTypei(std::string_view data_type) const;
    virtual bool PositionAtFirstNodeOfType(std::string_view data_type);

    // Position -1 stands for the current node. None where there are no children.
    virtual std::optional<NodeList> Children(int index) const;
    virtual std::optional<NodeList> AllChildNodes(int index) const;
    virtual std::optional<PositionList> Childreni(int index) const;
    virtual std::optional<PositionList> AllChildNodesi(int index) const;

    // Nodes with the field, and with exactly that text unless `val` is empty.
    virtual std::optional<NodeList> DataWithField(std::string_view field, std::string_view val = {}) const;
    virtual cmlDataRef NodeWithField(std::string_view field, std::string_view val = {}) const;
    virtual std::optional<NodeList> NodesWithField(std::string_view field, std::string_view val = {}) const;

    // Nodes of a type from a position on, stopping before the first node of
    // `stop_at_data_type` when that is not empty.
    virtual NodeList AllDataOfType(std::string_view type_name, int starting_index = 0,
                                   std::string_view stop_at_data_type = {}) const;
    virtual PositionList AllDataOfTypei(std::string_view type_name, int starting_index = 0,
                                        std::string_view stop_at_data_type = {}) const;

private:
    // Ends the identity of the current list for the enumerators walking it.
    void detachEnumerators();

    // Made when the first enumerator of the current list is.
    mutable std::shared_ptr<NodeListIdentity> list_;

    int currentPosition() const;
    void renumberFrom(std::size_t position);
};

} // namespace markup
