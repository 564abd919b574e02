/*
 * Turns an event's listener records into readable names and lays them out as the kits' debug text.
 */
#include "kit/ListedEvent.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace BramwickKit {

std::vector<std::string> ListenerTexts(const std::vector<ListenerRecord>& records) {
    std::vector<std::string> out;
    for (const ListenerRecord& w : records) {
        // Tells a subscription made without an owner, listed as "null", from one whose owner has
        // since been destroyed, which is skipped below.
        if (!w.owned) {
            out.emplace_back("null");
            continue;
        }
        const engine::Object* o = w.owner ? w.owner->object : nullptr;
        if (!o) continue; // its owner is gone, so is the subscription
        // Components are named after their game object: a SoundKit on an object called "Audio"
        // reads "Audio (SoundKit)". With no game object, the part before the bracket stays empty.
        if (const auto* c = dynamic_cast<const engine::Component*>(o))
            out.push_back((c->gameObject() ? c->gameObject()->name() : std::string()) + " (" + c->type().name + ")");
        else if (dynamic_cast<const engine::GameObject*>(o))
            out.push_back(o->name() + " (GameObject)");
        else
            out.push_back(o->name() + " (" + engine::ShortTypeName(typeid(*o)) + ")");
    }
    return out;
}

std::string ListenersLine(const std::string& headline, const std::vector<std::string>& listeners) {
    // Without listeners, the headline and the two list lines still appear with nothing between
    // them.
    std::string text = "<color=green>" + headline + "</color>\nList of Delegates Listening:\n";
    for (const std::string& who : listeners) text += " ---> " + who + "\n";
    return text + "End of Delegates List";
}

} // namespace BramwickKit
