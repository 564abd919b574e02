/*
 * Lists the game objects of the root transforms in a new vector, in root order.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (Transform* t : roots) out.push_back(t->gameObject());
    return out;
}

} // namespace engine
