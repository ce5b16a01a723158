#pragma once
// One node of a markup document: a type name, named text fields and free data
// lines, with readers that turn field texts into numbers, flags and vectors.
//
// A document holds many records, so one is small: its fields and its data
// lines are one pointer each, to a block that holds all their texts. A node of
// a short type and a few short fields costs about 110 bytes in a document.
#include "markup/data_lines.h"
#include "markup/field_map.h"
#include "markup/values.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace markup {

// What a copy does with the field "id".
enum class CMLCopyMode : std::int32_t {
    new_id = 0, // the identifier text given to the copy
    old_id = 1, // the source's "id" text
    no_id = 2,  // no "id" field
};

class cmlData;

// Documents share their nodes with whoever holds one (the cursor, callers), so
// a node outlives its removal from a list. An empty reference tests false.
using cmlDataRef = std::shared_ptr<cmlData>;

class cmlData {
public:
    std::string data_type;
    FieldMap defined;
    DataLines data;

    explicit cmlData(int id = 0);
    virtual ~cmlData() = default;
    cmlData(const cmlData&) = default;
    cmlData& operator=(const cmlData&) = default;
    cmlData(cmlData&&) = default;
    cmlData& operator=(cmlData&&) = default;

    // record["name"] reads String("name"); record["name"] = text calls Set.
    class FieldRef {
    public:
        FieldRef(cmlData& record, std::string_view name) : record_(record), name_(name) {}
        operator std::string() const { return record_.String(name_); }
        FieldRef& operator=(std::string_view text) {
            record_.Set(name_, text);
            return *this;
        }
        friend bool operator==(const FieldRef& ref, std::string_view text) {
            return std::string(ref) == text;
        }

    private:
        cmlData& record_;
        std::string_view name_;
    };
    FieldRef operator[](std::string_view name) { return FieldRef(*this, name); }
    std::string operator[](std::string_view name) const { return String(name); }

    // The identifier lives in the field "id": 0 when absent, and a FormatError
    // when its text is not a 32-bit integer.
    int ID() const;
    void ID(int id);

    // Empties fields and data lines; the type stays.
    void Clear();

    virtual bool Remove(std::string_view name);
    // The record in the document text format, without a final line break.
    virtual std::string ToString(bool include_id = true) const;
    virtual void Set(std::string_view name, std::string_view text);

    // Typed readers give their default for an absent field or a text they do
    // not accept. The vector-like readers raise a FormatError for a part that
    // is not a number once length and part count fit.
    virtual int Int(std::string_view named) const;
    virtual float Float(std::string_view named) const;
    virtual std::string String(std::string_view named) const;
    virtual bool Bool(std::string_view named) const;
    virtual Vector3 Vector(std::string_view named) const;
    virtual Vector2 Vect2(std::string_view named) const;
    virtual Quaternion Quat(std::string_view named) const;
    virtual Rect Rect4(std::string_view named) const;
    virtual Color Color4(std::string_view named) const;

    virtual void AddToData(std::string_view value);
    // Reads "name=value" pieces and data lines separated by ';'.
    virtual void ProcessCombinedFields(std::string_view combined);
    virtual cmlDataRef Copy(CMLCopyMode mode, std::string_view id_value) const;

    // Appends ToString(include_id) to `out`; lets a document write without a
    // temporary text per node.
    void AppendTo(std::string& out, bool include_id) const;
};

} // namespace markup
