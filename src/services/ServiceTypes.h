#pragma once
// Registers the platform services' component types (one line each).
namespace engine { class TypeRegistry; }

namespace slowshot {

void RegisterServiceTypes(engine::TypeRegistry& types);

} // namespace slowshot
