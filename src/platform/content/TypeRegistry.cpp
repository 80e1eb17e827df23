/*
 * Reads and writes the larger field types, runs the calls that content names, and keeps the
 * registry's tables. A binding's call is looked up twice: FieldTraits<Binding>::Load checks kind
 * and operation while content is read, and InvokeOn finds both again by name when the call is
 * made. Each registration also enters a name table shared by the whole process, so
 * RegisteredNameOf can name a kind in a message without a registry at hand. Loaders report a
 * problem through the reader and return false.
 */
#include "platform/content/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace engine {

namespace {

// One table for the whole process, built on first use, so it exists however early a kind is
// registered. Take KindNamesMutex before touching it.
std::unordered_map<KindId, std::string>& KindNames() {
    static std::unordered_map<KindId, std::string> names;
    return names;
}
std::mutex& KindNamesMutex() {
    static std::mutex mutex;
    return mutex;
}

// "UIEnvironment.StopGame" -> kind and operation names.
bool SplitCall(const std::string& call, std::string& kind, std::string& operation) {
    // The first dot divides the text, so "A.B.C" gives kind "A" and operation "B.C". "Go", ".Go"
    // and "Go." are refused, because both parts must have at least one character.
    const auto dot = call.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= call.size()) {
        return false;
    }
    kind = call.substr(0, dot);
    operation = call.substr(dot + 1);
    return true;
}

}  // namespace

// Returns a copy made under the lock, so the text stays valid whatever is registered afterwards. A
// kind that was never registered is called "component".
std::string RegisteredNameOf(KindId kind) {
    const std::lock_guard lock(KindNamesMutex());
    const auto found = KindNames().find(kind);
    return found == KindNames().end() ? "component" : found->second;
}

namespace detail {
// Numbers before a bad one have already been written to out when this returns false, so callers
// pass a scratch array. The problem is reported at the list itself, not at the element.
bool LoadFloats(const json& in, float* out, std::size_t count, FieldReader& reader, const char* expected) {
    if (!in.is_array() || in.size() != count) {
        reader.Error(std::string("expected ") + expected);
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!LoadFloat(in[i], out[i], reader, expected)) {
            return false;
        }
    }
    return true;
}

bool LoadFloat(const json& in, float& out, FieldReader& reader, const char* expected) {
    if (!in.is_number()) {
        reader.Error(std::string("expected ") + expected);
        return false;
    }
    // Every whole number of JSON fits a float's range; only a fraction's exponent can reach beyond it.
    if (in.is_number_float() && std::fabs(in.get<double>()) > std::numeric_limits<float>::max()) {
        reader.Error("a number is too large to be read");
        return false;
    }
    out = in.get<float>();
    return true;
}

// Unsigned numbers are tested first because the JSON library counts them as integers too, and a
// huge one read as signed would turn negative and be held at the wrong end. So 3000000000 becomes
// 2147483647.
int IntArgument(const json& argument) {
    constexpr int kLowest = std::numeric_limits<int>::min();
    constexpr int kHighest = std::numeric_limits<int>::max();
    if (argument.is_number_unsigned()) {
        const auto value = argument.get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(kHighest) ? kHighest : static_cast<int>(value);
    }
    if (argument.is_number_integer()) {
        return static_cast<int>(std::clamp<std::int64_t>(argument.get<std::int64_t>(), kLowest, kHighest));
    }
    if (argument.is_number_float()) {
        // Clamping comes before the cast, since converting a double beyond int's range is
        // undefined. Fractions are cut towards zero: -2.7 gives -2.
        return static_cast<int>(
            std::clamp(argument.get<double>(), static_cast<double>(kLowest), static_cast<double>(kHighest)));
    }
    return 0;
}

// Whole numbers convert directly because they fit a float's range. Only a fraction can exceed it,
// so 1e300 is held at the largest float.
float FloatArgument(const json& argument) {
    if (!argument.is_number_float()) {
        return argument.is_number() ? argument.get<float>() : 0.0F;
    }
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(argument.get<double>(), -kLargest, kLargest));
}
}  // namespace detail

bool FieldTraits<Color>::Load(Color& out, const json& in, FieldReader& reader) {
    if (!in.is_array() || (in.size() != 3 && in.size() != 4)) {
        reader.Error(std::string("expected ") + kExpected);
        return false;
    }
    // Starting at 255 makes alpha optional: [255, 128, 0] becomes an opaque colour.
    std::array<int, 4> channels{255, 255, 255, 255};
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (!in[i].is_number() || in[i].get<double>() < 0 || in[i].get<double>() > 255) {
            reader.Error(std::string("expected ") + kExpected);
            return false;
        }
        // A fraction is cut off, so 127.9 is stored as 127.
        channels[i] = static_cast<int>(in[i].get<double>());
    }
    out = Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Checks the call against the registry at once but leaves the target for later, when the file's
// objects exist. A true result therefore doesn't yet mean that the target was found. The call and
// argument are stored before the checks, so a failed load can leave out partly changed.
bool FieldTraits<Binding>::Load(Binding& out, const json& in, FieldReader& reader) {
    if (!in.is_object() || !in.contains("call") || !in["call"].is_string()) {
        reader.Error(R"(expected {"target": path, "call": "Kind.Operation", "arg": optional})");
        return false;
    }
    for (const auto& [key, value] : in.items()) {
        if (key != "target" && key != "call" && key != "arg") {
            PointerScope scope(reader, key);
            reader.Error("unknown key of a binding");
            return false;
        }
    }
    out.call = in["call"].get<std::string>();
    // A missing "arg" and an explicit null are stored alike, and both count as no argument below.
    out.argument = in.contains("arg") ? in["arg"] : json(nullptr);
    std::string kind;
    std::string operation;
    {
        // The inner block ends this scope before "target" is pushed; otherwise target problems
        // would be reported under "call".
        PointerScope scope(reader, "call");
        if (!SplitCall(out.call, kind, operation)) {
            reader.Error("expected \"Kind.Operation\"");
            return false;
        }
        const TypeInfo* type = reader.Types().Find(kind);
        if (type == nullptr) {
            reader.Error("unknown component kind \"" + kind + "\"");
            return false;
        }
        const OperationInfo* op = type->FindOperation(operation);
        if (op == nullptr) {
            reader.Error(kind + " has no operation \"" + operation + "\"");
            return false;
        }
        // Only the presence of an argument is checked here. Its type is settled when the operation
        // runs, where an unsuitable value becomes 0 or false.
        if (op->argument != ArgumentKind::None && out.argument.is_null()) {
            reader.Error(kind + "." + operation + " needs an argument");
            return false;
        }
    }
    if (!in.contains("target")) {
        return true;  // calls its own object (animation events)
    }
    PointerScope scope(reader, "target");
    if (!in["target"].is_string()) {
        reader.Error("expected the path of an object in this file");
        return false;
    }
    // The lambda keeps a reference to out, so the binding must stay at the same address until the
    // reader resolves its paths. The kind is captured by copy because it is a local of this
    // function.
    reader.DeferObject(in["target"].get<std::string>(), [&out, kind](GameObject* object, FieldReader& r) {
        const TypeInfo* type = r.Types().Find(kind);
        bool found = false;
        for (const auto& component : object->Components()) {
            // Kinds must be equal; a component of a derived kind doesn't match.
            found = found || (type != nullptr && component->Kind() == type->kind);
        }
        if (!found) {
            r.Error("object \"" + object->Name() + "\" has no " + kind);
            return;
        }
        out.target = object;
    });
    return true;
}

json FieldTraits<Binding>::Save(const Binding& value, const FieldWriter& writer) {
    json out = {{"call", value.call}};
    // The target is written even when there is none, as null, while "arg" is left out when it is
    // null. Hash must follow the same choices.
    out["target"] = value.target ? writer.DescribeObject(value.target.Get()) : json(nullptr);
    if (!value.argument.is_null()) {
        out["arg"] = value.argument;
    }
    return out;
}

void FieldTraits<Binding>::Hash(const Binding& value, StateHasher& out) {
    // The members in the order Save's object writes them: by name.
    out.Raw('{');
    // The second argument of Key is true for the first member of the object. With an argument,
    // "arg" comes first; without one, "call" does.
    if (!value.argument.is_null()) {
        out.Key("arg", true);
        out.Json(value.argument);
    }
    out.Key("call", value.argument.is_null());
    out.Text(value.call);
    out.Key("target", false);
    out.Object(value.target.Get());
    out.Raw('}');
}

// A binding loaded without a target returns false here; such bindings are run through InvokeOn
// with the object supplied by the caller.
bool Binding::Invoke(const TypeRegistry& types) const {
    GameObject* object = target.Get();
    return object != nullptr && InvokeOn(*object, types);
}

// Returns false, without a message, when the call can't be split, the kind or operation is
// unknown, or the object has no component of that kind.
bool Binding::InvokeOn(GameObject& object, const TypeRegistry& types) const {
    std::string kind;
    std::string operation;
    if (!SplitCall(call, kind, operation)) {
        return false;
    }
    const TypeInfo* type = types.Find(kind);
    if (type == nullptr) {
        return false;
    }
    const OperationInfo* op = type->FindOperation(operation);
    if (op == nullptr) {
        return false;
    }
    for (const auto& component : object.Components()) {
        if (component->Kind() == type->kind) {
            // Only the first component of the kind receives the call. Returning at once also keeps
            // the loop off the component list after the operation has run.
            op->invoke(*component, argument);
            return true;
        }
    }
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) {
            return &field;
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    for (const OperationInfo& operation : operations) {
        if (operation.name == operationName) {
            return &operation;
        }
    }
    return nullptr;
}

void TypeInfo::Remap(Component& component, const RemapTable& table) const {
    for (const FieldInfo& field : fields) {
        // Fields that hold no references have an empty remap, and calling an empty std::function
        // would throw.
        if (field.remap) {
            field.remap(component, table);
        }
    }
}

// Both checks run before anything is stored, so a refused registration leaves the tables as they
// were.
void TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    // A kind registered twice would update twice a frame, and a second name would make content mean
    // two things; both are mistakes in the program, not in its content, so they stop it at start-up.
    if (const TypeInfo* same = Find(info->name); same != nullptr) {
        throw std::logic_error("component kind \"" + info->name + "\" is registered twice");
    }
    if (const TypeInfo* same = Find(info->kind); same != nullptr) {
        throw std::logic_error("component kind \"" + info->name + "\" is already registered as \"" +
                               same->name + "\"");
    }
    // The maps keep this plain pointer. It stays valid when types_ grows, because the vector moves
    // the owning pointers and not the TypeInfo itself.
    TypeInfo* raw = info.get();
    {
        const std::lock_guard lock(KindNamesMutex());
        KindNames()[raw->kind] = raw->name;
    }
    byName_[raw->name] = raw;
    byKind_[raw->kind] = raw;
    types_.push_back(std::move(info));
    (raw->updatesLate ? lateKinds_ : updateOrder_).push_back(raw->kind);
    // Late kinds (animators, particles) stay after every other kind whenever more are registered.
    updateOrder_.erase(std::remove_if(updateOrder_.begin(), updateOrder_.end(),
                                      [this](KindId k) {
                                          return std::find(lateKinds_.begin(), lateKinds_.end(), k) !=
                                                 lateKinds_.end();
                                      }),
                       updateOrder_.end());
    // Registering A, then late L, then B goes [A], [A, L], [A, L, B]; the erase leaves [A, B] and
    // this line makes it [A, B, L].
    updateOrder_.insert(updateOrder_.end(), lateKinds_.begin(), lateKinds_.end());
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    const auto found = byName_.find(std::string(name));
    return found == byName_.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(KindId kind) const {
    const auto found = byKind_.find(kind);
    return found == byKind_.end() ? nullptr : found->second;
}

// Gives nullptr for an unregistered kind. References in the copy still point at the source's
// targets until Remap is run on it.
std::unique_ptr<Component> TypeRegistry::Clone(const Component& source) const {
    const TypeInfo* type = Find(source.Kind());
    return type != nullptr ? type->clone(source) : nullptr;
}

void TypeRegistry::Remap(Component& copy, const RemapTable& table) const {
    if (const TypeInfo* type = Find(copy.Kind())) {
        type->Remap(copy, table);
    }
}

// Lists the types in the order of registration, which differs from UpdateOrder once a late kind is
// followed by another.
std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    all.reserve(types_.size());
    for (const auto& type : types_) {
        all.push_back(type.get());
    }
    return all;
}

Component* TypeRegistry::Create(std::string_view name, GameObject& object) const {
    const TypeInfo* type = Find(name);
    if (type == nullptr) {
        return nullptr;
    }
    auto component = type->create();
    // Taken before the move, which hands the component over to the object. The caller gets a
    // pointer that it doesn't own.
    Component* raw = component.get();
    object.Attach(std::move(component), type->kind);
    return raw;
}

}  // namespace engine
