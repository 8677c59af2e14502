#pragma once
// Every type the game's templates name, registered once for every mode of the executable
// (a game run, a level run, the autoplay run, the path preview), so a template that loads in
// one loads in all.
namespace engine { class TypeRegistry; }

namespace slowshot {

/// `debugTools`: the level and HUD cheats (a release build's --cheats).
void RegisterAllGameTypes(engine::TypeRegistry& types, bool debugTools);

} // namespace slowshot
