#pragma once
// The component type registry. Each component class declares its designer-set fields and bindable
// operations once, in a static `Describe`; that one declaration drives instantiation (copy of the
// declared fields with every reference remapped), content loading and button bindings.
//
//   class Turret : public engine::Component {
//    public:
//     float range = 10;
//     engine::Ref<engine::SceneObject> muzzle;
//     void Fire();
//     void SelectBarrel(int index);
//     template <class B> static void Describe(B& b) {
//       b.Field("range", &Turret::range).Field("muzzle", &Turret::muzzle);
//       b.Operation("Fire", &Turret::Fire).Operation("SelectBarrel", &Turret::SelectBarrel);
//     }
//   };
//   OUTPOST_REGISTER_COMPONENT(Turret);   // in the .cpp: makes it known to content by name
//
// Optional static members: `kTypeName` (defaults to the class name), `kExecutionOrder` (default 0;
// lower wakes and updates first). A subclass's Describe calls its base's first.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Component;
class SceneObject;
class World;
struct FieldInfo;

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Enum,
  Vec2,
  Vec3,
  Vec4,
  Quat,
  Color,
  Curve,
  Ref,
  Asset,
  List,
  Struct
};

// Runtime description of a field's value type. Values are reached through `void*` pointing at the
// member itself; the kind says what it is: Bool bool, String std::string, Vec2..Color their
// engine types, Curve AnimationCurve; the others go through the function pointers below.
struct FieldType {
  FieldKind kind{};
  std::string name;  // for messages: "int", "float", "Ref<SceneObject>", "list of float", ...
  void (*copy)(void* dst, const void* src) = nullptr;

  // Int and Enum
  std::int64_t (*getInt)(const void*) = nullptr;
  void (*setInt)(void*, std::int64_t) = nullptr;
  std::int64_t intMin = 0, intMax = 0;
  // Float (float or double)
  double (*getFloat)(const void*) = nullptr;
  void (*setFloat)(void*, double) = nullptr;
  // Enum
  const std::vector<std::pair<std::string, std::int64_t>>* enumerators = nullptr;
  // Ref: `refAccepts` tells whether an object fits the declared type.
  bool refToSceneObject = false;
  std::string refTarget;  // type name the reference expects
  bool (*refAccepts)(Object*) = nullptr;
  ObjectId (*getRef)(const void*) = nullptr;
  void (*setRef)(void*, Object*) = nullptr;  // object must be accepted (or null)
  // Asset
  std::string assetTarget;
  bool (*assetAccepts)(const Asset*) = nullptr;
  std::shared_ptr<Asset> (*getAsset)(const void*) = nullptr;
  void (*setAsset)(void*, std::shared_ptr<Asset>) = nullptr;  // asset must be accepted (or null)
  // List
  const FieldType* element = nullptr;
  std::size_t (*size)(const void*) = nullptr;
  void (*resize)(void*, std::size_t) = nullptr;
  void* (*at)(void*, std::size_t) = nullptr;
  // Struct
  const std::vector<FieldInfo>* fields = nullptr;
};

// The range a designer-set number must lie in, declared with the field (`.Within(lo, hi)`): content
// outside it is refused when it loads, so a count, a size or a rate that no mission could survive
// never reaches the game. For vectors and lists it holds for every number in them.
struct FieldLimits {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
  bool Holds(double v) const { return v >= min && v <= max; }
  bool Any() const {
    return min > -std::numeric_limits<double>::infinity() || max < std::numeric_limits<double>::infinity();
  }
};

struct FieldInfo {
  std::string name;
  const FieldType* type = nullptr;
  // The member inside its owner: a Component* for component fields, the struct for struct fields.
  std::function<void*(void* owner)> access;
  FieldLimits limits;
};

struct OperationInfo {
  std::string name;
  bool takesInt = false;
  std::function<void(Component&, int)> call;  // a text operation gets an empty text here
  bool takesText = false;
  std::function<void(Component&, const std::string&)> callText = nullptr;  // text operations only
};

struct ComponentType {
  std::string name;
  int executionOrder = 0;
  bool hasUpdate = false, hasLateUpdate = false, hasPhysicsStep = false;
  std::function<Component*()> create;  // a new, unattached instance (the engine takes ownership)
  bool (*isInstance)(const Component*) = nullptr;
  // From an optional static `PrepareWorld(World&)`: called when content puts one on an object (a
  // scene or a template being read), to set up a facility the type will need, so that it is ready
  // when the scene starts instead of being made in a frame of play.
  void (*prepareWorld)(World&) = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* FindField(std::string_view fieldName) const;
  // The first operation of that name, whatever it takes.
  const OperationInfo* FindOperation(std::string_view opName) const;
  // Among operations of one name declared with different arguments (`EquipGun()` and
  // `EquipGun(int)`), the one a binding row means: the text form when the row gives a text, the
  // integer form when it gives an integer, else the form without arguments; when that form is not
  // declared, the first of the name.
  const OperationInfo* FindOperation(std::string_view opName, bool givesInt, bool givesText) const;
};

struct AssetType {
  std::string name;
  std::function<std::shared_ptr<Asset>()> create;
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view fieldName) const;
};

// Registered types by name, for content.
class TypeRegistry {
 public:
  static const ComponentType* FindComponent(std::string_view name);
  static const AssetType* FindAsset(std::string_view name);
  static std::vector<const ComponentType*> Components();
  static std::vector<const AssetType*> Assets();
  static void Add(const ComponentType& type);
  static void Add(const AssetType& type);
};

// Copies every declared field of `src` into `dst` (same type).
void CopyFields(const std::vector<FieldInfo>& fields, void* dst, const void* src);
// Rewrites every reference in the declared fields (lists and structs included) through `map`.
void RemapRefs(const std::vector<FieldInfo>& fields, void* owner,
               const std::function<Object*(ObjectId)>& map);

// Enumerations readable by name in content: specialise with OUTPOST_ENUM_NAMES.
template <class E>
struct EnumInfo;
// "A, B = 3, C" -> {A,0},{B,3},{C,4}
std::vector<std::pair<std::string, std::int64_t>> ParseEnumerators(std::string_view list);
#define OUTPOST_ENUM_NAMES(EnumType, ...)                                      \
  template <>                                                                  \
  struct engine::EnumInfo<EnumType> {                                          \
    static const std::vector<std::pair<std::string, std::int64_t>>& Values() { \
      static const auto values = ::engine::ParseEnumerators(#__VA_ARGS__);     \
      return values;                                                           \
    }                                                                          \
  }

std::string DemangledTypeName(const std::type_info& info);  // without namespaces

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {
  using Target = T;
};

template <class T>
std::string TypeNameOf() {
  if constexpr (requires { T::kTypeName; }) {
    return std::string(T::kTypeName);
  } else {
    return DemangledTypeName(typeid(T));
  }
}

template <class S>
class StructBuilder;

template <class M>
const FieldType& FieldTypeOf();

template <class S>
const std::vector<FieldInfo>& StructFields() {
  static const std::vector<FieldInfo> fields = [] {
    StructBuilder<S> b;
    S::Describe(b);
    return b.Take();
  }();
  return fields;
}

template <class M>
FieldType MakeFieldType() {
  FieldType t;
  t.copy = [](void* d, const void* s) { *static_cast<M*>(d) = *static_cast<const M*>(s); };
  if constexpr (std::is_same_v<M, bool>) {
    t.kind = FieldKind::Bool;
    t.name = "bool";
  } else if constexpr (std::is_enum_v<M>) {
    t.kind = FieldKind::Enum;
    t.name = DemangledTypeName(typeid(M));
    t.enumerators = &EnumInfo<M>::Values();
    t.getInt = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const M*>(p)); };
    t.setInt = [](void* p, std::int64_t v) { *static_cast<M*>(p) = static_cast<M>(v); };
  } else if constexpr (std::is_integral_v<M>) {
    t.kind = FieldKind::Int;
    t.name = "integer";
    t.intMin = static_cast<std::int64_t>(std::numeric_limits<M>::min());
    t.intMax = std::numeric_limits<M>::max() > static_cast<std::uint64_t>(INT64_MAX)
                   ? INT64_MAX
                   : static_cast<std::int64_t>(std::numeric_limits<M>::max());
    t.getInt = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const M*>(p)); };
    t.setInt = [](void* p, std::int64_t v) { *static_cast<M*>(p) = static_cast<M>(v); };
  } else if constexpr (std::is_floating_point_v<M>) {
    t.kind = FieldKind::Float;
    t.name = std::is_same_v<M, float> ? "float" : "double";
    t.getFloat = [](const void* p) { return static_cast<double>(*static_cast<const M*>(p)); };
    t.setFloat = [](void* p, double v) { *static_cast<M*>(p) = static_cast<M>(v); };
  } else if constexpr (std::is_same_v<M, std::string>) {
    t.kind = FieldKind::String;
    t.name = "text";
  } else if constexpr (std::is_same_v<M, Vec2>) {
    t.kind = FieldKind::Vec2;
    t.name = "vector2";
  } else if constexpr (std::is_same_v<M, Vec3>) {
    t.kind = FieldKind::Vec3;
    t.name = "vector3";
  } else if constexpr (std::is_same_v<M, Vec4>) {
    t.kind = FieldKind::Vec4;
    t.name = "vector4";
  } else if constexpr (std::is_same_v<M, Quat>) {
    t.kind = FieldKind::Quat;
    t.name = "rotation";
  } else if constexpr (std::is_same_v<M, Color>) {
    t.kind = FieldKind::Color;
    t.name = "colour";
  } else if constexpr (std::is_same_v<M, AnimationCurve>) {
    t.kind = FieldKind::Curve;
    t.name = "curve";
  } else if constexpr (IsRef<M>::value) {
    using Target = typename IsRef<M>::Target;
    t.kind = FieldKind::Ref;
    t.refTarget = TypeNameOf<Target>();
    t.name = "Ref<" + t.refTarget + ">";
    t.refToSceneObject = std::is_same_v<Target, SceneObject>;
    t.refAccepts = [](Object* o) { return o == nullptr || dynamic_cast<Target*>(o) != nullptr; };
    t.getRef = [](const void* p) { return static_cast<const M*>(p)->Id(); };
    t.setRef = [](void* p, Object* o) { *static_cast<M*>(p) = M(dynamic_cast<Target*>(o)); };
  } else if constexpr (IsAssetRef<M>::value) {
    using Target = typename IsAssetRef<M>::Target;
    t.kind = FieldKind::Asset;
    t.assetTarget = TypeNameOf<Target>();
    t.name = "asset " + t.assetTarget;
    t.assetAccepts = [](const Asset* a) { return a == nullptr || dynamic_cast<const Target*>(a) != nullptr; };
    t.getAsset = [](const void* p) { return std::static_pointer_cast<Asset>(*static_cast<const M*>(p)); };
    t.setAsset = [](void* p, std::shared_ptr<Asset> a) {
      *static_cast<M*>(p) = std::dynamic_pointer_cast<Target>(a);
    };
  } else if constexpr (IsVector<M>::value) {
    using E = typename IsVector<M>::Element;
    t.kind = FieldKind::List;
    t.element = &FieldTypeOf<E>();
    t.name = "list of " + t.element->name;
    t.size = [](const void* p) { return static_cast<const M*>(p)->size(); };
    t.resize = [](void* p, std::size_t n) { static_cast<M*>(p)->resize(n); };
    t.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
  } else if constexpr (requires(StructBuilder<M>& b) { M::Describe(b); }) {
    t.kind = FieldKind::Struct;
    t.name = TypeNameOf<M>();
    t.fields = &StructFields<M>();
  } else {
    static_assert(sizeof(M) == 0, "this member type cannot be a designer-set field");
  }
  return t;
}

template <class M>
const FieldType& FieldTypeOf() {
  static const FieldType type = MakeFieldType<M>();
  return type;
}

template <class Owner, class OwnerBase, class C, class M>
FieldInfo MakeField(std::string name, M C::* member) {
  static_assert(std::is_base_of_v<C, Owner>);
  if constexpr (requires { typename M::ReflectedAs; }) {
    // A member that wraps its value (to notice code's writes) is seen as the value itself.
    return FieldInfo{std::move(name), &FieldTypeOf<typename M::ReflectedAs>(),
                     [member](void* owner) -> void* {
                       Owner* o = static_cast<Owner*>(static_cast<OwnerBase*>(owner));
                       return (o->*member).ReflectedAddress();
                     },
                     FieldLimits{}};
  } else {
    return FieldInfo{std::move(name), &FieldTypeOf<M>(),
                     [member](void* owner) -> void* {
                       Owner* o = static_cast<Owner*>(static_cast<OwnerBase*>(owner));
                       return &(o->*member);
                     },
                     FieldLimits{}};
  }
}

template <class S>
class StructBuilder {
 public:
  template <class C, class M>
  StructBuilder& Field(std::string name, M C::* member) {
    fields_.push_back(MakeField<S, S>(std::move(name), member));
    return *this;
  }
  // Limits the field declared last (see FieldLimits).
  StructBuilder& Within(double lo, double hi) {
    fields_.back().limits = {lo, hi};
    return *this;
  }
  std::vector<FieldInfo> Take() { return std::move(fields_); }

 private:
  std::vector<FieldInfo> fields_;
};

}  // namespace detail

template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}
  template <class C, class M>
  ComponentTypeBuilder& Field(std::string name, M C::* member) {
    type_.fields.push_back(detail::MakeField<T, Component>(std::move(name), member));
    return *this;
  }
  // Limits the field declared last (see FieldLimits).
  ComponentTypeBuilder& Within(double lo, double hi) {
    type_.fields.back().limits = {lo, hi};
    return *this;
  }
  template <class C>
  ComponentTypeBuilder& Operation(std::string name, void (C::*op)()) {
    static_assert(std::is_base_of_v<C, T>);
    type_.operations.push_back(
        {std::move(name), false, [op](Component& c, int) { (static_cast<T&>(c).*op)(); }});
    return *this;
  }
  template <class C>
  ComponentTypeBuilder& Operation(std::string name, void (C::*op)(int)) {
    static_assert(std::is_base_of_v<C, T>);
    type_.operations.push_back(
        {std::move(name), true, [op](Component& c, int arg) { (static_cast<T&>(c).*op)(arg); }});
    return *this;
  }
  template <class C>
  ComponentTypeBuilder& Operation(std::string name, void (C::*op)(std::string)) {
    return TextOperation<C>(std::move(name), op);
  }
  template <class C>
  ComponentTypeBuilder& Operation(std::string name, void (C::*op)(const std::string&)) {
    return TextOperation<C>(std::move(name), op);
  }

 private:
  template <class C, class Op>
  ComponentTypeBuilder& TextOperation(std::string name, Op op) {
    static_assert(std::is_base_of_v<C, T>);
    OperationInfo info;
    info.name = std::move(name);
    info.call = [op](Component& c, int) { (static_cast<T&>(c).*op)(std::string()); };
    info.takesText = true;
    info.callText = [op](Component& c, const std::string& text) { (static_cast<T&>(c).*op)(text); };
    type_.operations.push_back(std::move(info));
    return *this;
  }

 private:
  ComponentType& type_;
};

template <class T>
class AssetTypeBuilder {
 public:
  explicit AssetTypeBuilder(AssetType& type) : type_(type) {}
  template <class C, class M>
  AssetTypeBuilder& Field(std::string name, M C::* member) {
    type_.fields.push_back(detail::MakeField<T, Asset>(std::move(name), member));
    return *this;
  }
  // Limits the field declared last (see FieldLimits).
  AssetTypeBuilder& Within(double lo, double hi) {
    type_.fields.back().limits = {lo, hi};
    return *this;
  }

 private:
  AssetType& type_;
};

template <class T>
const ComponentType& ComponentTypeOf();

template <class T>
const AssetType& AssetTypeOf() {
  static const AssetType type = [] {
    AssetType t;
    t.name = detail::TypeNameOf<T>();
    t.create = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
    AssetTypeBuilder<T> b(t);
    if constexpr (requires { T::Describe(b); }) T::Describe(b);
    return t;
  }();
  return type;
}

namespace detail {
template <class T>
struct ComponentRegistrar {
  ComponentRegistrar() { TypeRegistry::Add(ComponentTypeOf<T>()); }
};
template <class T>
struct AssetRegistrar {
  AssetRegistrar() { TypeRegistry::Add(AssetTypeOf<T>()); }
};
}  // namespace detail

#define OUTPOST_CONCAT_INNER(a, b) a##b
#define OUTPOST_CONCAT(a, b) OUTPOST_CONCAT_INNER(a, b)
// Makes a component type known to content by its name. Put it in the class's .cpp file.
#define OUTPOST_REGISTER_COMPONENT(T) \
  static const ::engine::detail::ComponentRegistrar<T> OUTPOST_CONCAT(outpostComponentRegistrar_, __LINE__)
#define OUTPOST_REGISTER_ASSET(T) \
  static const ::engine::detail::AssetRegistrar<T> OUTPOST_CONCAT(outpostAssetRegistrar_, __LINE__)

}  // namespace engine
