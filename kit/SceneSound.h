#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "kit/Singleton.h"

/// The catalogue of shared clips, set up in the scene: code asks for a shared
/// sound by field instead of holding its own clip. No behaviour.
class SceneSound : public Singleton<SceneSound> {
public:
    static void Fields(engine::FieldTable<SceneSound>& t);

    using Clip = engine::Ref<engine::AudioClip>;

    Clip GenericButton;
    Clip OpenWindow;
    Clip CloseWindow;
    Clip ParentalGateRightButton;
    Clip ParentalGateWrongButton;
    Clip ParentalGateSuccess;
    Clip ChangeRoom;
    Clip MoreApps;
    /// Characters pick a random entry.
    std::vector<Clip> KidNormalSounds;
    Clip KidHappy;
    Clip KidDrinking;
    Clip KidEating;
    Clip KidSleeping;
    Clip OpenDoor;
    Clip CloseDoor;
    Clip OnTapSound;
    Clip OnSuccess;
    Clip OnCharacterCaptured;
    Clip OnSmoke;
    Clip OnDrag;
    Clip OnDrop;
    Clip OnWaterCharacter;
    Clip OnBucketRefilling;
    Clip OnTreeTremble;
    Clip OnBirdAppears;
    Clip OnWateringPlants;
    Clip BusHorn;
    Clip ChildrenPlaying;
    Clip OnTrainStarted;
    Clip OnMagicWandTouched;
    Clip OnRobotEnabled;
    Clip OnSkateRolling;
    Clip OnLiquidRefill;
    Clip OnFoodRefill;
    Clip JarRefill;
    Clip OnFaucetTap;
    Clip OnOvenFinished;
    Clip OnTheatreOpen;
    Clip OnTapMobile;
    Clip OnTapAlarmClock;
    Clip BedRocking;
    Clip OnTapSoap;
    Clip ToiletFlush;
    Clip FrogRibbit;
};
