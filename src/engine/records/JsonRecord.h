#pragma once
// Plain records to and from JSON text, for records the game keeps in the settings store.
//
// A record lists its fields once, in order:
//
//   struct RewardData {
//       RewardType rewardType = RewardType::Coin;
//       int number = 0;
//       float rate = 0.0f;
//       static constexpr auto Fields() {
//           return std::make_tuple(engine::RecordField("rewardType", &RewardData::rewardType),
//                                  engine::RecordField("number", &RewardData::number),
//                                  engine::RecordField("rate", &RewardData::rate));
//       }
//   };
//
//   std::string text = engine::ToJson(reward);        // {"rewardType":0,"number":100,"rate":0.5}
//   if (auto r = engine::FromJson(text, reward); !r)  // r.error says what and where
//       ...fall back...
//
// Members are written in field order under the field names; enums as their integer
// values; floats in their shortest exact form. Field types: bool, integers, float,
// double, std::string, enums, std::vector of these, and nested records. Reading is
// strict: every field must be present with the right type (unknown members are
// ignored), and on any failure the record is left as it was. No exception escapes.
// The same field list also serves template files: `ReflectFields(t)` in a Reflect.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

template <class R, class M>
struct RecordFieldInfo {
    const char* name;
    M R::*member;
};

/// One field of a record: its JSON name and the member it is stored in.
template <class R, class M>
constexpr RecordFieldInfo<R, M> RecordField(const char* name, M R::*member) {
    return {name, member};
}

template <class R>
concept JsonRecordType = requires { R::Fields(); };

/// The outcome of reading a record: true, or false with a message naming the field.
struct RecordReadResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};

template <class E> struct EnumNames; // from engine/core/Reflection.h, when the enum has names
template <class T> class TypeBuilder;

namespace records_detail {

using Json = nlohmann::ordered_json;

/// The double that prints as the float's shortest exact decimal (0.1f -> 0.1, not 0.100000001).
double FloatForJson(float value);
RecordReadResult Parse(std::string_view text, Json& out);
std::string Dump(const Json& value);

template <class E>
concept HasEnumNames = requires { EnumNames<E>::names.size(); };

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

template <class T> void Write(const T& value, Json& out);
template <class T> bool Read(const Json& in, T& out, std::string& path, std::string& error);

template <class R> void WriteRecord(const R& record, Json& out) {
    out = Json::object();
    std::apply([&](const auto&... field) { ((Write(record.*(field.member), out[field.name])), ...); }, R::Fields());
}

template <class R> bool ReadRecord(const Json& in, R& out, std::string& path, std::string& error) {
    if (!in.is_object()) {
        error = "expected an object";
        return false;
    }
    bool ok = true;
    std::apply(
        [&](const auto&... field) {
            ((ok = ok && [&] {
                 const size_t mark = path.size();
                 path += path.empty() ? "" : ".";
                 path += field.name;
                 auto it = in.find(field.name);
                 if (it == in.end()) {
                     error = "missing";
                     return false;
                 }
                 if (!Read(*it, out.*(field.member), path, error)) return false;
                 path.resize(mark);
                 return true;
             }()),
             ...);
        },
        R::Fields());
    return ok;
}

template <class T> void Write(const T& value, Json& out) {
    if constexpr (JsonRecordType<T>) {
        WriteRecord(value, out);
    } else if constexpr (IsVector<T>::value) {
        out = Json::array();
        for (const auto& item : value) {
            out.push_back(Json());
            Write(item, out.back());
        }
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        out = FloatForJson(value);
    } else {
        out = value; // bool, integers, double, string
    }
}

template <class I> bool ReadInteger(const Json& in, I& out, std::string& error) {
    int64_t v;
    if (in.is_number_integer()) {
        if (in.is_number_unsigned() && in.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
            error = "integer out of range";
            return false;
        }
        v = in.get<int64_t>();
    } else if (in.is_number_float() && std::isfinite(in.get<double>()) && std::trunc(in.get<double>()) == in.get<double>() &&
               std::abs(in.get<double>()) < 9.0e18) {
        v = int64_t(in.get<double>());
    } else {
        error = "expected an integer";
        return false;
    }
    using Limits = std::numeric_limits<I>;
    if ((std::is_signed_v<I> && v < int64_t(Limits::min())) || (v > 0 && uint64_t(v) > uint64_t(Limits::max())) ||
        (!std::is_signed_v<I> && v < 0)) {
        error = "integer out of range";
        return false;
    }
    out = I(v);
    return true;
}

template <class T> bool Read(const Json& in, T& out, std::string& path, std::string& error) {
    if constexpr (JsonRecordType<T>) {
        return ReadRecord(in, out, path, error);
    } else if constexpr (IsVector<T>::value) {
        if (!in.is_array()) {
            error = "expected a list";
            return false;
        }
        T items;
        items.reserve(in.size());
        for (size_t i = 0; i < in.size(); ++i) {
            const size_t mark = path.size();
            path += "[" + std::to_string(i) + "]";
            items.emplace_back();
            if (!Read(in[i], items.back(), path, error)) return false;
            path.resize(mark);
        }
        out = std::move(items);
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(in, raw, error)) return false;
        if constexpr (HasEnumNames<T>) {
            if (raw < 0 || size_t(raw) >= EnumNames<T>::names.size()) {
                error = "enum value " + std::to_string(int64_t(raw)) + " out of range";
                return false;
            }
        }
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!in.is_boolean()) {
            error = "expected true or false";
            return false;
        }
        out = in.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(in, out, error);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!in.is_number() || !std::isfinite(in.get<double>())) {
            error = "expected a number";
            return false;
        }
        const double d = in.get<double>();
        if (std::is_same_v<T, float> && std::abs(d) > double(std::numeric_limits<float>::max())) {
            error = "number out of range";
            return false;
        }
        out = T(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!in.is_string()) {
            error = "expected a string";
            return false;
        }
        out = in.get<std::string>();
        return true;
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be stored in a JSON record");
    }
}

} // namespace records_detail

/// The record as compact JSON text.
template <JsonRecordType R> std::string ToJson(const R& record) {
    records_detail::Json j;
    records_detail::WriteRecord(record, j);
    return records_detail::Dump(j);
}

/// Reads a record from JSON text. On failure `out` is unchanged and the result says why.
template <JsonRecordType R> RecordReadResult FromJson(std::string_view text, R& out) {
    records_detail::Json j;
    RecordReadResult result = records_detail::Parse(text, j);
    if (!result) return result;
    R fresh = out; // read into a copy: a half-read record never reaches the caller
    std::string path, error;
    bool read = false;
    try { // the last line: every value's type is checked before it is read
        read = records_detail::ReadRecord(j, fresh, path, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!read) {
        result.ok = false;
        result.error = path.empty() ? error : "field \"" + path + "\": " + error;
        return result;
    }
    out = std::move(fresh);
    return result;
}

/// Declares a record's fields to the template reader (engine/core/Reflection.h):
///   static void Reflect(engine::TypeBuilder<RewardData>& t) { engine::ReflectFields(t); }
template <JsonRecordType R> void ReflectFields(TypeBuilder<R>& builder) {
    std::apply([&](const auto&... field) { (builder.Field(field.name, field.member), ...); }, R::Fields());
}

} // namespace engine
