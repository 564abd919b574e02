/*
 * Polls the current ads client every frame and mirrors its state into scene widgets, instead of
 * listening for callbacks. A refresh handles the consent card first, then the full-screen card,
 * and last sorts the visible banners into an anchored slot and a free-placed slot. Sizes arrive in
 * dp and are converted to canvas units before a widget is placed. The three state fields are
 * rewritten on each refresh and drive nothing between frames. Widget references are checked before
 * use, so a scene may leave some unset.
 */
#include "game/ads/AdsOverlay.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "services/sdk/IAdsSdk.h"

using engine::Vector2;
using services::sdk::AdPosition;
using services::sdk::BannerInfo;

namespace {

/// Anchor and pivot of a banner anchored at `position`.
Vector2 AnchorOf(AdPosition position) {
    switch (position) {
    case AdPosition::Top: return {0.5f, 1.0f};
    case AdPosition::Bottom: return {0.5f, 0.0f};
    case AdPosition::TopLeft: return {0.0f, 1.0f};
    case AdPosition::TopRight: return {1.0f, 1.0f};
    case AdPosition::BottomLeft: return {0.0f, 0.0f};
    case AdPosition::BottomRight: return {1.0f, 0.0f};
    case AdPosition::Center: return {0.5f, 0.5f};
    }
    // Reached only by a value outside the cases above; it falls back to bottom centre.
    return {0.5f, 0.0f};
}

// Using one point for both anchors makes the size delta the widget's full size; with anchors
// apart, the parent's size would be added to it. The pivot at the same point makes `position` the
// offset from there.
void Place(engine::RectTransform& rt, Vector2 anchor, Vector2 position, Vector2 size) {
    rt.SetAnchorMin(anchor);
    rt.SetAnchorMax(anchor);
    rt.SetPivot(anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
}

// Called every frame, so it touches the object only when its state really changes.
void Show(engine::RectTransform* rt, bool on) {
    if (rt && rt->gameObject()->activeSelf() != on) rt->gameObject()->SetActive(on);
}

} // namespace

void AdsOverlay::Fields(engine::FieldTable<AdsOverlay>& t) {
    t.Field("canvas", &AdsOverlay::canvas);
    t.Field("bannerStrip", &AdsOverlay::bannerStrip);
    t.Field("bannerLabel", &AdsOverlay::bannerLabel);
    t.Field("mediumRectangle", &AdsOverlay::mediumRectangle);
    t.Field("mediumRectangleLabel", &AdsOverlay::mediumRectangleLabel);
    t.Field("fullScreenAd", &AdsOverlay::fullScreenAd);
    t.Field("fullScreenTitle", &AdsOverlay::fullScreenTitle);
    t.Field("fullScreenDetail", &AdsOverlay::fullScreenDetail);
    t.Field("consentForm", &AdsOverlay::consentForm);
    t.Field("consentTitle", &AdsOverlay::consentTitle);
    t.Field("consentText", &AdsOverlay::consentText);
    t.Field("consentChoices", &AdsOverlay::consentChoices);
    t.State("shownFormat", &AdsOverlay::shownFormat);
    t.State("consentShown", &AdsOverlay::consentShown);
    t.State("visibleBanners", &AdsOverlay::visibleBanners);
}

void AdsOverlay::Awake() {
    // The root is kept, not just this object, so the rest of the overlay's hierarchy survives with
    // it.
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
    Refresh();
}

void AdsOverlay::Update() { Refresh(); }

float AdsOverlay::CanvasUnitsPerDp() const {
    // A dp is 1/160 inch: at 320 dpi and a canvas scale of 2, one dp is 320 / 160 / 2 = 1 canvas
    // unit. An unknown dpi or a missing or zero scale gets a fallback, which also avoids dividing
    // by zero.
    const float dpi = engine::Screen::dpi > 0 ? engine::Screen::dpi : engine::Screen::DefaultDpi;
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
    return dpi / 160.0f / scale;
}

void AdsOverlay::RefreshConsentForm() {
    const std::optional<services::sdk::ConsentFormInfo> form = services::sdk::AdsClients::Current().consent().ShownForm();
    consentShown = form.has_value();
    Show(consentForm.get(), consentShown);
    // With no form the old texts stay in place, unseen because the card is already off.
    if (!form) return;
    if (consentTitle) consentTitle->text = form->title;
    if (consentText) consentText->text = form->text;
    // The loop runs over the labels, not the form's choices: with three labels and two choices the
    // third button is hidden, while a choice beyond the last label gets no button.
    for (std::size_t i = 0; i < consentChoices.size(); ++i) {
        engine::ui::Text* label = consentChoices[i].get();
        if (!label) continue;
        // A button beyond the form's choices is not offered.
        const bool offered = i < form->choices.size();
        if (offered) label->text = form->choices[i];
        // The label's parent is the button, so switching it off removes the tap target along with
        // the text.
        engine::Transform* button = label->transform()->parent();
        if (button && button->gameObject()->activeSelf() != offered) button->gameObject()->SetActive(offered);
    }
}

void AdsOverlay::Refresh() {
    RefreshConsentForm();
    // Whatever SDK the world uses: a phone's draws its own views and reports none.
    services::sdk::IAdsSdk& sdk = services::sdk::AdsClients::Current().ads();
    const std::optional<services::sdk::ShownAdInfo> shown = sdk.ShownAd();
    shownFormat = shown ? shown->format : std::string();
    Show(fullScreenAd.get(), shown.has_value());
    if (shown) {
        if (fullScreenTitle) fullScreenTitle->text = shown->format + " ad";
        if (fullScreenDetail) fullScreenDetail->text = "Placement " + shown->adUnitId;
    }

    std::optional<BannerInfo> banner, rectangle;
    visibleBanners = 0;
    for (const BannerInfo& info : sdk.Banners()) {
        if (!info.visible) continue;
        ++visibleBanners;
        // Anchored views are banners; views placed at a point are medium rectangles.
        std::optional<BannerInfo>& slot = info.position ? banner : rectangle;
        // The first visible view of each kind takes the slot; later ones are counted in
        // visibleBanners but not drawn.
        if (!slot) slot = info;
    }

    const float k = CanvasUnitsPerDp();
    Show(bannerStrip.get(), banner.has_value());
    if (banner && bannerStrip) {
        const Vector2 anchor = AnchorOf(*banner->position);
        // Offset zero puts the banner flush with its edge or corner, as pivot and anchor agree. A
        // 320 x 50 dp banner with k = 2 becomes 640 x 100 units.
        Place(*bannerStrip, anchor, {0, 0}, {banner->size.width * k, banner->size.height * k});
        if (bannerLabel) bannerLabel->text = "Ad  " + banner->adUnitId;
    }
    Show(mediumRectangle.get(), rectangle.has_value());
    if (rectangle && mediumRectangle) {
        // The position is measured from the top left with y growing downwards, while canvas y
        // grows upwards, hence the minus: x = 10, y = 100 with k = 2 lands at (20, -200).
        Place(*mediumRectangle, {0.0f, 1.0f}, {rectangle->x * k, -rectangle->y * k},
              {rectangle->size.width * k, rectangle->size.height * k});
        if (mediumRectangleLabel) mediumRectangleLabel->text = "Ad  " + rectangle->adUnitId;
    }
}
