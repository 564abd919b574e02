#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "kit/LanguageKit.h"

namespace BramwickKit {

/// Keeps a picture in the current language: the sprite renderer on its
/// object if there is one, else its UI image. Pictures here are the
/// engine's named shapes; a name the sprite renderer has no shape for
/// leaves its shape as it was.
class ChangeImageWithLanguage : public engine::Component {
public:
    static void Fields(engine::FieldTable<ChangeImageWithLanguage>& t);

    std::string englishSprite;
    std::string spanishSprite;
    std::string portugueseSprite;

    void Start() override;
    void OnDestroy() override;

    /// Shows the picture of `language`; a language without one changes nothing.
    void ApplyLanguage(SupportedLanguage language);

private:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::ui::Image> image;
    engine::Ref<LanguageKit> subscribedKit;
};

} // namespace BramwickKit
