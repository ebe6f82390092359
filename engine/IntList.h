#pragma once
// A growable list of 32-bit integers that a script and the host share by reference. Indices
// count from 0; one outside the list throws std::out_of_range.
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace VornEngine {

class IntList {
public:
    std::vector<int32_t> values;

    int count() const { return static_cast<int>(values.size()); }
    void Add(int32_t value) { values.push_back(value); }
    void Insert(int index, int32_t value) {
        if (index < 0 || index > count()) throw std::out_of_range("index out of range");
        values.insert(values.begin() + index, value);
    }
    int32_t Get(int index) const { return values.at(Checked(index)); }
    void Set(int index, int32_t value) { values.at(Checked(index)) = value; }
    void RemoveAt(int index) { values.erase(values.begin() + Checked(index)); }
    // Removes the first equal value; false when there is none.
    bool Remove(int32_t value) {
        auto it = std::find(values.begin(), values.end(), value);
        if (it == values.end()) return false;
        values.erase(it);
        return true;
    }
    int IndexOf(int32_t value) const {
        auto it = std::find(values.begin(), values.end(), value);
        return it == values.end() ? -1 : static_cast<int>(it - values.begin());
    }
    bool Contains(int32_t value) const { return IndexOf(value) >= 0; }
    void Clear() { values.clear(); }

private:
    size_t Checked(int index) const {
        if (index < 0 || index >= count()) throw std::out_of_range("index out of range");
        return static_cast<size_t>(index);
    }
};

}  // namespace VornEngine
