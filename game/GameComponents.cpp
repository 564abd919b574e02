/*
 * Ties the game's component and data asset types to the names the engine finds them by, and
 * supplies the game state for state dumps. One function does it all: data assets go to one
 * registry, components to another, and a few classes make a further static call for a setting or a
 * loader. The type given to each call and the text beside it are the whole link, so both must be
 * right. It has to run before anything is loaded that names one of these types. The dump hook is
 * only installed here and does its looking up later, each time it is called.
 */
#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EnumTable.h"
#include "engine/core/World.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/StateDump.h"
#include "game/characters/CaptureCharacter.h"
#include "game/characters/CaptureCharacterTouch.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterPose.h"
#include "game/characters/CharacterReceiver.h"
#include "game/characters/CharacterSelectionArrowTouchDetector.h"
#include "game/characters/CharacterSelectionButton.h"
#include "game/characters/CharacterSelectionButtonTouch.h"
#include "game/characters/CharacterSelectionButtonTouchDetector.h"
#include "game/characters/CharacterSelectionDetector.h"
#include "game/characters/CharacterSelectionDock.h"
#include "game/characters/CharacterSelectionDockSlider.h"
#include "game/characters/ReleaseWearable.h"
#include "game/ads/AdCloseButton.h"
#include "game/ads/ConsentChoiceButton.h"
#include "game/ads/AdsOverlay.h"
#include "game/ads/NativeAdClickArea.h"
#include "game/ads/NativeAdPresenter.h"
#include "game/ads/PanelLoadAds.h"
#include "game/ui/ChildLock.h"
#include "game/ui/NetworkPopupManager.h"
#include "game/ads/CountdownTimer.h"
#include "game/ads/TimeBreakUI.h"
#include "game/customize/ButtonTab.h"
#include "game/customize/CharacterCloth.h"
#include "game/customize/CharacterCustomize.h"
#include "game/customize/CharacterData.h"
#include "game/customize/CharacterDataConvert.h"
#include "game/customize/ClothMeshTable.h"
#include "game/customize/OutfitData.h"
#include "game/customize/GoToCustom.h"
#include "game/customize/IconGenerator.h"
#include "game/customize/ItemGriid.h"
#include "game/customize/ItemUI.h"
#include "game/customize/NavigationCustom.h"
#include "game/customize/PartCharacter.h"
#include "game/customize/SelectCharacter.h"
#include "game/customize/SelectCustomCharacter.h"
#include "game/customize/TabSystem.h"
#include "game/customize/Tutorial.h"
#include "game/flow/GameDelegate.h"
#include "game/flow/GameManager.h"
#include "game/flow/Intro.h"
#include "game/flow/Introduction.h"
#include "game/interaction/BetweenInteractablesTrigger.h"
#include "game/interaction/ChangeTransformOnDrag.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableDragAndDrop.h"
#include "game/interaction/TapToGrab.h"
#include "game/interaction/InteractableServing.h"
#include "game/interaction/InteractableStorable.h"
#include "game/interaction/ReceiverStorable.h"
#include "game/interaction/InteractableWearable.h"
#include "game/interaction/RejectInteractable.h"
#include "game/interaction/DragAndDropFromCluster.h"
#include "game/interaction/InteractableCluster.h"
#include "game/interaction/InteractableDisposable.h"
#include "game/interaction/InteractableEatable.h"
#include "game/interaction/InteractableMusicInstrument.h"
#include "game/interaction/ReceiverCluster.h"
#include "game/interaction/ServingReceiver.h"
#include "game/props/AnimateUI_UV.h"
#include "game/props/AnimateUV.h"
#include "game/props/Arrow.h"
#include "game/props/BathToy.h"
#include "game/props/Bathroom_Tap.h"
#include "game/props/Bathtub.h"
#include "game/props/Control.h"
#include "game/props/BackyardFruit.h"
#include "game/props/Backyard_Tree.h"
#include "game/props/Bucket.h"
#include "game/props/EnvironmentController.h"
#include "game/props/FruitFromTree.h"
#include "game/props/PoolBucketRefiller.h"
#include "game/props/WateringCan.h"
#include "game/props/Bin.h"
#include "game/props/Blender.h"
#include "game/props/BlenderReceiver.h"
#include "game/props/Cooker.h"
#include "game/props/CookingPan.h"
#include "game/props/Door.h"
#include "game/props/EffectsController.h"
#include "game/props/FloatMovement.h"
#include "game/props/Jug.h"
#include "game/props/AlarmClock.h"
#include "game/props/Bed.h"
#include "game/props/BedPlush.h"
#include "game/props/BedTouchArea.h"
#include "game/props/Curtains.h"
#include "game/props/CurtainsTouchDetector.h"
#include "game/props/Mobile.h"
#include "game/props/Pillow.h"
#include "game/props/WardrobeDoorAnimation.h"
#include "game/props/KitchenTap.h"
#include "game/props/KitchenTapReceiver.h"
#include "game/props/KeepRotation.h"
#include "game/props/PanReceiver.h"
#include "game/props/PlateReceiver.h"
#include "game/props/PlateTouch.h"
#include "game/props/PopUp.h"
#include "game/props/SetVelocityIfOnPlate.h"
#include "game/props/PlaygroundChair.h"
#include "game/props/Ride.h"
#include "game/props/Rocker.h"
#include "game/props/Skate.h"
#include "game/props/Soap.h"
#include "game/props/FrontyardStar.h"
#include "game/props/Frontyard_Tree.h"
#include "game/props/Frogs.h"
#include "game/props/Plant.h"
#include "game/props/WateringPlant.h"
#include "game/props/Windmill.h"
#include "game/props/Swing.h"
#include "game/props/Toilet.h"
#include "game/props/BalloonDispenserDragAndDrop.h"
#include "game/props/BalloonInteractable.h"
#include "game/props/BalloonReceiver.h"
#include "game/props/BalloonsDance.h"
#include "game/props/Gachapon.h"
#include "game/props/Lamp.h"
#include "game/props/Monitor.h"
#include "game/props/PenguinHatReceiver.h"
#include "game/props/PenguinHatReleaser.h"
#include "game/props/Radio.h"
#include "game/props/Radio_Dance.h"
#include "game/props/Robot.h"
#include "game/props/RobotAnimator.h"
#include "game/props/Theatre.h"
#include "game/props/TheatreCloud.h"
#include "game/props/Toy_Bubbles.h"
#include "game/props/Wand.h"
#include "game/props/WallDecoration.h"
#include "game/props/ToiletCaptureCharacter.h"
#include "game/props/Train.h"
#include "game/props/UseGravityOnCollision.h"
#include "game/loading/DriftUI.h"
#include "game/loading/LoadingScreen.h"
#include "game/loading/SmokePuffUI.h"
#include "game/rooms/RoomChangeCarry.h"
#include "game/rooms/RoomController.h"
#include "game/rooms/RoomKeyShortcut.h"
#include "game/rooms/SceneController.h"
#include "game/menu/BackToMenu.h"
#include "game/menu/ButtonPlay.h"
#include "game/menu/ButtonScale.h"
#include "game/menu/ChangeRoomUI.h"
#include "game/menu/Menu.h"
#include "game/menu/MenuCloud.h"
#include "game/menu/MenuEnviroment.h"
#include "game/menu/MenuNavigation.h"
#include "game/menu/MenuObject.h"
#include "game/menu/MenuObjectSpin.h"
#include "game/menu/MenuToRoom.h"
#include "game/ui/AndroidButtonController.h"
#include "game/ui/BramwickCurtain.h"
#include "game/ui/ButtonFeedback.h"
#include "game/ui/CameraController2D.h"
#include "game/ui/CameraFieldOfView.h"
#include "game/ui/GameTitleController.h"
#include "game/ui/LocateInEdge2D.h"
#include "game/ui/GameUIManager.h"
#include "game/ui/HoldToOpenButton.h"
#include "game/ui/InfoWindow.h"
#include "game/ui/PanelRate.h"
#include "game/ui/ParentalControl.h"
#include "game/ui/ParentalGate.h"
#include "game/ui/FullScreenPopup.h"
#include "game/ui/MoreAppsAd.h"
#include "game/ui/MoreAppsButton.h"
#include "game/ui/MoreAppsPopup.h"
#include "game/ui/ParentalGateLock.h"
#include "game/ui/LoadingWindow.h"
#include "game/ui/PlayButton.h"
#include "game/ui/RateThisApp.h"
#include "game/ui/SceneCameraBlur.h"
#include "game/ui/StarButton.h"
#include "game/ui/UIController.h"

namespace game {

// Registration happens only when this is called, not at program start, so the call must come
// before the first scene, prefab or data asset that uses these names. It keeps no flag of its own:
// a second call would repeat every registration. A new type needs its header included above, since
// the template needs the class, and one line in here.
void RegisterGameComponents() {
    // ChildLock is the one class with a header above that goes into neither registry. It adds only
    // a setting, through a static call that needs no ChildLock object.
    ChildLock::RegisterRunnerSetting();
    // Data assets have a registry of their own. Putting such a type among the components, or a
    // component among the assets, would place its name where the other kind of lookup does not go.
    engine::AssetRegistry::Register<CharacterData>("CharacterData");
    engine::AssetRegistry::Register<OutfitData>("OutfitData");
    // The only asset type here that takes two calls: this one makes the type known by name, the
    // next adds its loader. Keep the pair together when moving or removing it.
    engine::AssetRegistry::Register<ClothMeshTable>("ClothMeshTable");
    ClothMeshTable::RegisterLoader();
    // The component side starts here. This one works on a CharacterData through its dataSO
    // pointer, so the two types are used together although they sit in different registries.
    engine::ComponentRegistry::Register<CharacterDataConvert>("CharacterDataConvert");
    engine::ComponentRegistry::Register<PartCharacter>("PartCharacter");
    // An asset in the middle of the component lines: note the other registry. It is easy to miss
    // when sorting or copying this block.
    engine::AssetRegistry::Register<CharacterCloth>("CharacterCloth");
    engine::ComponentRegistry::Register<CharacterCustomize>("CharacterCustomize");
    // SelectCharacter and SelectCustomCharacter are separate types. The compiler checks the type
    // but not the text, so if the two texts were swapped the code would still build, and each name
    // would then stand for the other class.
    engine::ComponentRegistry::Register<SelectCharacter>("SelectCharacter");
    engine::ComponentRegistry::Register<SelectCustomCharacter>("SelectCustomCharacter");
    engine::ComponentRegistry::Register<TabSystem>("TabSystem");
    engine::ComponentRegistry::Register<ButtonTab>("ButtonTab");
    engine::ComponentRegistry::Register<NavigationCustom>("NavigationCustom");
    engine::ComponentRegistry::Register<Tutorial>("Tutorial");
    engine::ComponentRegistry::Register<GoToCustom>("GoToCustom");
    // The double i is part of the class name, the header name and the registered text. Changing
    // the text alone would still build, but data that uses the old name would no longer find the
    // type.
    engine::ComponentRegistry::Register<ItemGriid>("ItemGriid");
    engine::ComponentRegistry::Register<ItemUI>("ItemUI");
    engine::ComponentRegistry::Register<IconGenerator>("IconGenerator");
    // The name serves lookups by text. The state dump hook at the end finds the same class by its
    // C++ type, so it does not depend on this text.
    engine::ComponentRegistry::Register<GameManager>("GameManager");
    // Not to be confused with Introduction, which is registered near the end as a type of its own.
    engine::ComponentRegistry::Register<Intro>("Intro");
    engine::ComponentRegistry::Register<UIController>("UIController");
    engine::ComponentRegistry::Register<BramwickCurtain>("BramwickCurtain");
    engine::ComponentRegistry::Register<InfoWindow>("InfoWindow");
    // ParentalGate, ParentalControl and ParentalGateLock are three types with three names. A name
    // is matched to its own entry, so registering one does nothing for the others.
    engine::ComponentRegistry::Register<ParentalGate>("ParentalGate");
    engine::ComponentRegistry::Register<MoreAppsPopup>("MoreAppsPopup");
    engine::ComponentRegistry::Register<MoreAppsAd>("MoreAppsAd");
    engine::ComponentRegistry::Register<MoreAppsButton>("MoreAppsButton");
    engine::ComponentRegistry::Register<FullScreenPopup>("FullScreenPopup");
    engine::ComponentRegistry::Register<ParentalControl>("ParentalControl");
    engine::ComponentRegistry::Register<PanelRate>("PanelRate");
    engine::ComponentRegistry::Register<RateThisApp>("RateThisApp");
    engine::ComponentRegistry::Register<StarButton>("StarButton");
    engine::ComponentRegistry::Register<ParentalGateLock>("ParentalGateLock");
    engine::ComponentRegistry::Register<HoldToOpenButton>("HoldToOpenButton");
    // LoadingWindow is a different class from LoadingScreen, which is registered further down
    // beside DriftUI and SmokePuffUI.
    engine::ComponentRegistry::Register<LoadingWindow>("LoadingWindow");
    engine::ComponentRegistry::Register<SceneCameraBlur>("SceneCameraBlur");
    engine::ComponentRegistry::Register<CameraController2D>("CameraController2D");
    engine::ComponentRegistry::Register<LocateInEdge2D>("LocateInEdge2D");
    engine::ComponentRegistry::Register<CameraFieldOfView>("CameraFieldOfView");
    // Each interactable type has its own line, whatever classes it may share with the others.
    // Registering Interactable does not make InteractableDragAndDrop, InteractableServing or the
    // rest known by name.
    engine::ComponentRegistry::Register<Interactable>("Interactable");
    engine::ComponentRegistry::Register<InteractableDragAndDrop>("InteractableDragAndDrop");
    engine::ComponentRegistry::Register<TapToGrab>("TapToGrab");
    // TapToGrab is the only component here that also adds a runner setting. The component line
    // above and this call do separate jobs, so dropping one leaves the other in place.
    TapToGrab::RegisterRunnerSetting();
    engine::ComponentRegistry::Register<BetweenInteractablesTrigger>("BetweenInteractablesTrigger");
    engine::ComponentRegistry::Register<ChangeTransformOnDrag>("ChangeTransformOnDrag");
    engine::ComponentRegistry::Register<InteractableServing>("InteractableServing");
    engine::ComponentRegistry::Register<RejectInteractable>("RejectInteractable");
    // The word order differs between the families: here it is ReceiverStorable, and
    // ReceiverCluster later, but ServingReceiver for serving. The text must follow the class name
    // exactly, not the pattern of its neighbours.
    engine::ComponentRegistry::Register<InteractableStorable>("InteractableStorable");
    engine::ComponentRegistry::Register<ReceiverStorable>("ReceiverStorable");
    engine::ComponentRegistry::Register<EffectsController>("EffectsController");
    engine::ComponentRegistry::Register<Door>("Door");
    // AnimateUV and AnimateUI_UV differ only by the middle part of the name, so check type and
    // text together when editing either line.
    engine::ComponentRegistry::Register<AnimateUV>("AnimateUV");
    engine::ComponentRegistry::Register<AnimateUI_UV>("AnimateUI_UV");
    engine::ComponentRegistry::Register<Arrow>("Arrow");
    engine::ComponentRegistry::Register<FloatMovement>("FloatMovement");
    engine::ComponentRegistry::Register<KeepRotation>("KeepRotation");
    engine::ComponentRegistry::Register<Control>("Control");
    engine::ComponentRegistry::Register<PopUp>("PopUp");
    engine::ComponentRegistry::Register<UseGravityOnCollision>("UseGravityOnCollision");
    engine::ComponentRegistry::Register<SetVelocityIfOnPlate>("SetVelocityIfOnPlate");
    engine::ComponentRegistry::Register<Bin>("Bin");
    engine::ComponentRegistry::Register<CookingPan>("CookingPan");
    engine::ComponentRegistry::Register<PanReceiver>("PanReceiver");
    engine::ComponentRegistry::Register<Jug>("Jug");
    engine::ComponentRegistry::Register<Cooker>("Cooker");
    engine::ComponentRegistry::Register<AlarmClock>("AlarmClock");
    engine::ComponentRegistry::Register<Bed>("Bed");
    engine::ComponentRegistry::Register<BedPlush>("BedPlush");
    engine::ComponentRegistry::Register<BedTouchArea>("BedTouchArea");
    engine::ComponentRegistry::Register<Curtains>("Curtains");
    engine::ComponentRegistry::Register<CurtainsTouchDetector>("CurtainsTouchDetector");
    engine::ComponentRegistry::Register<Mobile>("Mobile");
    engine::ComponentRegistry::Register<Pillow>("Pillow");
    engine::ComponentRegistry::Register<WardrobeDoorAnimation>("WardrobeDoorAnimation");
    engine::ComponentRegistry::Register<KitchenTap>("KitchenTap");
    engine::ComponentRegistry::Register<KitchenTapReceiver>("KitchenTapReceiver");
    // BackyardFruit has no underscore while Backyard_Tree has one. The registered text keeps the
    // spelling of the class in each case.
    engine::ComponentRegistry::Register<BackyardFruit>("BackyardFruit");
    engine::ComponentRegistry::Register<Backyard_Tree>("Backyard_Tree");
    engine::ComponentRegistry::Register<FruitFromTree>("FruitFromTree");
    engine::ComponentRegistry::Register<WateringCan>("WateringCan");
    engine::ComponentRegistry::Register<Bucket>("Bucket");
    engine::ComponentRegistry::Register<PoolBucketRefiller>("PoolBucketRefiller");
    // Spelled with the full Environment, unlike MenuEnviroment among the menu types. A search for
    // one spelling does not find the other.
    engine::ComponentRegistry::Register<EnvironmentController>("EnvironmentController");
    engine::ComponentRegistry::Register<Blender>("Blender");
    engine::ComponentRegistry::Register<BlenderReceiver>("BlenderReceiver");
    engine::ComponentRegistry::Register<PlateReceiver>("PlateReceiver");
    engine::ComponentRegistry::Register<PlateTouch>("PlateTouch");
    engine::ComponentRegistry::Register<Bathtub>("Bathtub");
    engine::ComponentRegistry::Register<BathToy>("BathToy");
    // Written with an underscore, whereas KitchenTap above has none.
    engine::ComponentRegistry::Register<Bathroom_Tap>("Bathroom_Tap");
    engine::ComponentRegistry::Register<Soap>("Soap");
    // The same mix as in the backyard: Frontyard_Tree with an underscore, FrontyardStar without.
    engine::ComponentRegistry::Register<Frontyard_Tree>("Frontyard_Tree");
    engine::ComponentRegistry::Register<FrontyardStar>("FrontyardStar");
    engine::ComponentRegistry::Register<Frogs>("Frogs");
    // Plant, WateringPlant and the earlier WateringCan are three separate entries, and none stands
    // in for another.
    engine::ComponentRegistry::Register<Plant>("Plant");
    engine::ComponentRegistry::Register<WateringPlant>("WateringPlant");
    engine::ComponentRegistry::Register<Windmill>("Windmill");
    engine::ComponentRegistry::Register<Toilet>("Toilet");
    engine::ComponentRegistry::Register<BalloonDispenserDragAndDrop>("BalloonDispenserDragAndDrop");
    engine::ComponentRegistry::Register<BalloonInteractable>("BalloonInteractable");
    engine::ComponentRegistry::Register<BalloonReceiver>("BalloonReceiver");
    engine::ComponentRegistry::Register<BalloonsDance>("BalloonsDance");
    engine::ComponentRegistry::Register<Gachapon>("Gachapon");
    engine::ComponentRegistry::Register<Lamp>("Lamp");
    engine::ComponentRegistry::Register<Monitor>("Monitor");
    // Receiver and Releaser differ by a few letters in the middle, and a swap of the two texts
    // would build without complaint.
    engine::ComponentRegistry::Register<PenguinHatReceiver>("PenguinHatReceiver");
    engine::ComponentRegistry::Register<PenguinHatReleaser>("PenguinHatReleaser");
    engine::ComponentRegistry::Register<Radio>("Radio");
    // Registered apart from Radio, so an object that needs both has to name both.
    engine::ComponentRegistry::Register<Radio_Dance>("Radio_Dance");
    engine::ComponentRegistry::Register<Robot>("Robot");
    engine::ComponentRegistry::Register<RobotAnimator>("RobotAnimator");
    engine::ComponentRegistry::Register<Theatre>("Theatre");
    engine::ComponentRegistry::Register<TheatreCloud>("TheatreCloud");
    engine::ComponentRegistry::Register<Toy_Bubbles>("Toy_Bubbles");
    engine::ComponentRegistry::Register<Wand>("Wand");
    engine::ComponentRegistry::Register<WallDecoration>("WallDecoration");
    // A type of its own beside CaptureCharacter, which is registered with the character classes
    // below. Data must name the one it means.
    engine::ComponentRegistry::Register<ToiletCaptureCharacter>("ToiletCaptureCharacter");
    engine::ComponentRegistry::Register<Swing>("Swing");
    engine::ComponentRegistry::Register<Rocker>("Rocker");
    engine::ComponentRegistry::Register<Skate>("Skate");
    engine::ComponentRegistry::Register<Train>("Train");
    engine::ComponentRegistry::Register<PlaygroundChair>("PlaygroundChair");
    engine::ComponentRegistry::Register<Ride>("Ride");
    engine::ComponentRegistry::Register<SceneController>("SceneController");
    engine::ComponentRegistry::Register<RoomController>("RoomController");
    engine::ComponentRegistry::Register<RoomChangeCarry>("RoomChangeCarry");
    engine::ComponentRegistry::Register<RoomKeyShortcut>("RoomKeyShortcut");
    engine::ComponentRegistry::Register<InteractableWearable>("InteractableWearable");
    // Character is a component, while CharacterData and CharacterCloth above are data assets. The
    // shared prefix says nothing about which registry a type belongs to.
    engine::ComponentRegistry::Register<Character>("Character");
    engine::ComponentRegistry::Register<CharacterPose>("CharacterPose");
    engine::ComponentRegistry::Register<CharacterReceiver>("CharacterReceiver");
    engine::ComponentRegistry::Register<ReleaseWearable>("ReleaseWearable");
    engine::ComponentRegistry::Register<CaptureCharacter>("CaptureCharacter");
    engine::ComponentRegistry::Register<CaptureCharacterTouch>("CaptureCharacterTouch");
    // The rest of the CharacterSelection types are registered later, after the menu classes. Look
    // in both places when adding or renaming one of them.
    engine::ComponentRegistry::Register<CharacterSelectionButton>("CharacterSelectionButton");
    engine::ComponentRegistry::Register<LoadingScreen>("LoadingScreen");
    engine::ComponentRegistry::Register<DriftUI>("DriftUI");
    engine::ComponentRegistry::Register<SmokePuffUI>("SmokePuffUI");
    engine::ComponentRegistry::Register<AdsOverlay>("AdsOverlay");
    engine::ComponentRegistry::Register<AdCloseButton>("AdCloseButton");
    engine::ComponentRegistry::Register<ConsentChoiceButton>("ConsentChoiceButton");
    engine::ComponentRegistry::Register<TimeBreakUI>("TimeBreakUI");
    engine::ComponentRegistry::Register<CountdownTimer>("CountdownTimer");
    engine::ComponentRegistry::Register<NativeAdPresenter>("NativeAdPresenter");
    engine::ComponentRegistry::Register<NativeAdClickArea>("NativeAdClickArea");
    engine::ComponentRegistry::Register<PanelLoadAds>("PanelLoadAds");
    engine::ComponentRegistry::Register<NetworkPopupManager>("NetworkPopupManager");
    engine::ComponentRegistry::Register<InteractableEatable>("InteractableEatable");
    // Here Receiver comes last, the other way round from ReceiverCluster two lines below.
    engine::ComponentRegistry::Register<ServingReceiver>("ServingReceiver");
    engine::ComponentRegistry::Register<InteractableCluster>("InteractableCluster");
    engine::ComponentRegistry::Register<ReceiverCluster>("ReceiverCluster");
    engine::ComponentRegistry::Register<DragAndDropFromCluster>("DragAndDropFromCluster");
    engine::ComponentRegistry::Register<InteractableDisposable>("InteractableDisposable");
    engine::ComponentRegistry::Register<InteractableMusicInstrument>("InteractableMusicInstrument");
    engine::ComponentRegistry::Register<Menu>("Menu");
    engine::ComponentRegistry::Register<MenuToRoom>("MenuToRoom");
    engine::ComponentRegistry::Register<MenuNavigation>("MenuNavigation");
    engine::ComponentRegistry::Register<MenuObject>("MenuObject");
    engine::ComponentRegistry::Register<MenuObjectSpin>("MenuObjectSpin");
    engine::ComponentRegistry::Register<MenuCloud>("MenuCloud");
    // The text repeats the spelling of the class. A rename has to change the header, the class,
    // this text and the data that uses the name in one step.
    engine::ComponentRegistry::Register<MenuEnviroment>("MenuEnviroment");
    // ButtonPlay here and PlayButton at the end of the list are two different classes with the
    // same words turned round.
    engine::ComponentRegistry::Register<ButtonPlay>("ButtonPlay");
    engine::ComponentRegistry::Register<ButtonScale>("ButtonScale");
    engine::ComponentRegistry::Register<BackToMenu>("BackToMenu");
    engine::ComponentRegistry::Register<ChangeRoomUI>("ChangeRoomUI");
    engine::ComponentRegistry::Register<CharacterSelectionDock>("CharacterSelectionDock");
    // This name is the beginning of the next one. They are two entries with their own types, so
    // each text has to be written out in full.
    engine::ComponentRegistry::Register<CharacterSelectionButtonTouch>("CharacterSelectionButtonTouch");
    engine::ComponentRegistry::Register<CharacterSelectionButtonTouchDetector>("CharacterSelectionButtonTouchDetector");
    engine::ComponentRegistry::Register<CharacterSelectionDetector>("CharacterSelectionDetector");
    engine::ComponentRegistry::Register<CharacterSelectionArrowTouchDetector>("CharacterSelectionArrowTouchDetector");
    engine::ComponentRegistry::Register<CharacterSelectionDockSlider>("CharacterSelectionDockSlider");
    engine::ComponentRegistry::Register<GameDelegate>("GameDelegate");
    // The longer of the two similar names: Intro is registered near the top.
    engine::ComponentRegistry::Register<Introduction>("Introduction");
    engine::ComponentRegistry::Register<GameUIManager>("GameUIManager");
    engine::ComponentRegistry::Register<GameTitleController>("GameTitleController");
    engine::ComponentRegistry::Register<ButtonFeedback>("ButtonFeedback");
    engine::ComponentRegistry::Register<AndroidButtonController>("AndroidButtonController");
    // The last of the named types. No call here hands anything to the next, so a new component
    // line can stand beside its relatives instead of at the end.
    engine::ComponentRegistry::Register<PlayButton>("PlayButton");

    // Looked up without the singleton, which would log an error for every
    // dump taken before the persistent scene exists.
    engine::StateDump::gameState = []() -> engine::Json {
        // The hook captures nothing and asks for the current world on every call. It therefore
        // follows a change of world and never holds a pointer to one that has been destroyed.
        engine::World* world = engine::World::TryCurrent();
        // The search is skipped when there is no world, as it would need one to call. With a
        // world, it looks for a manager at the time of the dump, so one created long after
        // registration is still found.
        const GameManager* manager = world ? world->FindObjectOfType<GameManager>() : nullptr;
        // Having no world and having a world without a manager both end here and give the same
        // empty JSON value, so a dump does not tell them apart.
        if (!manager) return nullptr;
        // Writes the state by its name, not its number, so a dump stays readable and does not
        // depend on the numeric values of the enum.
        return engine::EnumName(manager->gameState());
    };
}

} // namespace game
