#pragma once
#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/time/AsyncOperation.h"
#include "engine/time/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

/// The studio intro of the persistent scene: it applies the device's quality
/// settings, starts loading the first real scene and, on its first frame,
/// lets that scene in and moves the game to its title screen.
class Intro : public engine::Component {
public:
    static void Fields(engine::FieldTable<Intro>& t);

    /// Seconds of a cloud movement.
    static constexpr float CloudSeconds = 0.4f;
    static constexpr std::array<engine::Vector2, 5> ShowPositions{
        {{-1069, 547}, {-181, 202}, {786, 547}, {821, -330}, {-999, -237}}};
    static constexpr std::array<engine::Vector2, 5> HidePositions{
        {{-1606, 1069}, {-56, 1069}, {1083, 1307}, {2140, -827}, {-1836, -827}}};
    /// iOS screens at least this wide get the higher quality level.
    static constexpr int HighQualityMinWidth = 1334;

    engine::Ref<engine::AudioClip> introClip;
    engine::Ref<engine::Canvas> introCanvas; ///< hidden once the first scene is let in
    engine::AsyncOperationPtr sceneLoader;   ///< the first scene's load, or none
    engine::Ref<engine::RectTransform> cloud_1;
    engine::Ref<engine::RectTransform> cloud_2;
    engine::Ref<engine::RectTransform> cloud_3;
    engine::Ref<engine::RectTransform> cloud_4;
    engine::Ref<engine::RectTransform> cloud_5;

    void Start() override;
    void Update() override;

    /// Plays `introClip` on the effects channel of the sound kit.
    void OnIntroStarted();
    void OnIntroEnded() { isVideoEnded = true; }
    void PlayDelayed() { isVideoEnded = true; }
    /// Moves the clouds in (0.4 s).
    void Show();
    /// Moves the clouds out (0.4 s).
    void Hide();

    /// Quality level and frame rate for the device.
    static void ApplySettings();

    bool videoEnded() const { return isVideoEnded; }
    bool sceneLoaded() const { return isSceneLoaded; }

private:
    engine::Routine LoadLevel();
    void MoveClouds(const std::array<engine::Vector2, 5>& targets);

    bool isVideoEnded = false;
    bool isSceneLoaded = false;
};
