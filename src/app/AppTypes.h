#pragma once
// The types every mode of the executable registers: the whole game's (autoplay/GameTypes.h)
// and the executable's own test scene driver.
namespace engine { class TypeRegistry; }

namespace slowshot {

/// `debugTools`: the level and HUD cheats (a release build's --cheats).
void RegisterAppTypes(engine::TypeRegistry& types, bool debugTools);

} // namespace slowshot
