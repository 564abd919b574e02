/*
 * Covers the scene with the overlay in Awake, then lets Show tween the clouds to the positions
 * shared with BramwickCurtain. The end of the last cloud's move hides the overlay.
 */
#include "game/menu/ChangeRoomUI.h"

#include "engine/core/FieldCodec.h"
#include "engine/tween/Tweens.h"
#include "game/ui/BramwickCurtain.h"

void ChangeRoomUI::Fields(engine::FieldTable<ChangeRoomUI>& t) {
    t.Field("cloud_1", &ChangeRoomUI::cloud_1);
    t.Field("cloud_2", &ChangeRoomUI::cloud_2);
    t.Field("cloud_3", &ChangeRoomUI::cloud_3);
    t.Field("cloud_4", &ChangeRoomUI::cloud_4);
    t.Field("cloud_5", &ChangeRoomUI::cloud_5);
    t.Field("group", &ChangeRoomUI::group);
    t.Method("Show", &ChangeRoomUI::Show);
}

void ChangeRoomUI::Awake() {
    if (group) group->SetActive(true);
}

void ChangeRoomUI::Show() {
    const engine::Ref<engine::RectTransform> clouds[] = {cloud_1, cloud_2, cloud_3, cloud_4, cloud_5};
    for (std::size_t i = 0; i < 5; ++i) {
        // An unset cloud is skipped, and the others keep their own index into the open positions.
        if (!clouds[i]) continue;
        auto move = engine::Tweens::DOAnchorPos(clouds[i].get(), BramwickCurtain::OpenPositions[i], MoveSeconds)
                        ->SetEase(engine::Ease::OutQuint);
        // The moves start together and last equally long, so one callback is enough to mark the
        // end.
        if (i == 4) {
            // The callback holds the overlay itself rather than this component, and tests it again
            // when it runs.
            engine::Ref<engine::GameObject> overlay = group;
            move.OnComplete([overlay] {
                if (overlay) overlay->SetActive(false);
            });
        }
    }
}
