/*
 * Puts each hat on a character with each hairstyle and checks the fit from the actual mesh
 * vertices. Every hat vertex is taken to world space, then into the space of each head or hair
 * mesh, where a ray test decides whether it lies inside. The same pass finds the hat's lowest
 * point, which is compared with the top of the hair. Character and hat are built anew for each
 * combination and destroyed at its end.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/characters/CharacterFixture.h"

using namespace charactertest;
using engine::MeshRenderer;

namespace {

/// Odd crossings of a ray: `point` (in the mesh's own space) is inside the
/// closed mesh.
bool Inside(const engine::Mesh &mesh, const Vector3 &point) {
  const Vector3 dir(1.0f, 0.0123f,
                    0.0071f); // off the axes, so no ray runs along an edge
  const auto &v = mesh.data().vertices;
  const auto &idx = mesh.data().indices;
  int crossings = 0;
  // Three indices make one triangle. Adding 2 to `t` instead of subtracting it from the unsigned
  // size keeps an empty index list from wrapping around; with 7 indices the loop runs for t = 0
  // and 3 and ignores the last one.
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vector3 a(v[idx[t]].px, v[idx[t]].py, v[idx[t]].pz),
        b(v[idx[t + 1]].px, v[idx[t + 1]].py, v[idx[t + 1]].pz),
        c(v[idx[t + 2]].px, v[idx[t + 2]].py, v[idx[t + 2]].pz);
    // Möller-Trumbore intersection: `u` and `w` are the hit point's weights along the edges e1 and
    // e2, all divided by the determinant.
    const Vector3 e1 = b - a, e2 = c - a, p = Vector3::Cross(dir, e2);
    const float det = Vector3::Dot(e1, p);
    // A determinant near zero means the ray runs parallel to the triangle, and dividing by it
    // would give useless weights. Both signs pass, so triangles count whichever way they face.
    if (det > -1e-9f && det < 1e-9f)
      continue;
    const Vector3 s = point - a;
    const float u = Vector3::Dot(s, p) / det;
    if (u < 0 || u > 1)
      continue;
    const Vector3 q = Vector3::Cross(s, e1);
    const float w = Vector3::Dot(dir, q) / det;
    // The two weights together may not exceed 1: u = 0.7 and w = 0.4 lie beyond the edge opposite
    // `a`.
    if (w < 0 || u + w > 1)
      continue;
    // Only hits ahead of the point count; those behind it lie on the opposite half of the line.
    if (Vector3::Dot(e2, q) / det > 0)
      ++crossings;
  }
  // From inside a closed box the ray leaves once, giving 1 and true; from outside it crosses 0 or
  // 2 times, giving false.
  return crossings % 2 == 1;
}

std::vector<MeshRenderer *> Renderers(GameObject *root) {
  return root->GetComponentsInChildren<MeshRenderer>();
}

class HatFit : public CharacterFixture {};

// A worn hat sits over the head and the hair that stays shown: none of its
// surface is inside them (nothing pokes through), and it sits down on the
// hair instead of floating above it.
TEST_F(HatFit, AWornHatLiesOutsideTheHeadAndTheHairItLeavesShown) {
  const char *hats[] = {"Prefabs/Hat", "Prefabs/PartyHat", "Prefabs/NightCap"};
  const char *hairstyles[] = {"", "Pigtails", "Bun", "Spikes", "Curls"};
  for (const char *hatName : hats)
    for (const char *hairstyle : hairstyles)
      for (const bool fallenOver : {false, true}) {
        SCOPED_TRACE(std::string(hatName) + " over hairstyle '" + hairstyle +
                     "'" + (fallenOver ? ", picked up lying on its side" : ""));
        Character *character = MakeCharacter();
        ASSERT_TRUE(character);
        engine::Transform *head =
            character->transform()->Find("View/Figure/Body/Head");
        ASSERT_TRUE(head);
        if (*hairstyle)
          head->Find(std::string("TopHair/") + hairstyle)
              ->gameObject()
              ->SetActive(true);
        auto *prefab = engine::Resources::Load<GameObject>(hatName);
        ASSERT_TRUE(prefab);
        GameObject *hat = engine::Instantiate(prefab);
        hat->transform()->SetPosition({3, 0.5f, 0});
        if (fallenOver)
          hat->transform()->SetRotation(engine::Quaternion::Euler(0, 30, 90));
        Frames(1);
        ASSERT_TRUE(Drop(character, CharacterBodyPart::HEAD,
                         hat->GetComponent<Interactable>()));
        Frames(1);

        // Collected after the drop, so the parts are those of the head with the hat already on.
        std::vector<MeshRenderer *> headParts =
            Renderers(head->Find("HeadMesh")->gameObject());
        for (const char *hair : {"Hair", "TopHair"})
          for (MeshRenderer *r : Renderers(head->Find(hair)->gameObject()))
            headParts.push_back(r);
        // Without this minimum, an empty list would leave `inside` at 0 and the test would pass
        // without checking anything.
        ASSERT_GE(headParts.size(), 2u);
        float hairTop = -1e9f;
        for (MeshRenderer *r : Renderers(head->Find("Hair")->gameObject()))
          for (const auto &vertex : r->sharedMesh()->data().vertices)
            hairTop = std::max(
                hairTop, r->transform()
                             ->TransformPoint({vertex.px, vertex.py, vertex.pz})
                             .y);

        const std::vector<MeshRenderer *> hatParts = Renderers(hat);
        ASSERT_GE(hatParts.size(), 3u);
        float hatBottom = 1e9f;
        int inside = 0;
        std::string first;
        for (MeshRenderer *part : hatParts)
          for (const auto &vertex : part->sharedMesh()->data().vertices) {
            const Vector3 at = part->transform()->TransformPoint(
                {vertex.px, vertex.py, vertex.pz});
            hatBottom = std::min(hatBottom, at.y);
            for (MeshRenderer *under : headParts)
              if (Inside(*under->sharedMesh(),
                         under->transform()->InverseTransformPoint(at))) {
                // Counts one hit per vertex and mesh, so a vertex inside two meshes counts twice;
                // only the first pair is named in the message.
                if (inside++ == 0)
                  first = part->gameObject()->name() + " inside " +
                          under->gameObject()->name();
              }
          }
        EXPECT_EQ(inside, 0)
            << "hat vertices inside the head or hair, first: " << first;
        // With the hair's top at 1.5, the hat's lowest vertex must be below 1.4. Both heights are
        // in world space.
        EXPECT_LT(hatBottom, hairTop - 0.1f) << "sits down over the hair";

        engine::Object::DestroyImmediate(character->gameObject());
        engine::Object::DestroyImmediate(hat);
      }
}

} // namespace
