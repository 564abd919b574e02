/*
 * Adds the image's two texture sources and its shown part to the fields inherited from Graphic,
 * with picture registered as state.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/FieldCodec.h"

namespace engine::ui {

void RawImage::Fields(FieldTable<RawImage>& t) {
    t.Inherit<Graphic>();
    t.Field("texture", &RawImage::texture);
    t.State("picture", &RawImage::picture);
    t.Field("uvRect", &RawImage::uvRect);
}

} // namespace engine::ui
