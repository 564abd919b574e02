#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

/// A loaded scene: its root objects in order. Scenes are owned by the world.
class Scene {
public:
    const std::string& name() const { return sceneName; }
    int buildIndex() const { return index; }
    bool isLoaded() const { return loaded; }
    int rootCount() const { return static_cast<int>(roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<Transform*>& rootTransforms() const { return roots; }

private:
    friend class World;
    friend class Transform;
    friend class GameObject;
    std::string sceneName;
    int index = -1;
    bool loaded = true;
    bool asset = false; // holds prefab templates: never awake, never found, never dumped
    std::vector<Transform*> roots;
};

} // namespace engine
