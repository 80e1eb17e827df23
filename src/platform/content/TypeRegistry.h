// One reflection registry for every component kind: its name, how to create and copy it, its fields
// by name (for loading content, `--check-content`, the driver's `inspect` and the tests) and its
// operations that buttons and animations may call.
#pragma once

#include "platform/content/AssetNames.h"
#include "platform/content/Binding.h"
#include "platform/content/FieldWriter.h"
#include "platform/content/TypeBuilderFwd.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentCloner.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "platform/state/StateHasher.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

using json = nlohmann::json;

// Turns the members that a component class lists in its Reflect function into functions that load,
// save, hash and remap them by name. Register fills a TypeInfo through a TypeBuilder, which ties a
// member pointer to the FieldTraits of the member's type. Loading goes through a FieldReader,
// which takes problems at their place in the JSON and puts off object references until the objects
// exist. Saving goes through a FieldWriter, and hashing follows the shape of the saved value. The
// stored functions cast a Component to its class without a check, so a TypeInfo may be used only
// with components of its own kind.
class TypeRegistry;

// What a field needs while it is read from content.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // Reports a problem at the current JSON pointer.
    virtual void Error(const std::string& message) = 0;
    // Adds one step, such as a list index, to the pointer that Error reports at. It needs a
    // matching Pop, or later problems would name the wrong place; PointerScope pairs the two.
    virtual void Push(const std::string& token) = 0;
    virtual void Pop() = 0;
    // Resolves a path once every object of the file exists; assign reports its own problems.
    virtual void DeferObject(const std::string& path,
                             std::function<void(GameObject*, FieldReader&)> assign) = 0;
    // A null result means that the name cannot be used; the field that asked then reports the
    // problem itself.
    virtual const Template* FindTemplate(const std::string& name) = 0;
    virtual bool AssetExists(AssetKind kind, const std::string& name) = 0;
    virtual const TypeRegistry& Types() const = 0;
};

// Keeps one token on the reader's pointer for the length of a block, so that an early return still
// pops it. Scopes must end in the reverse order of their start, which nested blocks give by
// themselves.
class PointerScope {
public:
    PointerScope(FieldReader& reader, const std::string& token) : reader_(reader) { reader_.Push(token); }
    // A copied or moved scope would pop the same token twice, so neither is allowed.
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;
    PointerScope(PointerScope&&) = delete;
    PointerScope& operator=(PointerScope&&) = delete;
    ~PointerScope() { reader_.Pop(); }

private:
    // Held by reference, so the reader must outlive the scope.
    FieldReader& reader_;
};

// Names of an enum's values in content: specialise with a `kNames` array of {value, name} pairs.
template <class E>
struct EnumNames;

// Left undefined on purpose of the language rule that an undefined template cannot be used: a
// field of a type without a specialisation fails to compile instead of being skipped. Enable is
// there for specialisations that cover a family of types, as the one for enums does.
template <class T, class Enable = void>
struct FieldTraits;

namespace detail {
// A value into the state digest: by its traits' Hash, or through the JSON that it saves.
template <class T>
void HashField(const T& value, StateHasher& out) {
    // Decided at compile time for the type. A specialisation that offers Hash must write what its
    // Save would give, because a type without one is hashed from the saved JSON.
    if constexpr (requires { FieldTraits<T>::Hash(value, out); }) {
        FieldTraits<T>::Hash(value, out);
    } else {
        out.Json(FieldTraits<T>::Save(value, out.References()));
    }
}
}  // namespace detail

template <>
struct FieldTraits<int> {
    static constexpr const char* kExpected = "a whole number";
    static bool Load(int& out, const json& in, FieldReader& reader) {
        if (in.is_number_integer()) {
            const auto value = in.get<std::int64_t>();
            // A whole number outside 32 bits, such as 2147483648, falls through to the error at
            // the end instead of being cut down.
            if (value >= INT32_MIN && value <= INT32_MAX) {
                out = static_cast<int>(value);
                return true;
            }
        }
        if (in.is_number_float()) {
            // The range comes first: converting a double beyond it to an integer is undefined.
            const double value = in.get<double>();
            // A number written with a fraction point counts when nothing follows it: 3.0 loads as
            // 3, while 2.5 differs from its truncated value 2 and is refused.
            if (value >= INT32_MIN && value <= INT32_MAX && value == std::trunc(value)) {
                out = static_cast<int>(value);
                return true;
            }
        }
        reader.Error(std::string("expected ") + kExpected);
        return false;
    }
    static json Save(int value, const FieldWriter& /*writer*/) { return value; }
    static void Hash(int value, StateHasher& out) { out.Int(value); }
};

namespace detail {
// A number into a float; false, with the problem reported, when it is no number or beyond a float's
// range (converting such a double is undefined).
bool LoadFloat(const json& in, float& out, FieldReader& reader, const char* expected);
}  // namespace detail

template <>
struct FieldTraits<float> {
    static constexpr const char* kExpected = "a number";
    static bool Load(float& out, const json& in, FieldReader& reader) {
        return detail::LoadFloat(in, out, reader, kExpected);
    }
    static json Save(float value, const FieldWriter& /*writer*/) { return value; }
    static void Hash(float value, StateHasher& out) { out.Number(value); }
};

// Only the JSON words true and false are taken; 0, 1 and texts are problems, and the field then
// keeps its value.
template <>
struct FieldTraits<bool> {
    static constexpr const char* kExpected = "true or false";
    static bool Load(bool& out, const json& in, FieldReader& reader) {
        if (!in.is_boolean()) {
            reader.Error(std::string("expected ") + kExpected);
            return false;
        }
        out = in.get<bool>();
        return true;
    }
    static json Save(bool value, const FieldWriter& /*writer*/) { return value; }
    static void Hash(bool value, StateHasher& out) { out.Bool(value); }
};

template <>
struct FieldTraits<std::string> {
    static constexpr const char* kExpected = "a text";
    static bool Load(std::string& out, const json& in, FieldReader& reader) {
        if (!in.is_string()) {
            reader.Error(std::string("expected ") + kExpected);
            return false;
        }
        out = in.get<std::string>();
        return true;
    }
    static json Save(const std::string& value, const FieldWriter& /*writer*/) { return value; }
    static void Hash(const std::string& value, StateHasher& out) { out.Text(value); }
};

namespace detail {
// out needs room for count floats. The vector types pass a scratch array and copy it on success,
// so a list that is wrong halfway does not leave a half-changed field.
bool LoadFloats(const json& in, float* out, std::size_t count, FieldReader& reader, const char* expected);
// An operation's number argument: a number beyond the range of the type is held at its end, anything
// else counts as 0.
int IntArgument(const json& argument);
float FloatArgument(const json& argument);
}  // namespace detail

template <>
struct FieldTraits<Vec2> {
    static constexpr const char* kExpected = "[x, y]";
    static bool Load(Vec2& out, const json& in, FieldReader& reader) {
        std::array<float, 2> v{};
        if (!detail::LoadFloats(in, v.data(), 2, reader, kExpected)) {
            return false;
        }
        out = {v[0], v[1]};
        return true;
    }
    static json Save(Vec2 value, const FieldWriter& /*writer*/) { return json::array({value.x, value.y}); }
    static void Hash(Vec2 value, StateHasher& out) { out.Numbers({value.x, value.y}); }
};

template <>
struct FieldTraits<Vec3> {
    static constexpr const char* kExpected = "[x, y, z]";
    static bool Load(Vec3& out, const json& in, FieldReader& reader) {
        // A position may leave out z: [3, 4] loads as (3, 4, 0). Such a pair goes through the Vec2
        // reader, so a bad number in it is reported as expecting [x, y].
        if (in.is_array() && in.size() == 2) {
            Vec2 xy;
            if (!FieldTraits<Vec2>::Load(xy, in, reader)) {
                return false;
            }
            out = Vec3(xy, 0);
            return true;
        }
        std::array<float, 3> v{};
        if (!detail::LoadFloats(in, v.data(), 3, reader, kExpected)) {
            return false;
        }
        out = {v[0], v[1], v[2]};
        return true;
    }
    static json Save(Vec3 value, const FieldWriter& /*writer*/) {
        return json::array({value.x, value.y, value.z});
    }
    static void Hash(Vec3 value, StateHasher& out) { out.Numbers({value.x, value.y, value.z}); }
};

// Saved and hashed as four channel bytes, not as the stored values, so two colours that give the
// same bytes look the same to the digest.
template <>
struct FieldTraits<Color> {
    static constexpr const char* kExpected = "[r, g, b, a] with each channel from 0 to 255";
    static bool Load(Color& out, const json& in, FieldReader& reader);
    static json Save(Color value, const FieldWriter& /*writer*/) {
        return json::array({value.RedByte(), value.GreenByte(), value.BlueByte(), value.AlphaByte()});
    }
    static void Hash(Color value, StateHasher& out) {
        out.Integers({value.RedByte(), value.GreenByte(), value.BlueByte(), value.AlphaByte()});
    }
};

// Covers the enums that have an EnumNames specialisation. Content uses the names, so reordering or
// renumbering the enum does not change what a file means, but renaming an entry in kNames does.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr const char* kExpected = "one of the names of the value";
    static bool Load(E& out, const json& in, FieldReader& reader) {
        if (in.is_string()) {
            for (const auto& [value, name] : EnumNames<E>::kNames) {
                // The match is exact, capitals included.
                if (in.get<std::string>() == name) {
                    out = value;
                    return true;
                }
            }
        }
        // Reached both for a value that is no text and for an unknown name. The message lists the
        // accepted names, for example: expected one of "Left", "Right".
        std::string names;
        for (const auto& [value, name] : EnumNames<E>::kNames) {
            names += names.empty() ? "" : ", ";
            names += std::string("\"") + name + "\"";
        }
        reader.Error("expected one of " + names);
        return false;
    }
    static json Save(E value, const FieldWriter& /*writer*/) {
        for (const auto& [candidate, name] : EnumNames<E>::kNames) {
            if (candidate == value) {
                return name;
            }
        }
        // A value without an entry in kNames is shown as its number. Load does not take numbers,
        // so this form is for reading only.
        return static_cast<int>(value);
    }
    // Keeps step with Save: the name when there is one, otherwise the number. Changing one without
    // the other would make the digest differ from the shown state.
    static void Hash(E value, StateHasher& out) {
        for (const auto& [candidate, name] : EnumNames<E>::kNames) {
            if (candidate == value) {
                out.Text(name);
                return;
            }
        }
        out.Int(static_cast<int>(value));
    }
};

namespace detail {

// The file name an asset field is given: null is none; a name must be a file of that kind.
inline bool LoadAssetFileName(AssetKind kind, const json& in, FieldReader& reader, std::string& out) {
    if (in.is_null()) {
        out.clear();
        return true;
    }
    if (!in.is_string()) {
        reader.Error(std::string("expected the file name of ") + AssetKindDescription(kind));
        return false;
    }
    auto name = in.get<std::string>();
    // An empty name means no asset, as null does, and is not looked up.
    if (!name.empty() && !reader.AssetExists(kind, name)) {
        reader.Error(std::string("no ") + AssetKindDescription(kind) + " named \"" + name + "\"");
        return false;
    }
    // Written only after the checks, so a refused name leaves the earlier one in place.
    out = std::move(name);
    return true;
}

// Null and an empty name load to the same state, so both are written back as null;
// HashAssetFileName makes the same choice.
inline json SaveAssetFileName(const std::string& name) {
    return name.empty() ? json(nullptr) : json(name);
}

inline void HashAssetFileName(const std::string& name, StateHasher& out) {
    if (name.empty()) {
        out.Null();
    } else {
        out.Text(name);
    }
}

}  // namespace detail

template <AssetKind K>
struct FieldTraits<AssetName<K>> {
    static bool Load(AssetName<K>& out, const json& in, FieldReader& reader) {
        return detail::LoadAssetFileName(K, in, reader, out.value);
    }
    static json Save(const AssetName<K>& value, const FieldWriter& /*writer*/) {
        return detail::SaveAssetFileName(value.value);
    }
    static void Hash(const AssetName<K>& value, StateHasher& out) {
        detail::HashAssetFileName(value.value, out);
    }
};

// Pictures are set through their name, which resolves the picture once for every later frame.
template <>
struct FieldTraits<PictureName> {
    static bool Load(PictureName& out, const json& in, FieldReader& reader) {
        // Read into a local first, because the name has to go in through SetName and a refused one
        // must not reach the picture.
        std::string name;
        if (!detail::LoadAssetFileName(AssetKind::Picture, in, reader, name)) {
            return false;
        }
        out.SetName(name);
        return true;
    }
    static json Save(const PictureName& value, const FieldWriter& /*writer*/) {
        return detail::SaveAssetFileName(value.Name());
    }
    static void Hash(const PictureName& value, StateHasher& out) {
        detail::HashAssetFileName(value.Name(), out);
    }
};

template <>
struct FieldTraits<TemplateRef> {
    static bool Load(TemplateRef& out, const json& in, FieldReader& reader) {
        if (in.is_null()) {
            out = {};
            return true;
        }
        if (!in.is_string()) {
            reader.Error("expected the name of a template");
            return false;
        }
        // Looked up at once, unlike the path of an object: a template is found by its name and
        // does not wait for the objects of the file being read.
        const Template* found = reader.FindTemplate(in.get<std::string>());
        if (found == nullptr) {
            reader.Error("no template named \"" + in.get<std::string>() + "\"");
            return false;
        }
        out = TemplateRef(found);
        return true;
    }
    static json Save(const TemplateRef& value, const FieldWriter& writer) {
        // Writes a description of the template's root object, not the name that Load takes, so the
        // output cannot be loaded back.
        return value ? writer.DescribeObject(value->Root()) : json(nullptr);
    }
    static void Hash(const TemplateRef& value, StateHasher& out) {
        out.Object(value ? value->Root() : nullptr);
    }
};

template <class T>
struct FieldTraits<Ref<T>> {
    static bool Load(Ref<T>& out, const json& in, FieldReader& reader) {
        if (in.is_null()) {
            out = nullptr;
            return true;
        }
        if (!in.is_string()) {
            reader.Error("expected the path of an object in this file");
            return false;
        }
        // The path may name an object further down the file, so only the request is stored here.
        // The closure keeps the address of the field, so the component, and the list around the
        // field if there is one, must not move or go away until the references are resolved. It
        // expects a real object, since it uses it without a null test.
        reader.DeferObject(in.get<std::string>(), [&out](GameObject* object, FieldReader& r) {
            if constexpr (std::is_same_v<T, GameObject>) {
                out = object;
            } else {
                T* component = object->GetComponent<T>();
                if (component == nullptr) {
                    // Goes to the reader handed to the closure rather than the one Load was given,
                    // as the closure runs after Load has returned.
                    r.Error("object \"" + object->Name() + "\" has no " + ComponentName());
                    return;
                }
                out = component;
            }
        });
        // True means only that the path is a text. A missing object or component comes to light
        // when the deferred step runs.
        return true;
    }
    static json Save(const Ref<T>& value, const FieldWriter& writer) {
        T* target = value.Get();
        if (target == nullptr) {
            return nullptr;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            return writer.DescribeObject(target);
        } else {
            // A component is described by the object that carries it, so references to two
            // components of one object are written alike. Hash does the same.
            return writer.DescribeObject(&target->Object());
        }
    }
    static void Hash(const Ref<T>& value, StateHasher& out) {
        const T* target = value.Get();
        if constexpr (std::is_same_v<T, GameObject>) {
            out.Object(target);
        } else {
            out.Object(target == nullptr ? nullptr : &target->Object());
        }
    }
    // Used on a copied component: a reference to something that was copied along moves to its
    // copy, and one to something outside the table stays as it is. With A copied to A2, a
    // reference to A becomes A2, while one to an uncopied B still leads to B.
    static void Remap(Ref<T>& value, const RemapTable& table) {
        const auto found = table.find(value.RawTarget());
        // The table is searched by raw address, so a match is not enough: a reference that is not
        // set has to stay that way.
        if (found != table.end() && value.IsSet()) {
            value = static_cast<T*>(found->second);
        }
    }
    static std::string ComponentName();
};

template <>
struct FieldTraits<Binding> {
    static bool Load(Binding& out, const json& in, FieldReader& reader);
    static json Save(const Binding& value, const FieldWriter& writer);
    static void Hash(const Binding& value, StateHasher& out);
    // Of the whole binding, only the target object is redirected when a component is copied.
    static void Remap(Binding& value, const RemapTable& table) {
        FieldTraits<Ref<GameObject>>::Remap(value.target, table);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static bool Load(std::vector<T>& out, const json& in, FieldReader& reader) {
        if (!in.is_array()) {
            reader.Error("expected a list");
            return false;
        }
        // The list from content replaces the old one; elements the component had before are not
        // kept or merged.
        out.clear();
        // The full size is set before an element is read. Deferred references keep the addresses
        // of their elements, and growing the list in the loop would move them and leave those
        // addresses dangling.
        out.resize(in.size());
        bool ok = true;
        for (std::size_t i = 0; i < in.size(); ++i) {
            // Problems in the third element are reported under index 2, since the tokens count
            // from 0.
            PointerScope scope(reader, std::to_string(i));
            // Load stands on the left of && so that it runs even after a failure; one pass then
            // reports the problems of all elements. The good elements stay loaded although the
            // result is false.
            ok = FieldTraits<T>::Load(out[i], in[i], reader) && ok;
        }
        return ok;
    }
    static json Save(const std::vector<T>& value, const FieldWriter& writer) {
        json list = json::array();
        for (const T& element : value) {
            list.push_back(FieldTraits<T>::Save(element, writer));
        }
        return list;
    }
    static void Hash(const std::vector<T>& value, StateHasher& out) {
        // The brackets and commas keep lists with the same numbers but a different shape apart:
        // [[1],[2]] and [[1,2]] do not give the same stream.
        out.Raw('[');
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) {
                out.Raw(',');
            }
            detail::HashField(value[i], out);
        }
        out.Raw(']');
    }
    static void Remap(std::vector<T>& value, const RemapTable& table) {
        // For elements without references, such as numbers, the loop is compiled out and the call
        // does nothing.
        if constexpr (requires(T & v) { FieldTraits<T>::Remap(v, table); }) {
            for (T& element : value) {
                FieldTraits<T>::Remap(element, table);
            }
        }
    }
};

// The element type of BoolList, so a char here is a switch and not a letter. Content writes true
// or false, stored as 1 or 0, and a nonzero value is shown as true.
template <>
struct FieldTraits<char> {
    static bool Load(char& out, const json& in, FieldReader& reader) {
        bool value = false;
        if (!FieldTraits<bool>::Load(value, in, reader)) {
            return false;
        }
        out = value ? 1 : 0;
        return true;
    }
    static json Save(char value, const FieldWriter& /*writer*/) { return value != 0; }
    static void Hash(char value, StateHasher& out) { out.Bool(value != 0); }
};

// One named member of a component kind. The functions hold only a member pointer and get the
// component on each call, so one FieldInfo serves all components of the kind.
struct FieldInfo {
    std::string name;
    // Authored fields come from content; working fields are only shown.
    bool authored = true;
    // False when a problem was reported. Working fields have this function as well, so whoever
    // reads content must look at authored first.
    std::function<bool(Component&, const json&, FieldReader&)> load;
    std::function<json(const Component&, const FieldWriter&)> save;
    // The value as save would write it, streamed into the state digest.
    std::function<void(const Component&, StateHasher&)> hash;
    // Empty for a field whose type holds no references, so test it before calling.
    std::function<void(Component&, const RemapTable&)> remap;
};

enum class ArgumentKind { None, Int, Float, Bool, Text };

struct OperationInfo {
    std::string name;
    ArgumentKind argument = ArgumentKind::None;
    // The argument is turned into the method's type inside, so a caller can pass the JSON on as it
    // stands.
    std::function<void(Component&, const json&)> invoke;
};

// All that is known about one component kind. Register fills it before handing it to the registry.
struct TypeInfo {
    std::string name;
    KindId kind = kNoKind;
    bool updatesLate = false;
    std::function<std::unique_ptr<Component>()> create;
    // Copies through the class's copy constructor. References in the copy are redirected in a
    // separate step, Remap.
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    // Checks made once the whole file has been read and its references resolved.
    std::function<void(const Component&, FieldReader&)> validate;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view operationName) const;
    void Remap(Component& component, const RemapTable& table) const;
};

// Passed to T::Reflect to fill one TypeInfo; calls can be chained because they return the builder.
// The stored functions capture neither the builder nor the info, so the builder may go once
// Reflect returns.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

    // Members of a base class of T are fine too (the collider kinds share theirs).
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(const char* name, F C::*member) {
        return Add(name, member, true);
    }
    // A working field: shown by `inspect`, not read from content.
    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& State(const char* name, F C::*member) {
        return Add(name, member, false);
    }

    // The overload follows from the method's parameter, and with it the ArgumentKind that is
    // recorded. This one ignores whatever argument is passed.
    TypeBuilder& Op(const char* name, void (T::*method)()) {
        info_->operations.push_back({name, ArgumentKind::None, [method](Component& c, const json&) {
                                         (static_cast<T&>(c).*method)();
                                     }});
        return *this;
    }
    TypeBuilder& Op(const char* name, void (T::*method)(int)) {
        info_->operations.push_back({name, ArgumentKind::Int, [method](Component& c, const json& arg) {
                                         (static_cast<T&>(c).*method)(detail::IntArgument(arg));
                                     }});
        return *this;
    }
    // Only a JSON true counts as true; a number, a text or null calls the method with false, as
    // there is no reader here to report a problem to.
    TypeBuilder& Op(const char* name, void (T::*method)(bool)) {
        info_->operations.push_back({name, ArgumentKind::Bool, [method](Component& c, const json& arg) {
                                         (static_cast<T&>(c).*method)(arg.is_boolean() && arg.get<bool>());
                                     }});
        return *this;
    }
    TypeBuilder& Op(const char* name, void (T::*method)(float)) {
        info_->operations.push_back({name, ArgumentKind::Float, [method](Component& c, const json& arg) {
                                         (static_cast<T&>(c).*method)(detail::FloatArgument(arg));
                                     }});
        return *this;
    }
    // Holds one check for the kind: a second call replaces the first. Without a call, validate
    // stays empty.
    TypeBuilder& Validate(std::function<void(const T&, FieldReader&)> check) {
        info_->validate = [check = std::move(check)](const Component& c, FieldReader& reader) {
            check(static_cast<const T&>(c), reader);
        };
        return *this;
    }
    // The component's enabled flag as the field "enabled" (colliders, sound sources, lines).
    TypeBuilder& EnabledField() {
        // Built by hand because the flag is reached through SetEnabled and Enabled, not through a
        // member pointer. It counts as authored and has no remap.
        FieldInfo field;
        field.name = "enabled";
        field.load = [](Component& c, const json& in, FieldReader& reader) {
            bool value = true;
            if (!FieldTraits<bool>::Load(value, in, reader)) {
                return false;
            }
            c.SetEnabled(value);
            return true;
        };
        field.save = [](const Component& c, const FieldWriter&) { return json(c.Enabled()); };
        field.hash = [](const Component& c, StateHasher& out) { out.Bool(c.Enabled()); };
        info_->fields.push_back(std::move(field));
        return *this;
    }
    // Has to be called within Reflect, since Register passes the info to the registry right after
    // it.
    TypeBuilder& UpdatesLate() {
        info_->updatesLate = true;
        return *this;
    }

private:
    template <class F, class C>
    TypeBuilder& Add(const char* name, F C::*member, bool authored) {
        FieldInfo field;
        field.name = name;
        field.authored = authored;
        // The closure keeps the member pointer by value and applies it to the component it is
        // given. A member of a base class works too, because its pointer converts to one of T.
        field.load = [member](Component& c, const json& in, FieldReader& reader) {
            return FieldTraits<F>::Load(static_cast<T&>(c).*member, in, reader);
        };
        field.save = [member](const Component& c, const FieldWriter& writer) {
            return FieldTraits<F>::Save(static_cast<const T&>(c).*member, writer);
        };
        field.hash = [member](const Component& c, StateHasher& out) {
            detail::HashField(static_cast<const T&>(c).*member, out);
        };
        // Set only when the type's traits have a Remap. Lists have one whatever they hold, so a
        // list of numbers gets a function that does nothing.
        if constexpr (requires(F & v, const RemapTable& t) { FieldTraits<F>::Remap(v, t); }) {
            field.remap = [member](Component& c, const RemapTable& table) {
                FieldTraits<F>::Remap(static_cast<T&>(c).*member, table);
            };
        }
        info_->fields.push_back(std::move(field));
        return *this;
    }

    TypeInfo* info_;
};

// Owns the TypeInfo of the registered kinds and finds them by name or by kind. As a
// ComponentCloner it also lets scene code copy components without knowing their classes.
class TypeRegistry final : public ComponentCloner {
public:
    // Registers T under name; T::Reflect(TypeBuilder<T>&) declares its fields and operations.
    // Kinds update in the order they are registered (those marked late after all others). A name or a
    // class registered twice throws std::logic_error.
    template <class T>
    TypeRegistry& Register(const char* name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->kind = KindOf<T>();
        // T needs a default constructor here and a copy constructor for clone below, so an
        // abstract class cannot be registered.
        info->create = [] { return std::make_unique<T>(); };
        info->clone = [](const Component& source) {
            return std::make_unique<T>(static_cast<const T&>(source));
        };
        TypeBuilder<T> builder(*info);
        // Runs before Add, so the registry receives an info that already has its fields,
        // operations and late mark.
        T::Reflect(builder);
        Add(std::move(info));
        return *this;
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(KindId kind) const;
    std::unique_ptr<Component> Clone(const Component& source) const override;
    // Call it on the copy, not the source, with a table that leads from the originals to their
    // copies.
    void Remap(Component& copy, const RemapTable& table) const override;
    template <class T>
    const TypeInfo* Find() const {
        return Find(KindOf<T>());
    }
    const std::vector<KindId>& UpdateOrder() const { return updateOrder_; }
    std::vector<const TypeInfo*> All() const;

    // Creates a component of the named kind on an object (nullptr for an unknown name).
    Component* Create(std::string_view name, GameObject& object) const;

private:
    void Add(std::unique_ptr<TypeInfo> info);

    // The infos sit behind unique_ptr, so growing this list does not move them and the plain
    // pointers in the two maps stay good.
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<KindId, TypeInfo*> byKind_;
    std::vector<KindId> updateOrder_;
    std::vector<KindId> lateKinds_;
};

// The registered name of T, for messages; "component" if T is an abstract base.
std::string RegisteredNameOf(KindId kind);

template <class T>
std::string FieldTraits<Ref<T>>::ComponentName() {
    // An abstract class cannot be registered and so has no name to look up. The message then
    // reads: object "Door" has no such component.
    if constexpr (std::is_abstract_v<T>) {
        return "such component";
    } else {
        return RegisteredNameOf(KindOf<T>());
    }
}

}  // namespace engine
