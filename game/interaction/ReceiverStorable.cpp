/*
 * Keeps the slot bookkeeping of a container: for each size class a list of destination transforms
 * with a parallel list of free flags, plus a count and the one size now held. Awake builds the
 * flags and takes in the starting objects; a drop finds the lowest free slot, marks it taken and
 * sends the object there; a release frees the slot through the index the object carries in
 * OrderInReceiver. When the count falls back to zero the held size returns to NULL_, which opens
 * the container to other sizes. Until Awake has run the flag lists are empty, so no drop can find
 * a slot.
 */
#include "game/interaction/ReceiverStorable.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "game/interaction/IReceiverStorableEvents.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/InteractableStorable.h"
#include "game/props/Door.h"

void ReceiverStorable::Fields(engine::FieldTable<ReceiverStorable>& t) {
    using R = ReceiverStorable;
    t.Field("DestinationsSmall", &R::DestinationsSmall);
    t.Field("DestinationsMedium", &R::DestinationsMedium);
    t.Field("DestinationsBig", &R::DestinationsBig);
    t.Field("InteractablesStoredOnStart", &R::InteractablesStoredOnStart);
    t.Field("OwnerDoor", &R::OwnerDoor);
    t.Field("ReleasePositionInZ", &R::ReleasePositionInZ);
    t.Field("IsCovered", &R::IsCovered);
    t.Field("AllowExtraLarge", &R::AllowExtraLarge);
    t.State("AvailableSpacesSmall", &R::AvailableSpacesSmall);
    t.State("AvailableSpacesMedium", &R::AvailableSpacesMedium);
    t.State("AvailableSpacesBig", &R::AvailableSpacesBig);
    // Registered through the component reference, because the interface pointer beside it is a raw
    // pointer that is only used while this reference is set.
    t.State("eventsReceiver", &R::eventsReceiverOwner);
    t.State("numInteractablesStored", &R::numInteractablesStored);
    t.State("storedInteractableSize", &R::storedInteractableSize);
    t.Check("InteractablesStoredOnStart", &R::CheckStoredOnStart);
}

// Extra-large objects share the big list, so each one uses up a big slot. The result is null for
// NULL_, so a caller must test it unless GetFreePosition has already found a slot for that size.
const std::vector<engine::Ref<engine::Transform>>* ReceiverStorable::DestinationsFor(StorableSize size) const {
    switch (size) {
    case StorableSize::SMALL: return &DestinationsSmall;
    case StorableSize::MEDIUM: return &DestinationsMedium;
    case StorableSize::BIG:
    case StorableSize::EXTRA_LARGE: return &DestinationsBig;
    case StorableSize::NULL_: break;
    }
    return nullptr;
}

// Must group the sizes just as DestinationsFor does, since an index found in one list is used in
// the other.
std::vector<bool>* ReceiverStorable::AvailableFor(StorableSize size) {
    switch (size) {
    case StorableSize::SMALL: return &AvailableSpacesSmall;
    case StorableSize::MEDIUM: return &AvailableSpacesMedium;
    case StorableSize::BIG:
    case StorableSize::EXTRA_LARGE: return &AvailableSpacesBig;
    case StorableSize::NULL_: break;
    }
    return nullptr;
}

// Entry i takes slot i of its own size, so a list longer than that size's
// slots would mark a slot that does not exist.
std::string ReceiverStorable::CheckStoredOnStart() const {
    for (std::size_t i = 0; i < InteractablesStoredOnStart.size(); ++i) {
        const InteractableStorable* storable = InteractablesStoredOnStart[i].get();
        // An empty entry is skipped but still counts: the entries after it keep their own index
        // and are not moved up.
        if (!storable) continue;
        const auto* slots = DestinationsFor(storable->Size);
        std::size_t count = slots ? slots->size() : 0;
        // With one small slot and two small entries, entry 1 meets a count of 1 and is reported. A
        // small entry 0 followed by a medium entry 1 needs two medium slots, and medium slot 0
        // then stays free.
        if (i >= count)
            return "[" + std::to_string(i) + "] takes slot " + std::to_string(i) + " of its size " +
                   engine::EnumName(storable->Size) + ", which has " + std::to_string(count) + " slots";
    }
    return {};
}

void ReceiverStorable::Awake() {
    // The flags get the length of their destination lists, so one index is valid in both.
    AvailableSpacesSmall.assign(DestinationsSmall.size(), true);
    AvailableSpacesMedium.assign(DestinationsMedium.size(), true);
    AvailableSpacesBig.assign(DestinationsBig.size(), true);
    for (std::size_t i = 0; i < InteractablesStoredOnStart.size(); ++i) {
        InteractableStorable* storable = InteractablesStoredOnStart[i].get();
        if (!storable) continue;
        std::vector<bool>* free = AvailableFor(storable->Size);
        // The same rule as CheckStoredOnStart, applied again here because the flag write below
        // would otherwise run past the end of the list.
        if (!free || i >= free->size()) {
            engine::Debug::LogError("[ReceiverStorable] " + gameObject()->Path() + ": stored-on-start entry " +
                                    std::to_string(i) + " has no slot " + std::to_string(i) + " of size " +
                                    engine::EnumName(storable->Size) + "; left out");
            continue;
        }
        storable->SetOwners(this, OwnerDoor.get());
        // The object is stored at its own current position; the destination transform of its slot
        // is not read here.
        storable->StoreInPosition(storable->transform()->position(), true);
        storable->OrderInReceiver = static_cast<std::int32_t>(i);
        (*free)[i] = false;
        ++numInteractablesStored;
        storedInteractableSize = storable->Size;
    }
}

int ReceiverStorable::GetFreePosition(StorableSize size) {
    // Without this test an extra-large object would be offered a big slot even where the container
    // does not allow that size.
    if (size == StorableSize::EXTRA_LARGE && !AllowExtraLarge) return -1;
    std::vector<bool>* free = AvailableFor(size);
    if (!free) return -1;
    for (std::size_t i = 0; i < free->size(); ++i)
        if ((*free)[i]) return static_cast<int>(i);
    return -1;
}

// An empty container takes any size but a disallowed extra-large one; after that only the exact
// held size fits. A container holding BIG refuses EXTRA_LARGE even when AllowExtraLarge is set,
// although both use the same slots.
bool ReceiverStorable::Refuses(StorableSize size) const {
    const StorableSize held = storedInteractableSize;
    if (held == StorableSize::NULL_) return size == StorableSize::EXTRA_LARGE && !AllowExtraLarge;
    if (size == StorableSize::EXTRA_LARGE && !AllowExtraLarge) return true;
    return held != size;
}

bool ReceiverStorable::OnDragEndedOverThis(Interactable* interactable) {
    InteractableStorable* storable = interactable ? interactable->InteractableStorable() : nullptr;
    if (!storable) return false;
    int slot = GetFreePosition(storable->Size);
    if (slot < 0) return false;
    storable->OrderInReceiver = slot;
    if (Refuses(storable->Size)) return false;
    // Dereferenced without a test: a slot of 0 or more proves that AvailableFor knew the size, and
    // DestinationsFor knows the same ones.
    const auto& destinations = *DestinationsFor(storable->Size);
    if (numInteractablesStored >= static_cast<std::int32_t>(destinations.size())) return false;
    const engine::Transform* destination = destinations[static_cast<std::size_t>(slot)].get();
    // Tested before the flag is cleared and the count raised, so a slot without a transform is not
    // marked as taken.
    if (!destination) {
        engine::Debug::LogError("[ReceiverStorable] " + gameObject()->Path() + ": slot " + std::to_string(slot) +
                                " has no destination");
        return false;
    }
    (*AvailableFor(storable->Size))[static_cast<std::size_t>(slot)] = false;
    storedInteractableSize = storable->Size;
    // A slot in a drawer carries what is put there in and out with it.
    if (engine::Transform* moving = OwnerDoor ? OwnerDoor->DoorTransform.get() : nullptr;
        moving && destination->IsChildOf(moving))
        storable->transform()->SetParent(moving, true);
    storable->SetOwners(this, OwnerDoor.get());
    storable->StoreInPosition(destination->position(), false);
    ++numInteractablesStored;
    // Told last, so the listener already sees the new count, held size and owners.
    if (eventsReceiverOwner && eventsReceiver) eventsReceiver->OnStoredInteractable(interactable);
    return true;
}

// A receiver that is not a component, or a null one, leaves the owner empty, and both places that
// notify then stay silent.
void ReceiverStorable::SetEventsReceiver(IReceiverStorableEvents* receiver) {
    eventsReceiver = receiver;
    eventsReceiverOwner = dynamic_cast<engine::Component*>(receiver);
}

void ReceiverStorable::OnReleasedStorable(Interactable* interactable) {
    InteractableStorable* storable = interactable ? interactable->InteractableStorable() : nullptr;
    --numInteractablesStored;
    if (storable) {
        std::vector<bool>* free = AvailableFor(storable->Size);
        // An index of -1 or one past the list touches no flag.
        if (free && storable->OrderInReceiver >= 0 &&
            storable->OrderInReceiver < static_cast<std::int32_t>(free->size()))
            (*free)[static_cast<std::size_t>(storable->OrderInReceiver)] = true;
        storable->OrderInReceiver = -1;
    }
    // With two big objects inside, the first release leaves a count of 1 and the size BIG; the
    // second brings it to 0 and clears the size.
    if (numInteractablesStored <= 0) storedInteractableSize = StorableSize::NULL_;
    if (eventsReceiverOwner && eventsReceiver) eventsReceiver->OnReleasedInteractable(interactable);
}
