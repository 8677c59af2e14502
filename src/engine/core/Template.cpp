/*
 * Turns a JSON document into a checked tree of nodes, and builds live objects from such a tree.
 * Parsing walks the document twice: the first walk gathers the ids, so that the second can check a
 * reference to a node further on. Instantiate works in stages for the same reason: it builds the
 * objects and components, then reads the fields once each id has its object, and activates last,
 * so hooks see finished fields. A parse error refuses the whole template, while a field that fails
 * during instantiation is logged and the rest goes on.
 */
#include "engine/core/Template.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

using nlohmann::json;

// Shared by both walks: CollectIds fills ids, then ParseNode reads them through hasId.
struct ParseState {
    const TypeRegistry& types;
    const Resources* resources;
    const LayerNames* layers;
    // Objects and components share one set, so an object and a component may not both be called
    // "door".
    std::unordered_set<std::string> ids;
    std::string error;
    // Keeps only the first error, and returns false so that a caller can report and give up in one
    // statement.
    bool Fail(const std::string& pointer, const std::string& what) {
        if (error.empty()) error = pointer + ": " + what;
        return false;
    }
};

// Two numbers are accepted, and z becomes 0: [3, 4] reads as (3, 4, 0). On failure out may be
// partly written; the callers abandon the parse then.
bool ReadVec3(const json& v, glm::vec3& out) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 2)) return false;
    for (size_t i = 0; i < v.size(); ++i)
        if (!ReadFiniteFloat(v[i], out[int(i)])) return false;
    if (v.size() == 2) out.z = 0.0f;
    return true;
}

std::string TooDeep() { return "objects nested deeper than " + std::to_string(Template::kMaxDepth) + " levels"; }

// Both walks stop at Template::kMaxDepth: a tree nested deeper is refused, never walked to its end.
void CollectIds(const json& node, const std::string& ptr, ParseState& st, int depth) {
    // Values of the wrong kind are passed over in this walk, because ParseNode reports them with a
    // proper message. Once an error is set, the remaining branches end at once.
    if (!node.is_object() || !st.error.empty()) return;
    // The root is depth 1, so exactly kMaxDepth levels are accepted. This bounds the recursion
    // here, in ParseNode and in Build.
    if (depth > Template::kMaxDepth) {
        st.Fail(ptr, TooDeep());
        return;
    }
    if (node.contains("id") && node["id"].is_string()) {
        std::string id = node["id"].get<std::string>();
        // insert reports whether the id was new, so the second holder of an id is the one named in
        // the error.
        if (!st.ids.insert(id).second) st.Fail(ptr + "/id", "duplicate id \"" + id + "\"");
    }
    if (node.contains("components") && node["components"].is_array())
        for (size_t i = 0; i < node["components"].size(); ++i) {
            const json& c = node["components"][i];
            if (c.is_object() && c.contains("id") && c["id"].is_string()) {
                std::string id = c["id"].get<std::string>();
                if (!st.ids.insert(id).second)
                    st.Fail(ptr + "/components/" + std::to_string(i) + "/id", "duplicate id \"" + id + "\"");
            }
        }
    if (node.contains("children") && node["children"].is_array())
        for (size_t i = 0; i < node["children"].size(); ++i)
            CollectIds(node["children"][i], ptr + "/children/" + std::to_string(i), st, depth + 1);
}

bool ParseNode(const json& node, const std::string& ptr, TemplateNode& out, ParseState& st, int depth) {
    static const std::unordered_set<std::string> kKeys = {"name", "id", "tag", "layer", "active", "position",
                                                         "rotation", "scale", "components", "children"};
    if (!node.is_object()) return st.Fail(ptr, "expected an object");
    if (depth > Template::kMaxDepth) return st.Fail(ptr, TooDeep());
    // An unknown key is an error, so a misspelt "postion" is reported instead of leaving the
    // object at its default place.
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!kKeys.count(it.key())) return st.Fail(ptr + "/" + it.key(), "unknown key");
    // The name is the one required key of a node; the others keep the TemplateNode's defaults when
    // absent.
    if (!node.contains("name") || !node["name"].is_string()) return st.Fail(ptr + "/name", "expected a string");
    out.name = node["name"].get<std::string>();
    if (node.contains("id")) {
        if (!node["id"].is_string()) return st.Fail(ptr + "/id", "expected a string");
        out.id = node["id"].get<std::string>();
    }
    if (node.contains("tag")) {
        if (!node["tag"].is_string()) return st.Fail(ptr + "/tag", "expected a string");
        out.tag = node["tag"].get<std::string>();
    }
    if (node.contains("layer")) {
        const json& l = node["layer"];
        if (l.is_number_integer()) {
            int64_t n = l.get<int64_t>(); // a huge unsigned number reads as negative
            if (n < 0 || n > 31) return st.Fail(ptr + "/layer", "layer must be 0-31");
            out.layer = int(n);
        } else if (l.is_string()) {
            // Without a table of layer names every name is refused, while numbers still work.
            int n = st.layers ? st.layers->Find(l.get<std::string>()) : -1;
            if (n < 0) return st.Fail(ptr + "/layer", "unknown layer name \"" + l.get<std::string>() + "\"");
            out.layer = n;
        } else {
            return st.Fail(ptr + "/layer", "expected a layer number or name");
        }
    }
    if (node.contains("active")) {
        if (!node["active"].is_boolean()) return st.Fail(ptr + "/active", "expected true or false");
        out.active = node["active"].get<bool>();
    }
    if (node.contains("position") && !ReadVec3(node["position"], out.position))
        return st.Fail(ptr + "/position", "expected [x, y] or [x, y, z] of finite numbers");
    if (node.contains("scale") && !ReadVec3(node["scale"], out.scale))
        return st.Fail(ptr + "/scale", "expected [x, y] or [x, y, z] of finite numbers");
    if (node.contains("rotation")) {
        const json& r = node["rotation"];
        glm::vec3 euler{0.0f};
        // A single number turns about z: 90 means (0, 0, 90) degrees.
        if (r.is_number()) {
            if (!ReadFiniteFloat(r, euler.z)) return st.Fail(ptr + "/rotation", "expected degrees or [x, y, z] degrees");
        } else if (!ReadVec3(r, euler)) return st.Fail(ptr + "/rotation", "expected degrees or [x, y, z] degrees");
        out.rotation = Transform::FromEuler(euler);
    }
    if (node.contains("components")) {
        const json& comps = node["components"];
        if (!comps.is_array()) return st.Fail(ptr + "/components", "expected a list");
        for (size_t i = 0; i < comps.size(); ++i) {
            std::string cptr = ptr + "/components/" + std::to_string(i);
            const json& c = comps[i];
            if (!c.is_object()) return st.Fail(cptr, "expected an object");
            for (auto it = c.begin(); it != c.end(); ++it)
                if (it.key() != "type" && it.key() != "id" && it.key() != "enabled" && it.key() != "fields")
                    return st.Fail(cptr + "/" + it.key(), "unknown key");
            if (!c.contains("type") || !c["type"].is_string()) return st.Fail(cptr + "/type", "expected a string");
            TemplateComponent tc;
            // Kept so that Instantiate can name the exact place in the document when a field fails
            // to read.
            tc.pointer = cptr;
            std::string typeName = c["type"].get<std::string>();
            tc.type = st.types.Find(typeName);
            // A registered type without a create function is refused too, because Build calls it
            // unchecked.
            if (!tc.type || !tc.type->create) return st.Fail(cptr + "/type", "unknown component \"" + typeName + "\"");
            if (c.contains("id")) {
                if (!c["id"].is_string()) return st.Fail(cptr + "/id", "expected a string");
                tc.id = c["id"].get<std::string>();
            }
            if (c.contains("enabled")) {
                if (!c["enabled"].is_boolean()) return st.Fail(cptr + "/enabled", "expected true or false");
                tc.enabled = c["enabled"].get<bool>();
            }
            if (c.contains("fields")) {
                const json& f = c["fields"];
                if (!f.is_object()) return st.Fail(cptr + "/fields", "expected an object");
                for (auto it = f.begin(); it != f.end(); ++it) {
                    const FieldInfo* fi = tc.type->FindField(it.key());
                    std::string fptr = cptr + "/fields/" + it.key();
                    if (!fi) return st.Fail(fptr, "unknown field of " + typeName);
                    FieldContext ctx;
                    ctx.resources = st.resources;
                    // The set is complete by now, so a reference to a node that is parsed later
                    // passes.
                    ctx.hasId = [&](const std::string& id) { return st.ids.count(id) > 0; };
                    // Only checks the value, as there is no component to write to yet; Instantiate
                    // reads it into each copy.
                    if (!fi->check(it.value(), ctx)) {
                        // Nested readers prefix their own path ("/2: expected ...").
                        std::string e = ctx.error;
                        if (!e.empty() && e[0] == '/') {
                            size_t colon = e.find(": ");
                            // Joins the nested path to the field's own. For a field "points" and
                            // the error "/2: expected a number", the path ends in "/points/2" and
                            // the message is "expected a number". Without a colon the whole error
                            // serves as both.
                            return st.Fail(fptr + e.substr(0, colon), colon == std::string::npos ? e : e.substr(colon + 2));
                        }
                        return st.Fail(fptr, e);
                    }
                }
                // The JSON is copied because the template outlives the parse and reads these
                // values again at each instantiation.
                tc.fields = f;
            }
            out.components.push_back(std::move(tc));
        }
    }
    if (node.contains("children")) {
        const json& ch = node["children"];
        if (!ch.is_array()) return st.Fail(ptr + "/children", "expected a list");
        // Sized before the recursion, so each child is parsed straight into its slot and no slot
        // moves meanwhile.
        out.children.resize(ch.size());
        for (size_t i = 0; i < ch.size(); ++i)
            if (!ParseNode(ch[i], ptr + "/children/" + std::to_string(i), out.children[i], st, depth + 1)) return false;
    }
    return true;
}

// --- instantiation ------------------------------------------------------------

struct Built {
    // Ids are looked up per instantiation, so two copies of one template refer to their own
    // objects and not to each other's.
    std::unordered_map<std::string, GameObject*> objects;
    std::unordered_map<std::string, Component*> components;
    // Points into the template's nodes, which must stay alive and unchanged until the fields are
    // read.
    std::vector<std::pair<const TemplateComponent*, Component*>> pendingFields;
};

// Creates the parent before its children and runs no Awake, since the objects are deferred. Fields
// are only listed, not read.
GameObject* Build(Scene& scene, const TemplateNode& node, Transform* parent, Built& built) {
    GameObject* g = scene.CreateObjectDeferred(node.name, parent);
    g->SetTag(node.tag);
    g->SetLayer(node.layer);
    if (!node.active) g->SetActive(false);
    Transform* t = g->transform();
    // These are relative to the parent; Instantiate may override the root's position and rotation
    // afterwards.
    t->localPosition = node.position;
    t->localRotation = node.rotation;
    t->localScale = node.scale;
    if (!node.id.empty()) built.objects[node.id] = g;
    for (const TemplateComponent& tc : node.components) {
        std::unique_ptr<Component> c = tc.type->create();
        Component* raw = g->AddComponent(std::move(c), &tc.type->name);
        if (!tc.enabled) raw->SetEnabled(false);
        if (!tc.id.empty()) built.components[tc.id] = raw;
        // Reading waits until the whole tree exists, because a field may refer to an object that
        // is built later.
        built.pendingFields.emplace_back(&tc, raw);
    }
    for (const TemplateNode& child : node.children) Build(scene, child, t, built);
    return g;
}

} // namespace

std::shared_ptr<Template> Template::Parse(const json& doc, const std::string& resourcePath, const std::string& file,
                                          const TypeRegistry& types, const Resources* resources,
                                          const LayerNames* layers, std::string& error) {
    // Every value is type-checked before it is read; the catch is the last line, so that no
    // exception from a reader ever leaves a template load.
    try {
        return ParseChecked(doc, resourcePath, file, types, resources, layers, error);
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
        return nullptr;
    }
}

std::shared_ptr<Template> Template::ParseChecked(const json& doc, const std::string& resourcePath,
                                                 const std::string& file, const TypeRegistry& types,
                                                 const Resources* resources, const LayerNames* layers,
                                                 std::string& error) {
    ParseState st{types, resources, layers, {}, {}};
    // Puts the file name before the path and returns a null pointer, which becomes the empty
    // result of the parse.
    auto fail = [&](const std::string& what) {
        error = file + ": " + what;
        return nullptr;
    };
    if (!doc.is_object()) return fail("/: expected an object");
    if (!doc.contains("format") || !doc["format"].is_number_integer()) return fail("/format: expected the format number");
    int64_t format = doc["format"].get<int64_t>();
    // Zero, negative and newer formats are refused before anything else is read, so the walks
    // below meet only formats they know.
    if (format < 1 || format > kFormat)
        return fail("/format: format " + std::to_string(format) + " is not readable by this game (reads 1-" +
                    std::to_string(kFormat) + ")");
    if (!doc.contains("root")) return fail("/root: missing");
    CollectIds(doc["root"], "/root", st, 1);
    // CollectIds returns nothing, so its failure shows only in the error text.
    if (!st.error.empty()) return fail(st.error);
    // Handed out only after ParseNode succeeds; on failure the half-filled template is freed with
    // the last pointer to it.
    auto tpl = std::make_shared<Template>();
    tpl->resourcePath_ = resourcePath;
    tpl->file_ = file;
    if (!ParseNode(doc["root"], "/root", tpl->root_, st, 1)) return fail(st.error);
    return tpl;
}

GameObject* Instantiate(Scene& scene, const Template& tpl, Transform* parent, std::optional<glm::vec3> position,
                        std::optional<glm::quat> rotation) {
    // A template whose Awake instantiates the same template would otherwise recurse without end.
    // The caller gets a null pointer and must be ready for it.
    if (scene.instantiationDepth >= Template::kMaxNestedInstantiations) {
        Log::Error(tpl.file() + ": instantiated inside " + std::to_string(Template::kMaxNestedInstantiations) +
                   " other instantiations (does it place itself?); not built");
        return nullptr;
    }
    struct Nesting { // the Awakes that Activate runs may instantiate again
        int& depth;
        // Raises the count before the build, and the destructor lowers it on each way out,
        // exceptions included, so the scene's depth stays balanced.
        explicit Nesting(int& d) : depth(++d) {}
        ~Nesting() { --depth; }
    } nesting(scene.instantiationDepth);
    Built built;
    GameObject* root = Build(scene, tpl.root(), parent, built);
    root->SetName(tpl.root().name + "(Clone)");
    // Placed before activation, so Awake and OnEnable already see the final position. When none is
    // given, the template's local position under the parent stands.
    if (position) root->transform()->SetPosition(*position);
    if (rotation) root->transform()->SetRotation(*rotation);

    FieldContext ctx;
    ctx.instantiating = true;
    // CollectIds refuses an id used twice, so at most one of the maps matches. If the id names the
    // other kind, that object is returned all the same, and an unknown id gives null.
    ctx.resolve = [&](const std::string& id, bool wantComponent) -> Object* {
        if (wantComponent)
            if (auto it = built.components.find(id); it != built.components.end()) return it->second;
        if (auto it = built.objects.find(id); it != built.objects.end()) return it->second;
        if (auto it = built.components.find(id); it != built.components.end()) return it->second;
        return nullptr;
    };
    // Goes in build order, parents before children. The component pointers hold because no Awake
    // has run yet that could destroy them.
    for (auto& [tc, component] : built.pendingFields) {
        for (auto it = tc->fields.begin(); it != tc->fields.end(); ++it) {
            const FieldInfo* fi = tc->type->FindField(it.key());
            // One context serves all fields, so the last failure's text must not leak into the
            // next message.
            ctx.error.clear();
            if (fi && !fi->read(component, it.value(), ctx))
                Log::Error(tpl.file() + ": " + tc->pointer + "/fields/" + it.key() + ": " + ctx.error);
        }
    }
    // Must come last: Awake and OnEnable run inside this call and may use any field or reference.
    // Under an inactive parent they wait until the tree is activated.
    scene.Activate(root);
    return root;
}

std::shared_ptr<const Template> TemplateRef::Get(Resources& resources) const {
    // An empty path means no template is set, so this is an ordinary null and not a failed load.
    if (path.empty()) return nullptr;
    return resources.LoadTemplate(path);
}

bool FieldTraits<TemplateRef>::Read(const json& v, TemplateRef& out, FieldContext& c) {
    // Null in the document clears the reference and counts as success.
    if (v.is_null()) { out.path.clear(); return true; }
    const json* p = &v;
    // Both a plain string and an object holding the string under "template" are accepted; an
    // object without that key fails the string test below.
    if (v.is_object() && v.contains("template")) p = &v["template"];
    if (!p->is_string()) { c.error = "expected a template path"; return false; }
    out.path = p->get<std::string>();
    // With no resources in the context the path is accepted without asking whether it exists.
    if (c.resources && !c.resources->Exists(out.path, ResourceKind::Template)) {
        c.error = "no template \"" + out.path + "\"";
        return false;
    }
    return true;
}

// Stops at the first bad field; the fields read before it stay written in the object.
bool ReadRecord(const TypeInfo& info, void* object, const json& value, FieldContext& ctx) {
    if (!value.is_object()) { ctx.error = "expected an object"; return false; }
    for (auto it = value.begin(); it != value.end(); ++it) {
        const FieldInfo* f = info.FindField(it.key());
        if (!f) { ctx.error = "/" + it.key() + ": unknown field"; return false; }
        if (!f->read(object, it.value(), ctx)) {
            // Builds the path from the inside out. A plain "expected a number" in "speed" becomes
            // "/speed: expected a number", while an error that already starts with a path, "/2:
            // expected a number" in "points", becomes "/points/2: expected a number". ParseNode
            // relies on the leading slash and the first colon to split it again.
            ctx.error = "/" + it.key() + (ctx.error.empty() || ctx.error[0] != '/' ? ": " : "") + ctx.error;
            return false;
        }
    }
    return true;
}

} // namespace engine
