/*
 * Shows a rating panel with a fade and a scale, and handles the chosen number of stars. Show and
 * Hide first stop each other's tweens and snap to a known start, so either can interrupt the
 * other. RateGame rejects values outside 1 to 5, starts the store review for a 5, then reports the
 * rating and hides the panel without waiting for the review.
 */
#include "game/ui/PanelRate.h"

#include <string>

#include "engine/core/EnumTable.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweens.h"
#include "services/analytics/FirebaseManager.h"
#include "services/sdk/ServiceClients.h"

using engine::Tweens;
using services::sdk::ReviewErrorCode;
using services::sdk::ReviewInfo;

void PanelRate::Fields(engine::FieldTable<PanelRate>& t) {
    t.Field("canvasGroup", &PanelRate::canvasGroup);
    // Its close button: a grown-up may leave the question without answering.
    t.Method("Hide", &PanelRate::Hide);
}

void PanelRate::Show() {
    // Activated first, since Hide leaves the object inactive.
    gameObject()->SetActive(true);
    Tweens::Kill(transform());
    transform()->SetLocalScale({SmallScale, SmallScale, SmallScale});
    if (canvasGroup) {
        // Also stops a fade-out begun by Hide, whose completion would deactivate the panel while
        // it is opening.
        Tweens::Kill(canvasGroup.get());
        canvasGroup->alpha = 0.0f;
        Tweens::DOFade(canvasGroup.get(), 1.0f, FadeSeconds).SetEase(engine::Ease::OutQuad);
    }
    Tweens::DOScale(transform(), 1.0f, ScaleSeconds).SetEase(engine::Ease::OutExpo);
}

void PanelRate::Hide() {
    Tweens::Kill(transform());
    transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // The fade ends after this method has returned, so its callback holds a Ref and checks that
    // the object still exists.
    engine::Ref<engine::GameObject> object(gameObject());
    if (canvasGroup) {
        Tweens::Kill(canvasGroup.get());
        canvasGroup->alpha = 1.0f;
        Tweens::DOFade(canvasGroup.get(), 0.0f, FadeSeconds).SetEase(engine::Ease::OutQuad).OnComplete([object] {
            if (object) object->SetActive(false);
        });
    } else {
        // With no canvas group there is no fade to wait for, so the object is switched off at
        // once.
        gameObject()->SetActive(false);
    }
    // The scale is set for 0.3 s but the fade deactivates the panel after 0.1 s; OutExpo makes
    // most of its movement early, so the shrink is still visible.
    Tweens::DOScale(transform(), SmallScale, ScaleSeconds).SetEase(engine::Ease::OutExpo);
}

void PanelRate::RateGame(int rate) {
    if (rate < 1 || rate > 5) {
        engine::Debug::LogWarning("[PanelRate] A rating of " + std::to_string(rate) + " stars is not 1 to 5: ignored");
        // Returns before Hide, so the panel stays open for another answer.
        return;
    }
    if (rate == 5) {
        engine::Debug::Log(">>>>>>>>rate:" + std::to_string(rate));
        // The review goes on by itself after the panel has closed.
        services::sdk::ServiceClients::Current().review().RequestReviewFlow(
            [](std::optional<ReviewInfo> info, ReviewErrorCode error) {
                if (!info || error != ReviewErrorCode::NoError) {
                    engine::Debug::LogError("Handle error when loading review prompt");
                    return;
                }
                // The review info is dereferenced only after the check above has ruled out an
                // empty value.
                services::sdk::ServiceClients::Current().review().LaunchReviewFlow(
                    *info, [error](bool success, bool isDone, ReviewErrorCode) {
                        engine::Debug::Log(std::string("LaunchReviewFlow: ") + (success ? "True" : "False") + " " +
                                           (isDone ? "True" : "False") + " " + engine::EnumName(error));
                    });
            });
    }
    // Reached for every rating from 1 to 5, whatever becomes of the review request.
    if (services::FirebaseManager* firebase = services::FirebaseManager::Instance()) firebase->RateGame(rate);
    Hide();
}
