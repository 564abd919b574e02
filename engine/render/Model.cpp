#include "engine/render/Model.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

GameObject* Child(const std::string& name, Transform* parent) {
    GameObject* go = World::Current().NewGameObject(name, parent, nullptr, nullptr, parent->gameObject()->scene());
    go->SetLayer(parent->gameObject()->layer());
    return go;
}

void Draw(GameObject* go, MeshAsset* mesh, const Color& color) {
    auto* r = go->AddComponent<MeshRenderer>();
    r->sharedMeshAsset = mesh;
    r->color = {true, color};
    r->material()->SetColor(color); // as Awake would, for an object that is awake already
}

// The whole recursion shares next, which counts the meshes drawn so far and so must advance in the
// order Collect filled assets. A part with two meshes that starts at 3 takes assets 3 and 4, and
// its first child part starts at 5.
void Instance(const BuiltModel::Part& part, Transform* parent, const std::vector<MeshAsset*>& assets, std::size_t& next) {
    GameObject* go = Child(part.name, parent);
    go->transform()->SetLocalPosition(part.position);
    go->transform()->SetLocalRotation(part.rotation);
    go->transform()->SetLocalScale(part.scale);
    for (const auto& m : part.meshes) Draw(go, assets[next++], m.color);
    for (const auto& child : part.parts) Instance(child, go->transform(), assets, next);
}

void Collect(const std::string& prefix, BuiltModel::Part& part, std::vector<MeshAsset*>& assets) {
    for (auto& m : part.meshes) {
        auto asset = std::make_unique<MeshAsset>(m.mesh);
        // The pointer is noted before the asset moves to Resources, which owns it from then on;
        // the model only borrows it.
        assets.push_back(asset.get());
        Resources::Add(m.mesh->name(), std::move(asset));
    }
    for (auto& child : part.parts) Collect(prefix, child, assets);
}

void Grow(const BuiltModel::Part& part, const Matrix4x4& toModel, Vector3& lo, Vector3& hi) {
    // The parent's matrix stands on the left, so a vertex passes through its own part first and
    // then outwards to the model.
    const Matrix4x4 m = toModel * Matrix4x4::TRS(part.position, part.rotation, part.scale);
    for (const auto& pm : part.meshes)
        for (const Vertex& v : pm.mesh->data().vertices) {
            const Vector3 p = m.MultiplyPoint3x4({v.px, v.py, v.pz});
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
    for (const auto& child : part.parts) Grow(child, m, lo, hi);
}

} // namespace

std::unique_ptr<Model> Model::FromBuilt(const std::string& path, BuiltModel built) {
    auto model = std::make_unique<Model>();
    model->SetName(path.substr(path.rfind('/') + 1));
    model->data = std::move(built);
    for (auto& part : model->data.parts) Collect(path, part, model->assets);
    return model;
}

std::unique_ptr<Model> Model::Fallback(const std::string& path, std::vector<std::string> partNames) {
    auto model = std::make_unique<Model>();
    model->SetName(path.substr(path.rfind('/') + 1));
    model->fallback = true;
    model->emptyParts = std::move(partNames);
    return model;
}

void Model::Bounds(Vector3& center, Vector3& extents) const {
    Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    for (const auto& part : data.parts) Grow(part, Matrix4x4::identity(), lo, hi);
    // Without a single vertex lo is still +infinity and hi -infinity; both become zero, giving an
    // empty box at the origin instead of NaN.
    if (lo.x > hi.x) lo = hi = Vector3::zero();
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

void Model::InstanceUnder(GameObject* parent) const {
    if (!fallback) {
        std::size_t next = 0;
        for (const auto& part : data.parts) Instance(part, parent->transform(), assets, next);
        return;
    }
    for (const auto& name : emptyParts) Child(name, parent->transform());
    GameObject* box = Child(FallbackName, parent->transform());
    auto* r = box->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveMesh::Box;
    if (const BoxCollider* c = parent->GetComponentInParent<BoxCollider>()) {
        // The collider's box seen from the object the model goes on.
        const Transform* at = c->transform();
        const Vector3 lossy = at->lossyScale(), own = parent->transform()->lossyScale();
        box->transform()->SetLocalPosition(parent->transform()->InverseTransformPoint(at->TransformPoint(c->center())));
        // Dividing by the parent's own scale cancels what the box will inherit. A collider 2 wide
        // at world scale 3 under a parent of scale 1.5 gives 2 * 3 / 1.5 = 4, drawn 4 * 1.5 = 6
        // wide like the collider.
        box->transform()->SetLocalScale({c->size().x * lossy.x / own.x, c->size().y * lossy.y / own.y,
                                         c->size().z * lossy.z / own.z});
    }
}

} // namespace engine
