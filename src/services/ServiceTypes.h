#pragma once
// Registers the platform services' component types (one line each).
namespace engine { class TypeRegistry; }

namespace services {
void RegisterServiceTypes(engine::TypeRegistry& types);
}
