// Writes object trees back out in the content format, so that what a designer loads can be saved
// and loaded again unchanged.
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/storage.h"

namespace engine {
namespace {

using J = OrderedJson;

// Gathers the keys of the objects a value refers to, going down through lists and structs, so a
// reference inside a list of structs is found too. Number uses the result to decide who needs an
// id.
void CollectRefs(const FieldType& t, void* value, std::unordered_set<std::uint64_t>& out) {
  switch (t.kind) {
    case FieldKind::Ref:
      if (ObjectId id = t.getRef(value); !id.IsNone()) out.insert(id.Key());
      return;
    case FieldKind::List:
      for (std::size_t i = 0, n = t.size(value); i < n; ++i) CollectRefs(*t.element, t.at(value, i), out);
      return;
    case FieldKind::Struct:
      for (const auto& f : *t.fields) CollectRefs(*f.type, f.access(value), out);
      return;
    default:
      return;
  }
}

// Widening 0.1f straight to double would print as 0.10000000149011612, so floats pass through here
// before they reach the document.
double Num(float v) {
  return ShortestFloat(v);
}

// Degrees rounded so that a rotation read and written again keeps its text.
double Angle(float degrees) {
  double r = std::round(static_cast<double>(degrees) * 1e4) / 1e4;
  // Rounding can land on a full turn: 359.99997 becomes 360 and is written as 0.
  if (r >= 360.0 || r <= -360.0) r = 0;
  if (r == 0) r = 0;  // no "-0"
  return Num(static_cast<float>(r));
}

// Serves one call of Run or RunScene. Numbering has to finish before the first object is written,
// because a reference may point to an object that comes later in the tree. The roots are borrowed
// and must outlive the writer.
class Writer {
 public:
  Writer(std::vector<const SceneObject*> roots, const ContentLibrary* lib)
      : roots_(std::move(roots)), lib_(lib) {}

  std::string Run() {
    Number();
    J doc = J::object();
    // A template has a single root, so just the first one is written.
    doc["template"] = Object(*roots_.front());
    return doc.dump(2) + "\n";
  }

  std::string RunScene(const std::string& name, int buildIndex) {
    Number();
    J doc = J::object();
    doc["scene"] = name;
    doc["buildIndex"] = buildIndex;
    J objects = J::array();
    for (const SceneObject* r : roots_) objects.push_back(Object(*r));
    doc["objects"] = std::move(objects);
    return doc.dump(2) + "\n";
  }

 private:
  // Gives ids just to objects and components that something in these trees refers to. With A, B
  // and C in tree order and references to C and B, B becomes "r1" and C "r2". A key from outside
  // the trees never matches order_, so it gets no id and RefValue handles it.
  void Number() {
    std::unordered_set<std::uint64_t> referenced;
    for (const SceneObject* r : roots_) Walk(*r, referenced);
    int n = 0;
    // Ids in tree order, so the same tree always gives the same text.
    for (std::uint64_t key : order_)
      if (referenced.contains(key)) ids_[key] = "r" + std::to_string(++n);
  }

  // Visits an object, then its components, then its children, across all roots before any id is
  // given.
  void Walk(const SceneObject& o, std::unordered_set<std::uint64_t>& referenced) {
    order_.push_back(o.Id().Key());
    for (const auto& c : o.Components()) {
      order_.push_back(c->Id().Key());
      for (const auto& f : c->Type().fields)
        CollectRefs(*f.type, f.access(static_cast<Component*>(c.get())), referenced);
    }
    for (const SceneObject* child : o.Children()) Walk(*child, referenced);
  }

  J Vec(const float* v, int n) {
    J a = J::array();
    for (int i = 0; i < n; ++i) a.push_back(Num(v[i]));
    return a;
  }

  // Tries the written trees first, then the library's templates, and falls back to null with a
  // warning.
  J RefValue(const FieldType& t, void* value) {
    ObjectId id = t.getRef(value);
    engine::Object* target = engine::Object::Find(id);
    // A reference that finds no object becomes null without a warning.
    if (!target) return nullptr;
    // The target carries the bare id, such as "r2", and the reference to it reads "#r2".
    if (auto it = ids_.find(id.Key()); it != ids_.end()) return J{{"ref", "#" + it->second}};
    if (lib_) {
      const SceneObject* o = dynamic_cast<SceneObject*>(target);
      // A reference to a component is looked up by the object that holds it, so the written path
      // names the template and not the component.
      if (!o)
        if (auto* c = dynamic_cast<Component*>(target)) o = &c->gameObject();
      std::string path = lib_->PathOf(o);
      if (!path.empty()) return J{{"template", path}};
    }
    // The name is that of the first root, even when the reference sits under another one.
    Log::Warning("Writing '" + roots_.front()->Name() +
                 "': a reference to an object outside it is written as none.");
    return nullptr;
  }

  J Value(const FieldType& t, void* value) {
    switch (t.kind) {
      case FieldKind::Bool:
        return *static_cast<bool*>(value);
      case FieldKind::Int:
        return t.getInt(value);
      case FieldKind::Enum: {
        std::int64_t v = t.getInt(value);
        for (const auto& [name, e] : *t.enumerators)
          if (e == v) return name;
        // A number without an enumerator is written as the first name, or as null if the enum has
        // none.
        return t.enumerators->empty() ? J(nullptr) : J(t.enumerators->front().first);
      }
      case FieldKind::Float:
        // Just the type named "float" is shortened; other floating types keep their full double
        // value.
        return t.name == "float" ? Num(static_cast<float>(t.getFloat(value))) : t.getFloat(value);
      case FieldKind::String:
        return *static_cast<std::string*>(value);
      case FieldKind::Vec2:
        // Vec reads on from x by pointer, so the members of these vector types must stay
        // consecutive floats.
        return Vec(&static_cast<Vec2*>(value)->x, 2);
      case FieldKind::Vec3:
        return Vec(&static_cast<Vec3*>(value)->x, 3);
      case FieldKind::Vec4:
        return Vec(&static_cast<Vec4*>(value)->x, 4);
      case FieldKind::Quat: {
        // Stored as three angles in degrees, the same form Object uses for rotation.
        Vec3 e = math::EulerAngles(*static_cast<Quat*>(value));
        return J::array({Angle(e.x), Angle(e.y), Angle(e.z)});
      }
      case FieldKind::Color: {
        const Color& c = *static_cast<Color*>(value);
        return J::array({Num(c.r), Num(c.g), Num(c.b), Num(c.a)});
      }
      case FieldKind::Curve: {
        J keys = J::array();
        for (const CurveKey& k : static_cast<AnimationCurve*>(value)->Keys())
          keys.push_back(J::array({Num(k.time), Num(k.value), Num(k.inTangent), Num(k.outTangent)}));
        return keys;
      }
      case FieldKind::Ref:
        return RefValue(t, value);
      case FieldKind::Asset: {
        std::shared_ptr<Asset> a = t.getAsset(value);
        if (!a) return nullptr;
        // Clips are written by name and need no library; other assets need a path from it.
        if (auto* clip = dynamic_cast<AudioClip*>(a.get())) return J{{"clip", clip->name}};
        std::string path = lib_ ? lib_->PathOf(a.get()) : std::string();
        if (!path.empty()) return J{{"asset", path}};
        Log::Warning("Writing '" + roots_.front()->Name() + "': the asset '" + a->assetName +
                     "' comes from no content file and is written as none.");
        return nullptr;
      }
      case FieldKind::List: {
        J list = J::array();
        for (std::size_t i = 0, n = t.size(value); i < n; ++i)
          list.push_back(Value(*t.element, t.at(value, i)));
        return list;
      }
      case FieldKind::Struct: {
        J s = J::object();
        for (const auto& f : *t.fields) s[f.name] = Value(*f.type, f.access(value));
        return s;
      }
    }
    return nullptr;
  }

  // Leaves out whatever equals its default: an untagged, active object on layer 0 with an identity
  // transform and nothing attached is just a name, plus an id if referenced.
  J Object(const SceneObject& o) {
    J j = J::object();
    j["name"] = o.Name();
    if (auto it = ids_.find(o.Id().Key()); it != ids_.end()) j["id"] = it->second;
    if (o.Tag() != "Untagged") j["tag"] = o.Tag();
    if (o.Layer() != 0) j["layer"] = o.Layer();
    if (!o.ActiveSelf()) j["active"] = false;
    const Transform& t = o.transform();
    Vec3 p = t.LocalPosition(), s = t.LocalScale();
    if (p != Vec3(0)) j["position"] = Vec(&p.x, 3);
    Vec3 e = t.LocalEulerAngles();
    J rot = J::array({Angle(e.x), Angle(e.y), Angle(e.z)});
    // Compared after rounding, so a drift of 0.00001 degrees still counts as no rotation.
    if (rot != J::array({0.0, 0.0, 0.0})) j["rotation"] = rot;
    if (s != Vec3(1)) j["scale"] = Vec(&s.x, 3);
    if (!o.Components().empty()) {
      J list = J::array();
      for (const auto& c : o.Components()) {
        J cj = J::object();
        cj["type"] = c->TypeName();
        if (auto it = ids_.find(c->Id().Key()); it != ids_.end()) cj["id"] = it->second;
        if (!c->Enabled()) cj["enabled"] = false;
        J fields = J::object();
        // Unlike the object's own keys, component fields are written even at their default values.
        for (const auto& f : c->Type().fields)
          fields[f.name] = Value(*f.type, f.access(static_cast<Component*>(c.get())));
        if (!fields.empty()) cj["fields"] = std::move(fields);
        list.push_back(std::move(cj));
      }
      j["components"] = std::move(list);
    }
    if (o.ChildCount() > 0) {
      J children = J::array();
      for (const SceneObject* c : o.Children()) children.push_back(Object(*c));
      j["children"] = std::move(children);
    }
    return j;
  }

  std::vector<const SceneObject*> roots_;
  const ContentLibrary* lib_;
  // Keys in tree order, filled by Walk; Number turns the referenced ones into ids_.
  std::vector<std::uint64_t> order_;
  std::unordered_map<std::uint64_t, std::string> ids_;
};

}  // namespace

// Without a library, references to objects outside the tree are written as null.
std::string WriteTemplate(const SceneObject& root, const ContentLibrary* library) {
  return Writer({&root}, library).Run();
}

std::string WriteScene(const std::string& name, int buildIndex, const std::vector<const SceneObject*>& roots,
                       const ContentLibrary* library) {
  // Gives the same layout as RunScene, with an empty object list.
  if (roots.empty()) {
    J doc = J::object();
    doc["scene"] = name;
    doc["buildIndex"] = buildIndex;
    doc["objects"] = J::array();
    return doc.dump(2) + "\n";
  }
  return Writer(roots, library).RunScene(name, buildIndex);
}

}  // namespace engine
