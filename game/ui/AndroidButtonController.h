#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "kit/LocalizedTextCollection.h"

/// The system back key, wherever it is placed: it closes the popup on
/// screen, else leaves play for the title, else offers to quit from the
/// title. Ignored while a load runs and in the intro and paused states.
class AndroidButtonController : public engine::Component {
public:
    static void Fields(engine::FieldTable<AndroidButtonController>& t);

    using Texts = engine::Ref<BramwickKit::LocalizedTextCollection>;
    Texts quitGameTitle;
    Texts quitGameQuestion;
    Texts quitGameAffirmative; ///< right button: quits
    Texts quitGameNegative;    ///< left button: closes the dialog

    void Start() override;
    void Update() override;

    /// What one press of the back key does.
    void OnBackKey();

private:
    void OfferToQuit();
    /// The quit dialog, still on screen or parked, in the new language.
    void FollowLanguage();

    std::string shownTitle; ///< the title the quit dialog was opened with
};
