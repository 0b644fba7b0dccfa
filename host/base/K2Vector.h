// The host's vector: a std::vector with a few host-style helpers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

template <class T>
class K2Vector : public std::vector<T> {
public:
    using std::vector<T>::vector;
    K2Vector() = default;
    K2Vector(const std::vector<T>& v) : std::vector<T>(v) {}        // NOLINT
    K2Vector(std::vector<T>&& v) : std::vector<T>(std::move(v)) {}  // NOLINT

    int32_t Length() const { return static_cast<int32_t>(this->size()); }
    // Index of the first element equal to v, or -1.
    int32_t Location(const T& v) const {
        auto it = std::find(this->begin(), this->end(), v);
        return it == this->end() ? -1 : static_cast<int32_t>(it - this->begin());
    }
    void Insert(const T& v, int32_t at) { this->insert(this->begin() + at, v); }
    void Remove(int32_t at) { this->erase(this->begin() + at); }
};
