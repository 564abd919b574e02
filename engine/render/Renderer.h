#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

/// Something drawn: a mesh or a sprite, with a material.
class Renderer : public Component {
public:
    static void Fields(FieldTable<Renderer>& t);

    /// The shared material (the white default when none is set). Changing
    /// it changes every renderer that shares it.
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* value);
    /// This renderer's own copy, made from the shared one on first use; from
    /// then on the renderer draws with it.
    Material* material();
    bool hasOwnMaterial() const { return instance != nullptr; }

    int sortingOrder = 0;

    /// False when there is nothing to draw.
    virtual bool Collect(const CameraView& view, DrawItem& out) const = 0;
    /// For renderers of many items (particles): appends them all and returns
    /// true, and Collect is not asked.
    virtual bool CollectMany(const CameraView& /*view*/, std::vector<DrawItem>& /*out*/) const { return false; }
    /// True when Collect hands in the same draw whatever the camera, so a
    /// draw that stands still may be merged with its neighbours.
    virtual bool SameForEveryCamera() const { return false; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// The material drawn with: the own copy, else the shared one.
    const Material& drawMaterial() const;

private:
    Ref<Material> shared;
    std::unique_ptr<Material> instance;
};

} // namespace engine
