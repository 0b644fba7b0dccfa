// A value of a document description as parsed (desc-internal): null, true or false, a number, a string, an
// array, or an object whose names keep the order of the text. Its interface is the small part of the usual JSON
// libraries' that the reader uses (is_object, contains, operator[], find, items, ...), so that the reader reads
// like any JSON code; only the parser (DescriptionJson.cpp) includes a JSON library.
//
// Queries are total: a name an object lacks, an index past an array's end, or an element of something that is
// no array answers null (or end()); iterating over null visits nothing, over a number or a string that value
// once. Asking get<T>() for a value of another kind is a fault of the reader and throws std::logic_error.
#pragma once

#include "base/CoreTypes.h"

#include <concepts>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace host::desc {

class Json {
public:
    enum class Kind : uint8 { kNull, kBoolean, kInteger, kUnsigned, kFloat, kString, kArray, kObject };
    using Array = std::vector<Json>;
    using Member = std::pair<std::string, Json>;
    using Object = std::vector<Member>;

    Json() = default;
    Json(std::nullptr_t) {}  // NOLINT: values are written as plain literals
    template <class T>
        requires std::integral<T> || std::floating_point<T>
    Json(T value) {  // NOLINT
        if constexpr (std::same_as<T, bool>) {
            fKind = Kind::kBoolean;
            fBoolean = value;
        } else if constexpr (std::floating_point<T>) {
            fKind = Kind::kFloat;
            fFloat = static_cast<double>(value);
        } else if constexpr (std::signed_integral<T>) {
            fKind = Kind::kInteger;
            fInteger = value;
        } else {
            fKind = Kind::kUnsigned;
            fUnsigned = value;
        }
    }
    Json(const char* text) : Json(std::string(text)) {}  // NOLINT
    Json(std::string text);                               // NOLINT
    // An empty value of `kind` (an empty array or object, false, zero).
    explicit Json(Kind kind);
    static Json array(std::initializer_list<Json> elements = {});
    static Json object() { return Json(Kind::kObject); }

    Json(const Json& other);
    Json(Json&& other) noexcept { TakeFrom(other); }
    Json& operator=(const Json& other);
    Json& operator=(Json&& other) noexcept;
    ~Json() { Clear(); }

    Kind kind() const { return fKind; }
    bool is_null() const { return fKind == Kind::kNull; }
    bool is_boolean() const { return fKind == Kind::kBoolean; }
    bool is_number() const { return fKind == Kind::kInteger || fKind == Kind::kUnsigned || fKind == Kind::kFloat; }
    bool is_number_integer() const { return fKind == Kind::kInteger || fKind == Kind::kUnsigned; }
    bool is_number_unsigned() const { return fKind == Kind::kUnsigned; }
    bool is_number_float() const { return fKind == Kind::kFloat; }
    bool is_string() const { return fKind == Kind::kString; }
    bool is_array() const { return fKind == Kind::kArray; }
    bool is_object() const { return fKind == Kind::kObject; }

    // The elements of an array or the members of an object; 0 for null, 1 for any other value.
    size_t size() const;
    bool empty() const { return size() == 0; }

    // Values. get<T>() takes bool, any arithmetic type (from any number) and std::string.
    template <class T>
    T get() const;
    const std::string& get_ref_string() const;
    template <class T>
        requires std::same_as<T, const std::string&>
    const std::string& get_ref() const {
        return get_ref_string();
    }

    // Arrays: the element at `index`, null past the end or when this is no array.
    template <std::integral I>
    const Json& operator[](I index) const {
        if constexpr (std::signed_integral<I>)
            if (index < 0) return Element(kNoIndex);
        return Element(static_cast<size_t>(index));
    }
    // Objects: whether a member is named `name`; its value (null when there is none).
    bool contains(const std::string& name) const;
    const Json& operator[](const std::string& name) const;
    const Json& operator[](const char* name) const { return (*this)[std::string(name)]; }
    // The value of the member `name` when there is one, else `fallback`.
    Json value(const std::string& name, const Json& fallback) const;
    // Changing an object (a null becomes an empty object first): the member `name`, added as null when there is
    // none; removing a member.
    Json& operator[](const std::string& name);
    Json& operator[](const char* name) { return (*this)[std::string(name)]; }
    void erase(const std::string& name);
    // Changing an array (a null becomes an empty array first).
    void push_back(Json element);

    // Walks the elements of an array, the values of an object's members, nothing for null, or this value once.
    class const_iterator {
    public:
        const Json& operator*() const { return fMember ? fMember->second : *fElement; }
        const Json* operator->() const { return &**this; }
        const_iterator& operator++() {
            if (fMember)
                ++fMember;
            else
                ++fElement;
            return *this;
        }
        bool operator==(const const_iterator& other) const = default;
        // The member's name (objects only).
        const std::string& key() const { return fMember->first; }
        const Json& value() const { return **this; }

    private:
        friend class Json;
        const Json* fElement = nullptr;
        const Member* fMember = nullptr;
    };
    const_iterator begin() const;
    const_iterator end() const;
    // The member named `name` of an object, or end().
    const_iterator find(const std::string& name) const;

    // The members of an object, each answering key() and value(); nothing for any other value.
    class Items {
    public:
        class iterator {
        public:
            explicit iterator(const_iterator at) : fAt(at) {}
            const const_iterator& operator*() const { return fAt; }
            iterator& operator++() {
                ++fAt;
                return *this;
            }
            bool operator==(const iterator& other) const = default;

        private:
            const_iterator fAt;
        };
        Items() = default;
        Items(const_iterator first, const_iterator last) : fFirst(first), fLast(last) {}
        iterator begin() const { return iterator(fFirst); }
        iterator end() const { return iterator(fLast); }

    private:
        const_iterator fFirst, fLast;
    };
    Items items() const;

    // Equal kinds and values, numbers compared by value whatever their kind, members in order.
    friend bool operator==(const Json& a, const Json& b);

    // Building (the parser): the array or object itself; nil when this is no array or object.
    Array* get_array() { return fKind == Kind::kArray ? fArray : nullptr; }
    Object* get_object() { return fKind == Kind::kObject ? fObject : nullptr; }
    const Array* get_array() const { return fKind == Kind::kArray ? fArray : nullptr; }
    const Object* get_object() const { return fKind == Kind::kObject ? fObject : nullptr; }

private:
    static constexpr size_t kNoIndex = static_cast<size_t>(-1);
    const Json& Element(size_t index) const;
    void TakeFrom(Json& other) noexcept;
    void Clear();
    double Number() const;
    [[noreturn]] void WrongKind(const char* asked) const;

    Kind fKind = Kind::kNull;
    union {
        bool fBoolean;
        int64 fInteger;
        uint64 fUnsigned = 0;
        double fFloat;
        std::string* fString;
        Array* fArray;
        Object* fObject;
    };
};

template <class T>
T Json::get() const {
    if constexpr (std::same_as<T, bool>) {
        if (fKind != Kind::kBoolean) WrongKind("true or false");
        return fBoolean;
    } else if constexpr (std::same_as<T, std::string>) {
        return get_ref_string();
    } else {
        static_assert(std::is_arithmetic_v<T>, "Json::get<T>() takes bool, a number type or std::string");
        if (fKind == Kind::kInteger) return static_cast<T>(fInteger);
        if (fKind == Kind::kUnsigned) return static_cast<T>(fUnsigned);
        return static_cast<T>(Number());
    }
}

}  // namespace host::desc
