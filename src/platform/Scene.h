#pragma once
// The engine's scene: objects with transforms, show/hide, parent and children, components,
// sphere colliders, an animator stand-in and material values. Destroying is deferred to the end
// of the frame; holders keep an ObjectHandle and see a destroyed object as missing.
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace korvanne {

class Scene;
class SceneObject;

// Unity-style rotation: Euler angles in degrees, applied z, then x, then y. Forward is +z, up +y,
// right +x; a positive x angle looks down.
glm::quat EulerToQuat(const glm::vec3& eulerDegrees);
glm::vec3 QuatToEuler(const glm::quat& q);

struct Transform {
  glm::vec3 localPosition{0.0f};
  glm::vec3 localEulerAngles{0.0f};
  glm::vec3 localScale{1.0f};
  // Kept from the last call and rebuilt only when position, angles or scale have changed since:
  // a ray cast reads every collider's matrix, and most objects never move.
  const glm::mat4& LocalMatrix() const;
  // The rotation of the local angles, cached with the matrix.
  const glm::quat& LocalRotation() const {
    LocalMatrix();
    return rotation_;
  }
  // A stamp of the matrix LocalMatrix() gives; it changes (unique in the process) on a rebuild.
  uint64_t Version() const {
    LocalMatrix();
    return version_;
  }
  // Already checked, without a second comparison: for the world matrix right after LocalMatrix.
  uint64_t BuiltVersion() const { return version_; }

 private:
  mutable glm::vec3 builtPosition_{0.0f}, builtAngles_{0.0f}, builtScale_{1.0f};
  mutable glm::mat4 local_{1.0f};
  mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable uint64_t version_ = 0;  // 0: not built yet
};

// Records what the renderer plays as procedural animations.
struct Animator {
  bool enabled = true;
  std::vector<std::string> triggers;  // every trigger set, in order
  std::map<std::string, int> integers;
  void SetTrigger(const std::string& name) { triggers.push_back(name); }
  void SetInteger(const std::string& name, int value) { integers[name] = value; }
  int TriggerCount(const std::string& name) const;
  const std::string* LastTrigger() const { return triggers.empty() ? nullptr : &triggers.back(); }
};

struct SphereCollider {
  glm::vec3 center{0.0f};  // local
  float radius = 0.5f;
  bool enabled = true;
};

// An object's collider slot. Setting a collider enrols the object in its scene's ray casts, so
// a cast visits the colliders only, not every object.
class ColliderSlot {
 public:
  explicit ColliderSlot(SceneObject& owner) : owner_(owner) {}
  ColliderSlot(const ColliderSlot&) = delete;
  ColliderSlot& operator=(const ColliderSlot&) = delete;
  ColliderSlot& operator=(const SphereCollider& c);
  ColliderSlot& operator=(std::nullopt_t) {
    reset();
    return *this;
  }
  void reset();
  bool has_value() const { return value_.has_value(); }
  explicit operator bool() const { return value_.has_value(); }
  SphereCollider* operator->() { return &*value_; }
  const SphereCollider* operator->() const { return &*value_; }
  SphereCollider& operator*() { return *value_; }
  const SphereCollider& operator*() const { return *value_; }

 private:
  SceneObject& owner_;
  std::optional<SphereCollider> value_;
};

// Behaviour attached to an object. The object owns it; it dies with the object.
class Component {
 public:
  virtual ~Component() = default;
  SceneObject* gameObject = nullptr;
};

// A weak reference: Get() is null once the object is destroyed.
class ObjectHandle {
 public:
  ObjectHandle() = default;
  ObjectHandle(Scene* scene, uint64_t id) : scene_(scene), id_(id) {}
  SceneObject* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  SceneObject* operator->() const { return Get(); }
  uint64_t Id() const { return id_; }

 private:
  Scene* scene_ = nullptr;
  uint64_t id_ = 0;
};

class SceneObject {
 public:
  SceneObject(Scene& scene, uint64_t id, std::string objectName)
      : name(std::move(objectName)), scene_(scene), id_(id) {}
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  uint64_t Id() const { return id_; }
  ObjectHandle Handle();
  Scene& GetScene() { return scene_; }

  std::string name;
  std::string model;  // mesh description id from the scene data; empty draws nothing
  Transform transform;
  ColliderSlot collider{*this};
  std::optional<korvanne::Animator> animator;
  std::map<std::string, float> materialFloats;  // "_Progress", "_Clip", ...

  // Show/hide: an object is visible when it and all its parents are active.
  bool activeSelf = true;
  void SetActive(bool value) { activeSelf = value; }
  bool ActiveInHierarchy() const;
  bool PendingDestroy() const { return pendingDestroy_; }

  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  SceneObject* Child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  size_t ChildCount() const { return children_.size(); }
  void SetParent(SceneObject* parent);  // keeps the local transform

  // Cached like the local matrix: rebuilt when this object's or a parent's transform changed or
  // the parent did.
  const glm::mat4& WorldMatrix() const { return WorldMatrix(0); }
  // Changes whenever the world matrix does (unique in the process).
  uint64_t WorldVersion() const {
    WorldMatrix();
    return worldVersion_;
  }
  glm::vec3 WorldPosition() const;
  glm::quat WorldRotation() const;
  void SetWorldPosition(const glm::vec3& p);
  void SetWorldRotation(const glm::vec3& eulerDegrees);

  template <typename T, typename... A>
  T& AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    c->gameObject = this;
    T& ref = *c;
    components_.push_back(std::move(c));
    return ref;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

 private:
  friend class Scene;
  friend class ColliderSlot;
  Scene& scene_;
  uint64_t id_;
  size_t colliderIndex_ = static_cast<size_t>(-1);  // place in the scene's collider list
  // Checked once per pass: within one ray cast no transform changes, so an object shared by
  // many colliders (a spawn point, a template) is compared once, not once per collider.
  const glm::mat4& WorldMatrix(uint64_t pass) const;
  mutable uint64_t checkedPass_ = 0;
  bool ActiveInHierarchy(uint64_t pass) const;
  mutable uint64_t activePass_ = 0;
  mutable bool active_ = true;
  mutable glm::mat4 world_{1.0f};
  mutable uint64_t worldVersion_ = 0;  // stamp of world_; 0: not built yet
  mutable uint64_t worldLocal_ = 0;    // the local matrix's stamp it was built from
  mutable uint64_t worldParent_ = 0;   // the parent's world stamp it was built from
  // The collider's sphere in the world, for ray casts, and what it was worked out from.
  mutable glm::vec3 sphereCentre_{0.0f}, sphereFrom_{0.0f};
  mutable float sphereRadius_ = 0.0f, sphereFromRadius_ = 0.0f;
  mutable uint64_t sphereWorld_ = 0;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool pendingDestroy_ = false;
};

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

struct RaycastHit {
  SceneObject* object = nullptr;
  glm::vec3 point{0.0f};
  float distance = 0.0f;
};

class Scene {
 public:
  Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  SceneObject& Create(const std::string& name, SceneObject* parent = nullptr);
  // Deferred: the object and its children go at EndFrame.
  void Destroy(SceneObject* object);
  void EndFrame();
  SceneObject* Find(uint64_t id) const;
  size_t Count() const { return objects_.size(); }
  std::vector<SceneObject*> Roots() const;

  // The nearest enabled sphere collider of an object shown in the scene, along the ray.
  std::optional<RaycastHit> Raycast(
      const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity()) const;

  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;

 private:
  friend class ColliderSlot;
  void DestroyNow(SceneObject* object);
  void AddCollider(SceneObject* object);
  void RemoveCollider(SceneObject* object);
  std::vector<SceneObject*> colliders_;  // objects with a collider set, in no order
  std::unordered_map<uint64_t, std::unique_ptr<SceneObject>> objects_;
  std::vector<uint64_t> pending_;
  uint64_t nextId_ = 0;
  bool tearingDown_ = false;
};

}  // namespace korvanne
