/*
 * Tests the local ads SDK and its consent service directly, without the mediation object: consent,
 * initialisation, app state reports, settings keys, load outcomes and the shipped placements.
 * Consent takes two steps, an information update and then a form if one is required, and the
 * update's answer arrives while frames run. The settings are static fields of LocalAdsSettings,
 * set directly or by key through RunnerSettings, which first needs the keys registered. The two
 * table tests of consent install a new consent service for each row, so that a decision made in
 * one row does not reach the next.
 */
#include <filesystem>
#include <optional>
#include <set>

#include "engine/platform/RunnerSettings.h"
#include "engine/scene/Resources.h"
#include "services/ServiceRegistration.h"
#include "tests/services/ads/AdsFixture.h"

using namespace adstest;
using engine::FrameLoop;
using services::sdk::ConsentStatus;
using services::sdk::LocalAdsSettings;

namespace {

class ServicesAdSdk : public AdsFixture {
protected:
    // Looked up at every call, because tests install another service while they run; a kept
    // reference could point to the replaced one.
    services::sdk::IConsentService& Consent() { return services::sdk::AdsClients::Current().consent(); }
    /// Update, then the form; the error texts of both steps.
    std::pair<std::optional<std::string>, std::optional<std::string>> Gather() {
        // The starting text separates three outcomes: "unanswered" means the callback did not run,
        // no value means success, and any other text is the error.
        std::optional<std::string> update = "unanswered", form = "unanswered";
        Consent().RequestConsentInfoUpdate([&](std::optional<std::string> e) {
            update = e;
            // The form step runs even if the update failed, so after an offline update only the
            // first result says something about the update.
            Consent().LoadAndShowConsentFormIfRequired([&](std::optional<std::string> f) { form = f; });
        });
        // The callbacks write to locals of this method, so both must have answered before it
        // returns. A form that waits for a choice therefore cannot be tested through Gather.
        FrameLoop::RunSeconds(1.0f);
        return {update, form};
    }
};

TEST_F(ServicesAdSdk, ConsentUnderTheSettings) {
    // The first three fields are the settings; `canBefore` is the permission before any update,
    // `after` the status once both steps are done.
    struct Case {
        bool required, earlier, formFails;
        bool canBefore;
        ConsentStatus after;
        bool formError;
    };
    const Case cases[] = {
        {false, false, false, false, ConsentStatus::NotRequired, false},
        {true, false, false, false, ConsentStatus::Obtained, false},
        {true, false, true, false, ConsentStatus::Required, true},
        {true, true, true, true, ConsentStatus::Obtained, false}, // earlier consent: no form shown
    };
    for (const Case& c : cases) {
        // Three digits in field order, for example "101" for consent required, none given earlier,
        // and a form that fails.
        SCOPED_TRACE(std::to_string(c.required) + std::to_string(c.earlier) + std::to_string(c.formFails));
        LocalAdsSettings::consentRequired = c.required;
        LocalAdsSettings::consentEarlier = c.earlier;
        LocalAdsSettings::consentFormFails = c.formFails;
        LocalAdsSettings::consentFormAnswersItself = true; // as a scripted run's `consent.form=ok`
        // Installed after the settings are in place, so the new service works under this row's
        // values from its start.
        services::sdk::AdsClients::Current().Install(std::shared_ptr<services::sdk::IConsentService>(
            std::make_shared<services::sdk::LocalConsentService>()));
        // Only the row with earlier consent may ask for ads already. Even where no consent is
        // required, that is known only after the update.
        EXPECT_EQ(Consent().CanRequestAds(), c.canBefore);
        const auto [update, form] = Gather();
        EXPECT_FALSE(update);
        EXPECT_EQ(form.has_value(), c.formError);
        EXPECT_EQ(Consent().GetConsentStatus(), c.after);
        // NotRequired and Obtained both allow ads. The row whose form fails stays at Required and
        // remains blocked.
        EXPECT_EQ(Consent().CanRequestAds(), c.after != ConsentStatus::Required);
    }
}

// Unless told to answer by itself, the form stays up until a choice is made:
// by the card's buttons (AnswerForm) or a script's `consent.answer`.
TEST_F(ServicesAdSdk, TheConsentFormWaitsForAChoiceAndEitherChoiceIsADecision) {
    // Makes the `consent.answer` key known, which the settings rows use in place of AnswerForm.
    services::RegisterServiceSettings();
    // Both ways of answering are paired with both choices. `choice` is the button's index and is
    // read only in the "form" rows; the others pass `how` as the setting's value.
    const struct {
        const char* how; ///< "form" answers through the interface, else the setting's value
        std::size_t choice;
        const char* recorded;
    } cases[] = {{"form", 0, "consent"}, {"form", 1, "noConsent"}, {"consent", 0, "consent"}, {"noConsent", 1, "noConsent"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.recorded);
        // Removes the records of the row before; otherwise the second row would find two where one
        // is expected.
        std::filesystem::remove(dir / services::sdk::AdsFile);
        LocalAdsSettings::consentRequired = true;
        services::sdk::AdsClients::Current().Install(std::shared_ptr<services::sdk::IConsentService>(
            std::make_shared<services::sdk::LocalConsentService>()));
        EXPECT_FALSE(Consent().ShownForm());
        EXPECT_FALSE(Consent().AnswerForm(0)) << "no form is up yet";
        EXPECT_FALSE(engine::RunnerSettings::Apply("consent.answer", "consent"));

        // Gather's own results would be gone before the answer comes.
        std::optional<std::string> update = "unanswered", form = "unanswered";
        Consent().RequestConsentInfoUpdate([&](std::optional<std::string> e) {
            update = e;
            Consent().LoadAndShowConsentFormIfRequired([&](std::optional<std::string> f) { form = f; });
        });
        FrameLoop::RunSeconds(1.0f);
        EXPECT_FALSE(update);
        EXPECT_EQ(form, "unanswered") << "the form answered by itself";
        EXPECT_EQ(Consent().GetConsentStatus(), ConsentStatus::Required);
        EXPECT_FALSE(Consent().CanRequestAds());
        const auto shown = Consent().ShownForm();
        ASSERT_TRUE(shown);
        EXPECT_FALSE(shown->title.empty());
        EXPECT_FALSE(shown->text.empty());
        EXPECT_EQ(shown->choices, (std::vector<std::string>{"Consent", "Do not consent"}));
        // The valid indexes are 0 and 1, so 2 is just past the end. A refused answer leaves the
        // form up and writes no record, as the next checks and the real answer show.
        EXPECT_FALSE(Consent().AnswerForm(2));
        EXPECT_FALSE(engine::RunnerSettings::Apply("consent.answer", "maybe"));
        EXPECT_TRUE(AdRecords("consent").empty());

        if (std::string(c.how) == "form") EXPECT_TRUE(Consent().AnswerForm(c.choice));
        else EXPECT_TRUE(engine::RunnerSettings::Apply("consent.answer", c.how));
        // No frame runs between the answer and this check, so the form's callback is called from
        // inside the answering call.
        EXPECT_EQ(form, std::nullopt);
        EXPECT_FALSE(Consent().ShownForm());
        // Declining gives Obtained too: the status says that a decision was made, and only the
        // record says which one.
        EXPECT_EQ(Consent().GetConsentStatus(), ConsentStatus::Obtained);
        EXPECT_TRUE(Consent().CanRequestAds());
        EXPECT_FALSE(Consent().AnswerForm(0)) << "answered twice";
        const auto records = AdRecords("consent");
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0]["choice"], c.recorded);
    }
}

TEST_F(ServicesAdSdk, ConsentUpdateFailsOffline) {
    Offline();
    // `form` is left unchecked, because Gather goes on to the form step even after a failed
    // update.
    const auto [update, form] = Gather();
    EXPECT_TRUE(update);
    EXPECT_FALSE(Consent().CanRequestAds());
}

TEST_F(ServicesAdSdk, InitialisationGivesTheAdapterMapOrNothing) {
    // Failure comes first, so the second pass also shows that a failed attempt does not stop a
    // later one.
    for (bool fails : {true, false}) {
        LocalAdsSettings::initFails = fails;
        std::optional<services::sdk::InitializationStatus> status;
        // Needed beside `status`, which is empty both before the answer and after a failure.
        bool answered = false;
        Sdk().Initialize([&](std::optional<services::sdk::InitializationStatus> s) {
            answered = true;
            status = std::move(s);
        });
        EXPECT_FALSE(answered); // never from inside the call
        FrameLoop::RunSeconds(0.5f);
        ASSERT_TRUE(answered);
        ASSERT_EQ(status.has_value(), !fails);
        if (status) {
            EXPECT_EQ(status->adapterStatusMap.at("LocalAds").state, services::sdk::AdapterState::Ready);
        }
    }
}

TEST_F(ServicesAdSdk, AppStateNotifierReachesSubscribers) {
    services::RegisterServiceSettings();
    std::vector<services::sdk::AppState> seen;
    Sdk().AppStateChanged.Add([&](services::sdk::AppState s) { seen.push_back(s); });
    EXPECT_TRUE(engine::RunnerSettings::Apply("ads.appState", "background"));
    EXPECT_TRUE(engine::RunnerSettings::Apply("ads.appState", "foreground"));
    EXPECT_FALSE(engine::RunnerSettings::Apply("ads.appState", "sideways"));
    EXPECT_EQ(seen, (std::vector{services::sdk::AppState::Background, services::sdk::AppState::Foreground}));
}

TEST_F(ServicesAdSdk, TheAppsFocusDrivesTheNotifier) {
    // The `focus` key belongs to the engine's built-in settings, not to the service settings used
    // in the test above.
    engine::RunnerSettings::RegisterBuiltins();
    std::vector<services::sdk::AppState> seen;
    Sdk().AppStateChanged.Add([&](services::sdk::AppState s) { seen.push_back(s); });
    EXPECT_TRUE(engine::RunnerSettings::Apply("focus", "yes")); // already focused: no report
    EXPECT_TRUE(engine::RunnerSettings::Apply("focus", "no"));
    engine::Application::SetFocus(false); // minimised while unfocused: still one report
    EXPECT_FALSE(engine::Application::isFocused());
    EXPECT_TRUE(engine::RunnerSettings::Apply("focus", "yes"));
    EXPECT_FALSE(engine::RunnerSettings::Apply("focus", "maybe"));
    EXPECT_TRUE(engine::Application::isFocused());
    // Five requests give two reports: "yes" changes nothing, "no" reports Background, the repeated
    // loss of focus is silent, "yes" reports Foreground and "maybe" is refused.
    EXPECT_EQ(seen, (std::vector{services::sdk::AppState::Background, services::sdk::AppState::Foreground}));
}

TEST_F(ServicesAdSdk, SettingsAcceptGoodValuesAndKeepOldOnesOtherwise) {
    services::RegisterServiceSettings();
    struct Case {
        const char* key;
        const char* value;
        bool accepted;
    };
    // Rows are applied in order, so a refused value can follow a good one for the same key:
    // latency 1.5 and then -1. The checks after the loop show that the good value stayed.
    const Case cases[] = {
        {"ads.latency", "1.5", true},     {"ads.latency", "-1", false},   {"ads.fill", "0.25", true},
        {"ads.fill", "2", false},         {"ads.showSeconds", "x", false}, {"ads.paidMicros", "100", true},
        {"ads.init", "maybe", false},     {"consent.required", "yes", true}, {"consent.form", "later", false}, {"consent.form", "ask", true},
        {"ads.script", "fill,fail,fail:2,fail:0:Internal", true},         {"ads.script", "fill,sometimes", false},
        {"ads.script", "fail:", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::RunnerSettings::Apply(c.key, c.value), c.accepted) << c.key << "=" << c.value;
    EXPECT_DOUBLE_EQ(LocalAdsSettings::loadSeconds, 1.5);
    EXPECT_DOUBLE_EQ(LocalAdsSettings::fillRate, 0.25);
    EXPECT_EQ(LocalAdsSettings::paidMicros, 100);
    EXPECT_TRUE(LocalAdsSettings::consentRequired);
    ASSERT_EQ(LocalAdsSettings::script.size(), 4u); // the rejected scripts left the good one
    EXPECT_TRUE(LocalAdsSettings::script[0].fill);
    // A plain "fail" gets code 3, "fail:2" sets the code, and a third part such as "Internal" sets
    // the message.
    EXPECT_EQ(LocalAdsSettings::script[1].code, 3);
    EXPECT_EQ(LocalAdsSettings::script[2].code, 2);
    EXPECT_EQ(LocalAdsSettings::script[3].message, "Internal");
}

TEST_F(ServicesAdSdk, FillRateDecidesFromTheSeededGenerator) {
    LocalAdsSettings::fillRate = 0.5;
    int filled = 0;
    for (int i = 0; i < 400; ++i) filled += LocalAdsSettings::NextOutcome().fill ? 1 : 0;
    // At a rate of 0.5, 400 draws give about 200 fills with a standard deviation of 10. The limits
    // lie eight deviations away, so they catch a wrong rate and not an unlucky seed.
    EXPECT_GT(filled, 120);
    EXPECT_LT(filled, 280);
    LocalAdsSettings::fillRate = 0;
    EXPECT_FALSE(LocalAdsSettings::NextOutcome().fill);
}

TEST_F(ServicesAdSdk, ShippedPlacementsLoadAsTheAdConfigListAsset) {
    services::RegisterServiceComponents();
    auto* list = engine::Resources::Load<services::AdConfigList>("AdConfigList");
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->adUnits.empty());
    std::set<std::string> names;
    std::set<AdType> formats;
    for (const auto& c : list->adUnits) {
        // insert returns false in `second` for a name already in the set, so this fails on a
        // duplicate placement name.
        EXPECT_TRUE(names.insert(c.adName).second) << c.adName;
        EXPECT_FALSE(c.adUnitId.empty()) << c.adName;
        formats.insert(c.adType);
    }
    EXPECT_EQ(formats.size(), 7u); // one placement at least of every format
}

} // namespace
