/*
 * Turns the text of each `ads.*` and `consent.*` runner setting into shared static values, and
 * turns those values into the result of each load request. A setter parses into a local value,
 * checks it and only then stores it, so refused text returns false and leaves the earlier setting
 * in place. Three of the registered names store nothing: they act at once on the running world's
 * ads SDK or consent service, and so are refused while no world runs.
 */
#include "services/sdk/LocalAdsSettings.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/RunnerSettings.h"
#include "engine/time/Random.h"
#include "services/sdk/LocalAdsSdk.h"

namespace services::sdk {
namespace {

/// The running world's local SDK; null before a world runs.
LocalAdsSdk* RunningSdk() { return engine::World::TryCurrent() ? LocalAdsSdk::Current() : nullptr; }

// Accepts text only when the whole of it is one number: from_chars must succeed and stop exactly
// at the end. "2.5s", " 2", "+2" and empty text are all refused, as is a value too large for N.
// `out` is written only on success.
template <class N>
bool ParseNumber(std::string_view text, N& out) {
    N value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // from_chars also reads "inf" and "nan". NaN must stop here because every comparison with it
    // is false, so the callers' range checks would let it through.
    if constexpr (std::is_floating_point_v<N>)
        if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ParseSeconds(std::string_view text, double& out) {
    double value = 0;
    if (!ParseNumber(text, value) || value < 0) return false;
    out = value;
    return true;
}

// Case-sensitive: "Yes" gives nullopt, which callers can tell apart from a readable "no".
std::optional<bool> ParseYesNo(std::string_view text) {
    if (text == "yes" || text == "true" || text == "1") return true;
    if (text == "no" || text == "false" || text == "0") return false;
    return std::nullopt;
}

bool SetFlag(std::string_view text, bool& out) {
    auto value = ParseYesNo(text);
    // Tests whether a value was read, not the value itself; "no" gets past this and stores false.
    if (!value) return false;
    out = *value;
    return true;
}

// Reads one script token. A plain "fail" keeps the default code 3 and "No fill"; "fail:2" gives
// code 2 with "Load failed"; "fail:2:a:b" gives code 2 with the message "a:b", as only the first
// colon after the code separates.
std::optional<LocalAdsSettings::Outcome> ParseOutcome(std::string_view token) {
    if (token == "fill") return LocalAdsSettings::Outcome{true};
    // The fifth character must be a colon, so "failed" is not taken for "fail".
    if (token.substr(0, 4) != "fail" || (token.size() > 4 && token[4] != ':')) return std::nullopt;
    LocalAdsSettings::Outcome outcome{false};
    // At this length the token is either "fail" or "fail:"; the second promises a code and has
    // none, so it is refused.
    if (token.size() <= 5) return token.size() == 4 ? std::optional(outcome) : std::nullopt;
    std::string_view rest = token.substr(5);
    const auto colon = rest.find(':');
    if (!ParseNumber(rest.substr(0, colon), outcome.code)) return std::nullopt;
    outcome.message = colon == std::string_view::npos ? "Load failed" : std::string(rest.substr(colon + 1));
    return outcome;
}

} // namespace

// A scripted result wins over the fill rate and is used up by the call. Once the script is empty,
// the fill rate decides again.
LocalAdsSettings::Outcome LocalAdsSettings::NextOutcome() {
    if (!script.empty()) {
        Outcome next = script.front();
        script.pop_front();
        return next;
    }
    // Rates of 1 and 0 are settled without a draw, so they leave the random sequence as it was.
    // Between them a draw is made: at rate 0.3, a draw of 0.25 fills and 0.6 fails.
    if (fillRate >= 1.0) return Outcome{true};
    if (fillRate <= 0.0) return Outcome{false};
    return Outcome{engine::Random::value() < fillRate};
}

bool LocalAdsSettings::SetLoadSeconds(std::string_view value) { return ParseSeconds(value, loadSeconds); }
bool LocalAdsSettings::SetShowSeconds(std::string_view value) { return ParseSeconds(value, showSeconds); }

bool LocalAdsSettings::SetFillRate(std::string_view value) {
    double rate = 0;
    if (!ParseNumber(value, rate) || rate < 0 || rate > 1) return false;
    fillRate = rate;
    return true;
}

// Replaces the script rather than adding to it, and one bad token refuses the whole text. A comma
// ends a token, so a message can't contain one. "fill," is read as a single fill, while ",fill"
// and "fill,,fail" are refused for their empty token.
bool LocalAdsSettings::SetScript(std::string_view value) {
    std::deque<Outcome> parsed;
    while (!value.empty()) {
        const auto comma = value.find(',');
        auto outcome = ParseOutcome(value.substr(0, comma));
        if (!outcome) return false;
        parsed.push_back(*outcome);
        value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
    }
    script = std::move(parsed);
    return true;
}

// Whole numbers only: "2500.5" is refused because parsing stops at the point. 2500 micro-units are
// 0.0025 USD.
bool LocalAdsSettings::SetPaidMicros(std::string_view value) {
    std::int64_t micros = 0;
    if (!ParseNumber(value, micros) || micros < 0) return false;
    paidMicros = micros;
    return true;
}

bool LocalAdsSettings::SetInit(std::string_view value) {
    if (value != "ok" && value != "fail") return false;
    initFails = value == "fail";
    return true;
}

bool LocalAdsSettings::SetNativeAssets(std::string_view value) {
    if (value == "full") nativeAssets = NativeAssets::Full;
    else if (value == "norating") nativeAssets = NativeAssets::NoRating;
    else if (value == "nocta") nativeAssets = NativeAssets::NoCallToAction;
    else if (value == "text") nativeAssets = NativeAssets::TextOnly;
    else return false;
    return true;
}

bool LocalAdsSettings::SetConsentRequired(std::string_view value) { return SetFlag(value, consentRequired); }
bool LocalAdsSettings::SetConsentEarlier(std::string_view value) { return SetFlag(value, consentEarlier); }

bool LocalAdsSettings::SetConsentForm(std::string_view value) {
    if (value != "ask" && value != "ok" && value != "error") return false;
    // Both flags are written each time, so they are never set together by this setter; "ask"
    // clears both.
    consentFormFails = value == "error";
    consentFormAnswersItself = value == "ok";
    return true;
}

// The values are static and outlive a test, so a setting added to the struct needs a line here
// too, matching its initial value in the header.
void LocalAdsSettings::ResetForTests() {
    loadSeconds = DefaultLoadSeconds;
    fillRate = 1.0;
    script.clear();
    showSeconds = DefaultShowSeconds;
    paidMicros = DefaultPaidMicros;
    initFails = false;
    nativeAssets = NativeAssets::Full;
    consentRequired = false;
    consentEarlier = false;
    consentFormFails = false;
    consentFormAnswersItself = false;
}

// The defaults quoted in the help texts are plain text and must be kept in step with
// LocalAdsSettings by hand.
void RegisterLocalAdsSettings() {
    using engine::RunnerSettings;
    using S = LocalAdsSettings;
    RunnerSettings::Register("ads.latency", [](std::string_view v) { return S::SetLoadSeconds(v); },
                             "seconds before a load answers (default 0.5)");
    RunnerSettings::Register("ads.fill", [](std::string_view v) { return S::SetFillRate(v); },
                             "fill rate 0..1; unfilled loads fail with code 3 \"No fill\" (default 1)");
    RunnerSettings::Register("ads.script", [](std::string_view v) { return S::SetScript(v); },
                             "load results in request order: fill, fail, fail:CODE, fail:CODE:MESSAGE, comma-separated");
    RunnerSettings::Register("ads.showSeconds", [](std::string_view v) { return S::SetShowSeconds(v); },
                             "seconds a full-screen ad stays up before it closes itself (default 2)");
    RunnerSettings::Register("ads.paidMicros", [](std::string_view v) { return S::SetPaidMicros(v); },
                             "paid event value in micro-units of USD per impression (default 2500)");
    RunnerSettings::Register("ads.init", [](std::string_view v) { return S::SetInit(v); },
                             "ok or fail: how the SDK's initialisation ends (default ok)");
    RunnerSettings::Register("ads.native", [](std::string_view v) { return S::SetNativeAssets(v); },
                             "full, norating, nocta or text: the assets of the native ads loaded next (default full)");
    RunnerSettings::Register(
        "ads.appState",
        [](std::string_view v) {
            LocalAdsSdk* sdk = RunningSdk();
            if (!sdk || (v != "foreground" && v != "background")) return false;
            sdk->NotifyAppState(v == "foreground" ? AppState::Foreground : AppState::Background);
            return true;
        },
        "foreground or background: the app-state notifier reports it now");
    RunnerSettings::Register(
        "ads.close",
        [](std::string_view) {
            LocalAdsSdk* sdk = RunningSdk();
            // The value is ignored; the setting is accepted only if CloseShownAd returns true.
            return sdk && sdk->CloseShownAd();
        },
        "any value: closes the full-screen ad on screen now");
    RunnerSettings::Register("consent.required", [](std::string_view v) { return S::SetConsentRequired(v); },
                             "yes or no: the user's region needs the consent form (default no)");
    RunnerSettings::Register("consent.earlier", [](std::string_view v) { return S::SetConsentEarlier(v); },
                             "yes or no: consent was given in an earlier run (default no)");
    RunnerSettings::Register("consent.form", [](std::string_view v) { return S::SetConsentForm(v); },
                             "ask, ok or error: the consent form waits for a choice on its card, answers "
                             "\"consent\" by itself, or fails (default ask)");
    RunnerSettings::Register(
        "consent.answer",
        [](std::string_view v) {
            if (!engine::World::TryCurrent() || (v != "consent" && v != "noConsent")) return false;
            // The index follows the order of LocalConsentService::ChoiceNames: 0 is "consent", 1
            // is "noConsent". The answer goes to the current consent service through AdsClients,
            // so unlike the two `ads.*` actions it doesn't need the local SDK to be installed.
            return AdsClients::Current().consent().AnswerForm(v == "consent" ? 0 : 1);
        },
        "consent or noConsent: answers the consent form on screen now");
}

} // namespace services::sdk
