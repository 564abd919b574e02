#pragma once
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

class Interactable;

/// What a character's body and face show: the animator state of its View,
/// three sets of eyes of which exactly one is shown, the mouth, the top of
/// the hair, an endless blink and two short reactions (surprise, chewing).
class CharacterPose : public engine::Component {
public:
    static void Fields(engine::FieldTable<CharacterPose>& t);

    static constexpr float BlinkMinDelay = 2.0f, BlinkMaxDelay = 4.0f; ///< seconds between blinks
    static constexpr float BlinkScaleY = 0.05f;  ///< closed eyes
    static constexpr float BlinkHalfTime = 0.05f; ///< seconds to close, and again to open
    static constexpr float SurpriseDelay = 0.5f;  ///< seconds before the surprise shows
    static constexpr float ChewStep = 0.2f;       ///< seconds between mouth moves

    bool AllowPoseChange = true; ///< false: the surprise is ignored (a capture point holds the character)
    engine::Ref<engine::GameObject> Mouth; ///< the open mouth
    /// The closed, smiling mouth: shown whenever the face is and neither Mouth
    /// nor MouthSurprise is, so a face is never without a mouth.
    engine::Ref<engine::GameObject> Smile;
    /// The round, surprised mouth: shown with the surprised eyes unless the
    /// mouth is open, in place of the smile.
    engine::Ref<engine::GameObject> MouthSurprise;
    engine::Ref<engine::GameObject> EyesNormal; ///< also the eyes that blink
    engine::Ref<engine::GameObject> EyesSurprise;
    engine::Ref<engine::GameObject> EyesSmile;
    engine::Ref<engine::GameObject> TopHair; ///< hidden under hats that ask for it

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Plays `animation` on layer 0 and restarts the blink with the eyes fully open.
    void ShowAnimation(std::string_view animation);
    void ShowEyesNormal();
    void ShowEyesSmile();
    void ShowEyesSurprise();
    void SetMouthVisible(bool isMouthVisible);
    void SetTopHairVisible(bool isTopHairVisible);
    /// After 0.5 s the "Surprise" state with surprised eyes, for as long as the
    /// state current now lasts, then "Idle"; the character is busy meanwhile.
    void ShowSurpriseAnimation();
    /// Smiling eyes and four mouth openings 0.2 s apart, normal eyes at 1.6 s.
    void ShowEating();

    /// Where food and drink are held while eaten: just in front of the
    /// mouth, in world space; the pose's own position without a mouth.
    engine::Vector3 MouthFront() const;

    const std::string& actualAnimationValue() const { return actualAnimation; }
    engine::Animator* animatorValue() const { return animator.get(); }
    bool IsBlinking() const { return blinkTweener.IsActive(); }

private:
    void Blink();
    void ShowEyes(bool normal, bool smile, bool surprise);
    /// The closed mouth that goes with the eyes: round for surprise, else the
    /// smile; none while the mouth is open or the face is hidden.
    void ShowClosedMouth();
    static void SetShown(const engine::Ref<engine::GameObject>& part, bool shown);
    static bool Shown(const engine::Ref<engine::GameObject>& part) { return part && part->activeSelf(); }

    bool isMouthActive = false;
    bool isEyesNormalActive = false;
    bool isEyesSurpriseActive = false;
    bool isEyesSmileActive = false;
    std::string actualAnimation = "Idle";
    engine::Ref<engine::Animator> animator;
    engine::Ref<::Interactable> interactable;
    engine::TweenHandle blinkTweener;
};
