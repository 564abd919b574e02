#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "kit/LanguageKit.h"
#include "kit/LocalizedTextCollection.h"

namespace BramwickKit {

/// Keeps a text widget showing its collection's text in the current language.
class ChangeTextWithLanguage : public engine::Component {
public:
    static void Fields(engine::FieldTable<ChangeTextWithLanguage>& t);

    engine::Ref<LocalizedTextCollection> localizedTextCollection;
    engine::Ref<engine::ui::Text> uiText; ///< none: the text widget on this object

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void ShowText();
    void SubscribeToKit();
    engine::Ref<LanguageKit> subscribedKit;
};

} // namespace BramwickKit
