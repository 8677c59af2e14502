#pragma once
// Field reflection for components and plain records built from template files.
//
// A component type describes its fields once:
//
//   struct Bullet : engine::Component {
//       float speed = 20.0f;
//       engine::Ref<engine::GameObject> trail;
//       static void Reflect(engine::TypeBuilder<Bullet>& t) {
//           t.Field("speed", &Bullet::speed).Field("trail", &Bullet::trail);
//       }
//   };
//
// and is registered with one line: registry.Add<Bullet>("Bullet").
// Field types are read by FieldTraits<T>; a new field type adds a specialisation.
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class Resources;
class Template;

/// What a field reader may look up while reading: the template's object ids
/// (to check references) and, when instantiating, the objects they became.
struct FieldContext {
    const Resources* resources = nullptr;
    /// Ids declared in the template being read (objects and components).
    std::function<bool(const std::string& id)> hasId;
    /// While instantiating: the object or component an id became (nullptr when validating).
    std::function<Object*(const std::string& id, bool wantComponent)> resolve;
    bool instantiating = false;
    std::string error; // set by a reader that fails
};

template <class T, class Enable = void> struct FieldTraits; // specialised per field type

/// Names for an enum, in value order, for reading enums by name in data files:
///   template <> struct EnumNames<StateCharacter> { static constexpr std::array names{"Idle", "Run"}; };
template <class E> struct EnumNames;

template <class T>
concept HasReflect = requires { &T::Reflect; };

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<bool(void* object, const nlohmann::json& value, FieldContext& ctx)> read;
    std::function<bool(const nlohmann::json& value, FieldContext& ctx)> check; // reads into a temporary
};

class ResourceNeeds;

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create; // empty for records
    /// What a component of this type loads when it awakes, read from its template fields
    /// (TypeBuilder::Needs): the loader thread prepares it with the template. Runs on that
    /// thread, so it reads only the fields it is given.
    std::function<void(const nlohmann::json& fields, ResourceNeeds& needs)> needs;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, size_t> index;
    const FieldInfo* FindField(std::string_view n) const {
        auto it = index.find(std::string(n));
        return it == index.end() ? nullptr : &fields[it->second];
    }
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.typeName = FieldTraits<M>::Name();
        f.read = [member](void* o, const nlohmann::json& v, FieldContext& c) {
            return FieldTraits<M>::Read(v, static_cast<T*>(o)->*member, c);
        };
        f.check = [](const nlohmann::json& v, FieldContext& c) {
            M tmp{};
            return FieldTraits<M>::Read(v, tmp, c);
        };
        Add(std::move(f));
        return *this;
    }

    /// Declares what the type loads when it awakes, from its template fields (see
    /// ResourceNeeds in Resources.h): `fn(const nlohmann::json& fields, ResourceNeeds&)`.
    template <class Fn>
    TypeBuilder& Needs(Fn fn) {
        info_.needs = std::move(fn);
        return *this;
    }

    /// Inherits the fields of a reflected base class.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        TypeInfo baseInfo;
        TypeBuilder<B> b(baseInfo);
        B::Reflect(b);
        for (FieldInfo& f : baseInfo.fields) {
            FieldInfo g = f;
            auto inner = f.read;
            g.read = [inner](void* o, const nlohmann::json& v, FieldContext& c) {
                return inner(static_cast<B*>(static_cast<T*>(o)), v, c);
            };
            Add(std::move(g));
        }
        if (!info_.needs) info_.needs = std::move(baseInfo.needs);
        return *this;
    }

private:
    void Add(FieldInfo f) {
        info_.index[f.name] = info_.fields.size();
        info_.fields.push_back(std::move(f));
    }
    TypeInfo& info_;
};

/// Reads a whole record (a reflected plain struct) from a JSON object.
bool ReadRecord(const TypeInfo& info, void* object, const nlohmann::json& value, FieldContext& ctx);

template <class R>
const TypeInfo& RecordInfo() {
    static const TypeInfo info = [] {
        TypeInfo i;
        TypeBuilder<R> b(i);
        R::Reflect(b);
        return i;
    }();
    return info;
}

/// Every component type the templates may name. One line per type.
class TypeRegistry {
public:
    template <class T>
    void Add(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->create = [] {
            std::unique_ptr<Component> c(new T());
            c->SetHooks(Component::HooksOf<T>());
            return c;
        };
        if constexpr (HasReflect<T>) {
            TypeBuilder<T> b(*info);
            T::Reflect(b);
        }
        types_[name] = std::move(info);
    }
    const TypeInfo* Find(std::string_view name) const {
        auto it = types_.find(std::string(name));
        return it == types_.end() ? nullptr : it->second.get();
    }
    size_t size() const { return types_.size(); }

private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> types_;
};

// --- field traits -------------------------------------------------------------

/// A JSON number that fits a float (finite, within float's range), read into `out`.
inline bool ReadFiniteFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > double(std::numeric_limits<float>::max())) return false;
    out = float(d);
    return true;
}

template <> struct FieldTraits<bool> {
    static const char* Name() { return "bool"; }
    static bool Read(const nlohmann::json& v, bool& out, FieldContext& c) {
        if (!v.is_boolean()) { c.error = "expected true or false"; return false; }
        out = v.get<bool>();
        return true;
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static const char* Name() { return "integer"; }
    static bool Read(const nlohmann::json& v, T& out, FieldContext& c) {
        int64_t n = 0;
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) { c.error = "integer out of range"; return false; }
            n = v.get<int64_t>();
        } else if (v.is_number_integer()) {
            n = v.get<int64_t>();
        } else if (v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>() &&
                   std::abs(v.get<double>()) < 9.0e18) {
            n = int64_t(v.get<double>()); // a whole number written as 3.0
        } else {
            c.error = "expected an integer";
            return false;
        }
        using Limits = std::numeric_limits<T>;
        if ((std::is_signed_v<T> && n < int64_t(Limits::min())) || (n > 0 && uint64_t(n) > uint64_t(Limits::max())) ||
            (!std::is_signed_v<T> && n < 0)) {
            c.error = "integer out of range";
            return false;
        }
        out = T(n);
        return true;
    }
};

template <class T> struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static const char* Name() { return "number"; }
    static bool Read(const nlohmann::json& v, T& out, FieldContext& c) {
        if (!v.is_number()) { c.error = "expected a number"; return false; }
        double d = v.get<double>();
        if (!std::isfinite(d) || (std::is_same_v<T, float> && std::abs(d) > double(std::numeric_limits<float>::max()))) {
            c.error = "expected a finite number";
            return false;
        }
        out = T(d);
        return true;
    }
};

template <> struct FieldTraits<std::string> {
    static const char* Name() { return "string"; }
    static bool Read(const nlohmann::json& v, std::string& out, FieldContext& c) {
        if (!v.is_string()) { c.error = "expected a string"; return false; }
        out = v.get<std::string>();
        return true;
    }
};

template <glm::length_t N> struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    static const char* Name() { return "vector"; }
    static bool Read(const nlohmann::json& v, glm::vec<N, float, glm::defaultp>& out, FieldContext& c) {
        if (!v.is_array() || v.size() != size_t(N)) {
            c.error = "expected an array of " + std::to_string(N) + " numbers";
            return false;
        }
        for (glm::length_t i = 0; i < N; ++i) {
            if (!ReadFiniteFloat(v[size_t(i)], out[i])) {
                c.error = "expected an array of " + std::to_string(N) + " finite numbers";
                return false;
            }
        }
        return true;
    }
};

template <> struct FieldTraits<Color> {
    static const char* Name() { return "colour"; }
    static bool Read(const nlohmann::json& v, Color& out, FieldContext& c) {
        if (v.is_string()) {
            auto p = Color::Parse(v.get<std::string>());
            if (!p) { c.error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""; return false; }
            out = *p;
            return true;
        }
        glm::vec4 tmp;
        if (v.is_array() && v.size() == 3) {
            glm::vec3 t3;
            if (!FieldTraits<glm::vec3>::Read(v, t3, c)) return false;
            out = {t3.x, t3.y, t3.z, 1.0f};
            return true;
        }
        if (!FieldTraits<glm::vec4>::Read(v, tmp, c)) {
            c.error = "expected a colour \"#RRGGBB\" or [r, g, b, a]";
            return false;
        }
        out = {tmp.x, tmp.y, tmp.z, tmp.w};
        return true;
    }
};

template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* Name() { return "enum"; }
    static bool Read(const nlohmann::json& v, E& out, FieldContext& c) {
        const auto& names = EnumNames<E>::names;
        if (v.is_number_integer()) {
            int64_t i = v.get<int64_t>();
            if (i < 0 || size_t(i) >= names.size()) { c.error = "enum value out of range"; return false; }
            out = E(i);
            return true;
        }
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            for (size_t i = 0; i < names.size(); ++i)
                if (s == names[i]) { out = E(i); return true; }
            std::string all;
            for (auto n : names) all += std::string(all.empty() ? "" : ", ") + n;
            c.error = "unknown name \"" + s + "\" (expected one of " + all + ")";
            return false;
        }
        c.error = "expected an enum name";
        return false;
    }
};

template <class T> struct FieldTraits<std::vector<T>> {
    static std::string Name() { return std::string("list of ") + FieldTraits<T>::Name(); }
    static bool Read(const nlohmann::json& v, std::vector<T>& out, FieldContext& c) {
        if (!v.is_array()) { c.error = "expected a list"; return false; }
        out.clear();
        out.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            T item{};
            if (!FieldTraits<T>::Read(v[i], item, c)) {
                c.error = "/" + std::to_string(i) + (!c.error.empty() && c.error[0] == '/' ? "" : ": ") + c.error;
                return false;
            }
            out.push_back(std::move(item));
        }
        return true;
    }
};

/// Plain records with a Reflect function.
template <class R> struct FieldTraits<R, std::enable_if_t<HasReflect<R> && !std::is_base_of_v<Component, R>>> {
    static const char* Name() { return "record"; }
    static bool Read(const nlohmann::json& v, R& out, FieldContext& c) { return ReadRecord(RecordInfo<R>(), &out, v, c); }
};

template <> struct FieldTraits<nlohmann::json> {
    static const char* Name() { return "json"; }
    static bool Read(const nlohmann::json& v, nlohmann::json& out, FieldContext&) { out = v; return true; }
};

/// References to objects or components inside the same template: {"ref": "id"} or null.
template <class T> struct FieldTraits<Ref<T>> {
    static const char* Name() { return "reference"; }
    static bool Read(const nlohmann::json& v, Ref<T>& out, FieldContext& c) {
        if (v.is_null()) { out.Reset(); return true; }
        if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string()) {
            c.error = "expected a reference {\"ref\": \"id\"} or null";
            return false;
        }
        std::string id = v["ref"].get<std::string>();
        if (c.hasId && !c.hasId(id)) { c.error = "dangling reference to \"" + id + "\""; return false; }
        if (!c.instantiating) return true;
        Object* o = c.resolve ? c.resolve(id, !std::is_same_v<T, GameObject>) : nullptr;
        T* t = ResolveAs(o);
        if (!t) { c.error = "reference \"" + id + "\" does not name a " + std::string(Name()) + " of this type"; return false; }
        out = t;
        return true;
    }
    static T* ResolveAs(Object* o) {
        if (!o) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return dynamic_cast<GameObject*>(o);
        } else {
            if (auto* g = dynamic_cast<GameObject*>(o)) {
                if constexpr (std::is_same_v<T, Transform>) return g->transform();
                else return g->template GetComponent<T>();
            }
            return dynamic_cast<T*>(o);
        }
    }
};

} // namespace engine
