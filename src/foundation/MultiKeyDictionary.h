#pragma once
// A dictionary of dictionaries: key1 -> (key2 -> value).
#include <unordered_map>

namespace slowshot {

template <class T1, class T2, class T3>
class MultiKeyDictionary {
public:
    using Inner = std::unordered_map<T2, T3>;

    /// The inner dictionary of key1, created empty when absent.
    Inner& operator[](const T1& key1) { return outer_[key1]; }
    /// True only when key1 is present and its inner dictionary holds key2.
    bool ContainsKey(const T1& key1, const T2& key2) const {
        auto it = outer_.find(key1);
        return it != outer_.end() && it->second.count(key2) != 0;
    }
    size_t size() const { return outer_.size(); }

private:
    std::unordered_map<T1, Inner> outer_;
};

} // namespace slowshot
