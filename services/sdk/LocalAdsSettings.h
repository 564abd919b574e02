#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace services::sdk {

/// How the local ads SDK and consent service answer, as the runner settings
/// (`ads.*`, `consent.*`) chose it. The defaults fill every request after a
/// short fixed latency and need no consent, so every run starts alike.
struct LocalAdsSettings {
    static constexpr double DefaultLoadSeconds = 0.5;
    static constexpr double DefaultShowSeconds = 2.0;
    static constexpr std::int64_t DefaultPaidMicros = 2500;
    /// Latency of initialisation, the consent update and the consent form.
    static constexpr double CallSeconds = 0.2;

    /// One scripted load result.
    struct Outcome {
        bool fill = true;
        int code = 3;
        std::string message = "No fill";
    };

    /// Which assets a native ad carries: all; all but the rating; all but
    /// the call to action; a headline alone.
    enum class NativeAssets { Full, NoRating, NoCallToAction, TextOnly };

    static inline double loadSeconds = DefaultLoadSeconds;
    static inline double fillRate = 1.0;
    /// Consumed one per load request, before the fill rate is asked.
    static inline std::deque<Outcome> script;
    static inline double showSeconds = DefaultShowSeconds;
    static inline std::int64_t paidMicros = DefaultPaidMicros;
    static inline bool initFails = false;
    static inline NativeAssets nativeAssets = NativeAssets::Full;

    static inline bool consentRequired = false;
    /// Consent given in an earlier run: ads may be requested from the start.
    static inline bool consentEarlier = false;
    static inline bool consentFormFails = false;
    /// The form answers "consent" by itself instead of waiting for a choice.
    static inline bool consentFormAnswersItself = false;

    /// The result of the next load request; draws from the run's generator
    /// only when the fill rate is below 1.
    static Outcome NextOutcome();

    static bool SetLoadSeconds(std::string_view value);
    static bool SetFillRate(std::string_view value);
    /// Comma-separated `fill`, `fail`, `fail:CODE` or `fail:CODE:MESSAGE`;
    /// empty clears the script.
    static bool SetScript(std::string_view value);
    static bool SetShowSeconds(std::string_view value);
    static bool SetPaidMicros(std::string_view value);
    static bool SetInit(std::string_view value);
    /// `full`, `norating`, `nocta` or `text`.
    static bool SetNativeAssets(std::string_view value);
    static bool SetConsentRequired(std::string_view value);
    static bool SetConsentEarlier(std::string_view value);
    /// `ask` (waits for a choice), `ok` (answers itself) or `error`.
    static bool SetConsentForm(std::string_view value);

    static void ResetForTests();
};

/// The `ads.*` and `consent.*` runner settings.
void RegisterLocalAdsSettings();

} // namespace services::sdk
