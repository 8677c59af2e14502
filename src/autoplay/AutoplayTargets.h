#pragma once
// What the autoplay bot may shoot, and what it must never shoot, as one small table.
//
// A hit box belongs to the nearest object up its parent chain that carries one of the kinds
// below. Targets are shot while they are live; a live hostage on the line of fire forbids
// the shot; scenery (the reflecting laser, drums) is only counted. A new kind of shootable level object is one more line in AutoplayKinds().
#include <span>

namespace engine {
class GameObject;
}

namespace slowshot {

enum class AutoplayRole {
    Target,  ///< shot while live
    Hostage, ///< never shot (unless the bot is told to)
    Scenery, ///< neither: counted in the report, passed over by the line of fire
};

struct AutoplayKind {
    const char* name; ///< as the report names it ("Enemy", "Barrel", ...)
    AutoplayRole role;
    /// True when `object` carries this kind; `live` then says whether it can still be shot.
    bool (*probe)(const engine::GameObject& object, bool& live);
};

/// Every kind, in the order they are tried on an object (the boss before the soldier).
std::span<const AutoplayKind> AutoplayKinds();

/// The kind an object carries, itself first.
struct AutoplayOwner {
    const AutoplayKind* kind = nullptr;
    engine::GameObject* object = nullptr; ///< the object that carries the kind
    bool live = false;
    explicit operator bool() const { return kind != nullptr; }
};
/// The kind of `object` or of its nearest ancestor that has one; empty when none does.
AutoplayOwner FindAutoplayOwner(engine::GameObject* object);
/// The kind of `object` itself; empty when it carries none.
AutoplayOwner AutoplayKindOf(engine::GameObject& object);

} // namespace slowshot
