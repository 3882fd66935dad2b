/*
 * Holds a tree of objects with cached transforms and finds the nearest sphere along a ray. Changes
 * spread by stamps: a rebuilt local matrix takes a new one, a world matrix compares its local
 * stamp and its parent's world stamp, and the sphere used for casting compares the world stamp.
 * The scene owns the objects by id; Destroy marks and queues them, and EndFrame frees them, so raw
 * pointers from outside must not be kept past it. Assigning a collider enters its object in the
 * list that Raycast walks.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

namespace korvanne {

// The rightmost factor acts first. Angles (0, 90, 0) turn forward +z to +x.
glm::quat EulerToQuat(const glm::vec3& e) {
  const glm::vec3 r = glm::radians(e);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// Gives the same rotation, not always the same numbers: x comes from asin, within 90 degrees of
// level, so (100, 0, 0) returns as (80, 180, 180).
glm::vec3 QuatToEuler(const glm::quat& q) {
  // Inverse of R = Ry * Rx * Rz.
  const glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]; row 1, col 2 holds -sin(x).
  float sx = -m[2][1];
  // Rounding can push the sine just past 1, where asin gives NaN.
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  // Within about 0.8 degrees of straight up or down, y and z turn about nearly the same axis and
  // cannot be told apart. z is then set to 0 and y takes the whole turn: (90, 50, 20) returns as
  // (90, 30, 0).
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  // Brings angles into 0 to 360: -10 becomes 350. Rounding noise such as -0.00003 would end just
  // under 360, so it is snapped to 0.
  for (int i = 0; i < 3; ++i) {
    if (d[i] < 0) d[i] += 360.0f;
    if (d[i] >= 360.0f) d[i] -= 360.0f;
    if (std::abs(d[i]) < 1e-4f || std::abs(d[i] - 360.0f) < 1e-4f) d[i] = 0.0f;
  }
  return d;
}

namespace {

// Stamps for cached matrices, unique in the process, so a stamp names one matrix's content.
uint64_t NextStamp() {
  // Relaxed order is enough, as only uniqueness counts. The first stamp is 1, which leaves 0 to
  // mean "not built" or "no pass".
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Bitwise, so -0 and 0 (or a NaN) never pass for the values the matrix was built from.
bool Same(const glm::vec3& a, const glm::vec3& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// The fields are public and written directly, so a change is found by comparing them with the
// copies of the last build. The call is const but writes the cache, so threads must not share a
// transform without a lock.
const glm::mat4& Transform::LocalMatrix() const {
  if (version_ && Same(builtPosition_, localPosition) && Same(builtAngles_, localEulerAngles) &&
      Same(builtScale_, localScale))
    return local_;
  rotation_ = EulerToQuat(localEulerAngles);
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(rotation_);
  local_ = glm::scale(m, localScale);
  builtPosition_ = localPosition;
  builtAngles_ = localEulerAngles;
  builtScale_ = localScale;
  version_ = NextStamp();
  return local_;
}

ColliderSlot& ColliderSlot::operator=(const SphereCollider& c) {
  value_ = c;
  owner_.scene_.AddCollider(&owner_);
  return *this;
}

void ColliderSlot::reset() {
  value_.reset();
  owner_.scene_.RemoveCollider(&owner_);
}

int Animator::TriggerCount(const std::string& name) const {
  return static_cast<int>(std::count(triggers.begin(), triggers.end(), name));
}

// Ids are not reused, so an old handle cannot reach a newer object. An object reads as missing
// from Destroy on, before EndFrame frees it. The scene must outlive the handle.
SceneObject* ObjectHandle::Get() const {
  if (!scene_ || !id_) return nullptr;
  SceneObject* o = scene_->Find(id_);
  return o && !o->PendingDestroy() ? o : nullptr;
}

SceneObject::~SceneObject() = default;

ObjectHandle SceneObject::Handle() {
  return ObjectHandle(&scene_, id_);
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf) return false;
  return true;
}

// Remembers the answer for one pass, so siblings share their parent's. The pass must be a fresh
// stamp: 0 would match the initial activePass_ and skip the check.
bool SceneObject::ActiveInHierarchy(uint64_t pass) const {
  if (activePass_ != pass) {
    activePass_ = pass;
    active_ = activeSelf && (!parent_ || parent_->ActiveInHierarchy(pass));
  }
  return active_;
}

// The new parent must not be this object or one below it, or the walks up the parents would not
// end. The world matrix needs no reset: the other parent's stamp differs and forces a rebuild.
void SceneObject::SetParent(SceneObject* parent) {
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

// Pass 0 checks every time. The parent is brought up to date before its stamp is read, so moving a
// grandparent gives it a new stamp, then the parent, then this object.
const glm::mat4& SceneObject::WorldMatrix(uint64_t pass) const {
  if (pass && checkedPass_ == pass) return world_;
  checkedPass_ = pass;
  const glm::mat4& local = transform.LocalMatrix();
  const uint64_t localVersion = transform.BuiltVersion();
  const glm::mat4* parentWorld = parent_ ? &parent_->WorldMatrix(pass) : nullptr;
  const uint64_t parentVersion = parent_ ? parent_->worldVersion_ : 0;
  if (worldVersion_ && worldLocal_ == localVersion && worldParent_ == parentVersion) return world_;
  world_ = parentWorld ? *parentWorld * local : local;
  worldLocal_ = localVersion;
  worldParent_ = parentVersion;
  worldVersion_ = NextStamp();
  return world_;
}

glm::vec3 SceneObject::WorldPosition() const {
  return glm::vec3(WorldMatrix()[3]);
}

// Multiplies rotations up to the root instead of reading the world matrix, so scale does not
// enter.
glm::quat SceneObject::WorldRotation() const {
  glm::quat q = transform.LocalRotation();
  for (const SceneObject* p = parent_; p; p = p->parent_) q = p->transform.LocalRotation() * q;
  return q;
}

void SceneObject::SetWorldPosition(const glm::vec3& p) {
  if (!parent_) {
    transform.localPosition = p;
    return;
  }
  // With a parent at x = 10 and scale 2, world x = 14 becomes local x = 2. A parent scale of 0 on
  // an axis has no inverse.
  transform.localPosition = glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(p, 1.0f));
}

void SceneObject::SetWorldRotation(const glm::vec3& euler) {
  glm::quat world = EulerToQuat(euler);
  glm::quat parent = parent_ ? parent_->WorldRotation() : glm::quat(1, 0, 0, 0);
  transform.localEulerAngles = QuatToEuler(glm::inverse(parent) * world);
}

Scene::~Scene() {
  // Components may look at the scene while they go; take the objects down leaves first.
  tearingDown_ = true;
  // Roots() returns a separate list, so DestroyNow can erase from objects_ during the loop.
  for (auto* root : Roots()) DestroyNow(root);
  objects_.clear();
}

SceneObject& Scene::Create(const std::string& name, SceneObject* parent) {
  const uint64_t id = ++nextId_;
  auto obj = std::make_unique<SceneObject>(*this, id, name);
  SceneObject& ref = *obj;
  objects_.emplace(id, std::move(obj));
  if (parent) ref.SetParent(parent);
  return ref;
}

// The whole subtree is marked at once, so handles to children go null too. A child attached later
// is not marked but still goes with its parent.
void Scene::Destroy(SceneObject* object) {
  if (!object || object->pendingDestroy_) return;
  object->pendingDestroy_ = true;
  pending_.push_back(object->Id());
  for (auto* c : object->children_) Destroy(c);
}

void Scene::EndFrame() {
  // The queue is taken out first: a component's destructor may call Destroy, and that waits for
  // the next EndFrame. Ids are kept because a parent takes its children along: for queue A, B with
  // B under A, Find(B) is then null.
  auto pending = std::move(pending_);
  pending_.clear();
  for (uint64_t id : pending)
    if (auto* o = Find(id)) DestroyNow(o);
}

// Each child detaches itself through SetParent(nullptr), which shortens children_ and ends the
// loop.
void Scene::DestroyNow(SceneObject* object) {
  while (!object->children_.empty()) DestroyNow(object->children_.back());
  object->SetParent(nullptr);
  RemoveCollider(object);
  const uint64_t id = object->Id();
  // Components first: their destructors may still read the object.
  object->components_.clear();
  objects_.erase(id);
}

SceneObject* Scene::Find(uint64_t id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second.get();
}

std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> roots;
  for (auto& [id, o] : objects_)
    if (!o->Parent()) roots.push_back(o.get());
  // The map has no set order; rising ids give the order of creation.
  std::sort(roots.begin(), roots.end(),
            [](SceneObject* a, SceneObject* b) { return a->Id() < b->Id(); });
  return roots;
}

void Scene::AddCollider(SceneObject* object) {
  if (object->colliderIndex_ != static_cast<size_t>(-1)) return;
  object->colliderIndex_ = colliders_.size();
  colliders_.push_back(object);
}

void Scene::RemoveCollider(SceneObject* object) {
  const size_t i = object->colliderIndex_;
  if (i == static_cast<size_t>(-1)) return;
  // The last entry fills the gap, so removal needs no shifting: A, B, C without A becomes C, B.
  // The object's own index is cleared last, since it may be that last entry.
  colliders_[i] = colliders_.back();
  colliders_[i]->colliderIndex_ = i;
  colliders_.pop_back();
  object->colliderIndex_ = static_cast<size_t>(-1);
}

// The direction must have unit length, because the quadratic below leaves out its squared length.
std::optional<RaycastHit> Scene::Raycast(const Ray& ray, float maxDistance) const {
  std::optional<RaycastHit> best;
  const uint64_t pass = NextStamp();
  for (SceneObject* o : colliders_) {
    if (!o->collider || !o->collider->enabled || o->pendingDestroy_ || !o->ActiveInHierarchy(pass))
      continue;
    // The sphere in the world, kept until the object's world matrix or the collider changes.
    const glm::mat4& m = o->WorldMatrix(pass);
    const SphereCollider& col = *o->collider;
    if (o->sphereWorld_ != o->worldVersion_ || !Same(o->sphereFrom_, col.center) ||
        std::memcmp(&o->sphereFromRadius_, &col.radius, sizeof(float)) != 0) {
      o->sphereCentre_ = glm::vec3(m * glm::vec4(col.center, 1.0f));
      // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 at scale
      // (1, 3, 2) becomes 1.5.
      const float scale = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                                    glm::length(glm::vec3(m[2]))});
      o->sphereRadius_ = col.radius * scale;
      o->sphereWorld_ = o->worldVersion_;
      o->sphereFrom_ = col.center;
      o->sphereFromRadius_ = col.radius;
    }
    const glm::vec3 c = o->sphereCentre_;
    const float r = o->sphereRadius_;
    // Nearest intersection of the ray with the sphere; a ray starting inside hits at 0.
    const glm::vec3 oc = ray.origin - c;
    // From the origin along +z to a sphere of radius 2 at z = 10: b = -10, cc = 96, disc = 4, so t
    // = 10 - 2 = 8.
    const float b = glm::dot(oc, ray.direction);
    const float cc = glm::dot(oc, oc) - r * r;
    const float disc = b * b - cc;
    if (disc < 0) continue;
    const float sq = std::sqrt(disc);
    float t = -b - sq;
    if (t < 0) t = cc <= 0 ? 0.0f : -1.0f;
    if (t < 0 || t > maxDistance) continue;
    // At equal distance the lower id wins, so the result does not depend on the list's order,
    // which removals change.
    if (!best || t < best->distance || (t == best->distance && o->Id() < best->object->Id()))
      best = RaycastHit{o, ray.origin + ray.direction * t, t};
  }
  return best;
}

}  // namespace korvanne
