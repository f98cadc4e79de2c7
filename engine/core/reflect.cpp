/*
 * Holds the process-wide table of component and asset types by name, and walks their field
 * descriptions to copy and remap values. Registrar objects add types as static initialisers run,
 * and later lookups return pointers to those same descriptions, or null for an unknown name.
 * CopyFields copies references as they are, so a copy still refers to the source's objects until
 * RemapRefs has run over it. The enumerator and type-name helpers supply the text names used in
 * the descriptions.
 */
#include "engine/core/reflect.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "engine/core/format.h"

namespace engine {
namespace {

// Holds pointers without owning them. The transparent std::less<> lets a string_view be looked up
// without building a std::string.
struct Registry {
  std::map<std::string, const ComponentType*, std::less<>> components;
  std::map<std::string, const AssetType*, std::less<>> assets;
};

// Built on first call, so a registrar in another .cpp can add its type whatever the order of
// static initialisation.
Registry& Reg() {
  static Registry r;
  return r;
}

const FieldInfo* FindFieldIn(const std::vector<FieldInfo>& fields, std::string_view name) {
  for (const auto& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
  return FindFieldIn(fields, fieldName);
}

const OperationInfo* ComponentType::FindOperation(std::string_view opName) const {
  for (const auto& o : operations)
    if (o.name == opName) return &o;
  return nullptr;
}

// A text outranks an integer when a row gives both: with givesInt and givesText true,
// EquipGun(int) is passed over for a text form.
const OperationInfo* ComponentType::FindOperation(std::string_view opName, bool givesInt,
                                                  bool givesText) const {
  const OperationInfo* first = nullptr;
  for (const auto& o : operations) {
    if (o.name != opName) continue;
    if (!first) first = &o;
    const bool fits = givesText  ? o.takesText
                      : givesInt ? (o.takesInt && !o.takesText)
                                 : (!o.takesInt && !o.takesText);
    if (fits) return &o;
  }
  return first;
}

const FieldInfo* AssetType::FindField(std::string_view fieldName) const {
  return FindFieldIn(fields, fieldName);
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) {
  auto it = Reg().components.find(name);
  return it == Reg().components.end() ? nullptr : it->second;
}
const AssetType* TypeRegistry::FindAsset(std::string_view name) {
  auto it = Reg().assets.find(name);
  return it == Reg().assets.end() ? nullptr : it->second;
}
std::vector<const ComponentType*> TypeRegistry::Components() {
  std::vector<const ComponentType*> out;
  for (auto& [_, t] : Reg().components) out.push_back(t);
  return out;
}
std::vector<const AssetType*> TypeRegistry::Assets() {
  std::vector<const AssetType*> out;
  for (auto& [_, t] : Reg().assets) out.push_back(t);
  return out;
}
// Keeps the address, so the type must outlive the registry's use. A second type of the same name
// replaces the first.
void TypeRegistry::Add(const ComponentType& type) {
  Reg().components[type.name] = &type;
}
void TypeRegistry::Add(const AssetType& type) {
  Reg().assets[type.name] = &type;
}

namespace {
void RemapValue(const FieldType& type, void* value, const std::function<Object*(ObjectId)>& map) {
  switch (type.kind) {
    case FieldKind::Ref: {
      ObjectId id = type.getRef(value);
      if (id.IsNone()) return;
      // A null from the map leaves the old reference in place, so references to objects outside
      // the copied set survive.
      if (Object* target = map(id)) type.setRef(value, target);
      return;
    }
    case FieldKind::List:
      // Lists of plain values hold no references and skip the walk over their elements.
      if (type.element->kind == FieldKind::Ref || type.element->kind == FieldKind::List ||
          type.element->kind == FieldKind::Struct) {
        for (std::size_t i = 0, n = type.size(value); i < n; ++i)
          RemapValue(*type.element, type.at(value, i), map);
      }
      return;
    case FieldKind::Struct:
      RemapRefs(*type.fields, value, map);
      return;
    default:
      return;
  }
}
}  // namespace

void CopyFields(const std::vector<FieldInfo>& fields, void* dst, const void* src) {
  // The cast is needed because access takes a mutable owner; copy takes its source as const.
  for (const auto& f : fields) f.type->copy(f.access(dst), f.access(const_cast<void*>(src)));
}

void RemapRefs(const std::vector<FieldInfo>& fields, void* owner,
               const std::function<Object*(ObjectId)>& map) {
  for (const auto& f : fields) RemapValue(*f.type, f.access(owner), map);
}

std::vector<std::pair<std::string, std::int64_t>> ParseEnumerators(std::string_view list) {
  std::vector<std::pair<std::string, std::int64_t>> out;
  std::int64_t next = 0;
  while (!list.empty()) {
    std::size_t comma = list.find(',');
    std::string_view item = format::TrimSpace(list.substr(0, comma));
    list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    if (item.empty()) continue;
    std::size_t eq = item.find('=');
    if (eq != std::string_view::npos) {
      // Base 0 also reads hex and octal: "A = 0x10, B" gives 16 and 17.
      next = std::strtoll(std::string(format::TrimSpace(item.substr(eq + 1))).c_str(), nullptr, 0);
      item = format::TrimSpace(item.substr(0, eq));
    }
    out.emplace_back(std::string(item), next++);
  }
  return out;
}

std::string DemangledTypeName(const std::type_info& info) {
  int status = 0;
  char* d = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && d) ? d : info.name();
  // The demangler's buffer comes from malloc; the name is already copied, and freeing null does
  // nothing.
  std::free(d);
  // Drop template arguments, then namespaces and enclosing classes.
  if (auto lt = name.find('<'); lt != std::string::npos) name.resize(lt);
  // Must follow the template cut: "a::Box<b::Item>" becomes "a::Box", then "Box", where the last
  // "::" of the full text would leave "Item>".
  if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

}  // namespace engine
