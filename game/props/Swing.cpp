/*
 * Plays one fixed, dying swing for each accepted tap. Balance queues seven delayed rotations of
 * the seat at once, and the busy flag refuses further taps until the last of them completes.
 * Capture and release only record who is sitting there; that record is read at the start to put on
 * a happy face and again at the end to put the normal one back.
 */
#include "game/props/Swing.h"

#include "engine/core/FieldCodec.h"
#include "engine/tween/Tweens.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterPose.h"
#include "game/interaction/Interactable.h"
#include "game/props/TapParticles.h"
#include "game/ui/UiSound.h"

using engine::Ease;

void Swing::Fields(engine::FieldTable<Swing>& t) {
    t.Field("SwingSeat", &Swing::SwingSeat);
    t.State("isBalancing", &Swing::isBalancing);
    t.State("characterOnSwing", &Swing::characterOnSwing);
}

namespace {
// start is the delay after the tap, angle the x tilt to reach and seconds the time it takes. Each
// start must equal the previous start plus its length: 4.5 + 0.8 = 5.3, and 5.3 + 0.7 ends the
// swing at 6.0. The starts are plain numbers, so they have to be changed along with timeToBalance.
struct Step {
    float start, angle, seconds;
    Ease ease;
};
// Out, then back and forth, dying down to rest.
constexpr Step Schedule[] = {
    {0.0f, -Swing::balanceAngle, 0.5f * Swing::timeToBalance, Ease::OutQuad},
    {0.5f, Swing::balanceAngle, Swing::timeToBalance, Ease::InOutQuad},
    {1.5f, -Swing::balanceAngle, Swing::timeToBalance, Ease::InOutQuad},
    {2.5f, Swing::balanceAngle, Swing::timeToBalance, Ease::InOutQuad},
    {3.5f, -0.5f * Swing::balanceAngle, Swing::timeToBalance, Ease::InOutQuad},
    {4.5f, 0.5f * Swing::balanceAngle, 0.8f, Ease::InOutQuad},
    {5.3f, 0.0f, 0.7f, Ease::InOutSine},
};

// Null when nobody is seated, or when what is seated has no character.
CharacterPose* PoseOf(Interactable* seated) {
    Character* character = seated ? seated->InteractableCharacter() : nullptr;
    return character ? character->CharacterPose() : nullptr;
}
} // namespace

void Swing::OnDestroy() {
    for (auto& tween : swingTweens) tween.Kill();
}

void Swing::OnCharacterCaptured(Interactable* interactable) { characterOnSwing = interactable; }
void Swing::OnCharacterReleased(Interactable*) { characterOnSwing = nullptr; }

bool Swing::Balance() {
    if (isBalancing) return false;
    isBalancing = true;
    game::PlaySceneSfx(&SceneSound::OnTapSound);
    game::TapParticlesAt(transform(), 50.0f);
    if (CharacterPose* pose = PoseOf(characterOnSwing.get())) {
        pose->ShowEyesSmile();
        pose->SetMouthVisible(true);
    }
    game::PlaySceneSfx(&SceneSound::KidHappy);
    engine::Transform* seat = SwingSeat.get();
    if (!seat) {
        isBalancing = false;
        return true;
    }
    // Read once before any step runs, so all seven steps hold the same y and z and tilt only x.
    const engine::Vector3 rest = seat->localEulerAngles();
    for (std::size_t i = 0; i < swingTweens.size(); ++i) {
        const Step& step = Schedule[i];
        swingTweens[i].Kill();
        swingTweens[i] = engine::Tweens::DOLocalRotate(seat, {step.angle, rest.y, rest.z}, step.seconds)
                             .SetDelay(step.start)
                             .SetEase(step.ease);
    }
    // The last row of the table is also the last to finish, so its end stands for the end of the
    // whole swing.
    swingTweens.back().OnComplete([this] {
        if (CharacterPose* pose = PoseOf(characterOnSwing.get())) {
            pose->ShowEyesNormal();
            pose->SetMouthVisible(false);
        }
        isBalancing = false;
    });
    return true;
}
