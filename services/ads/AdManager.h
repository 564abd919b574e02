#pragma once
#include <string>

#include "engine/core/FieldTable.h"
#include "kit/SDKSingleton.h"
#include "services/ads/AdType.h"

namespace services {

/// The game's one way to ads: every moment that may show one asks here with
/// a format and a short text naming the moment. Until the ads SDK reports
/// that it is initialised, every request is dropped silently.
///
/// The requests are virtual so a test can stand in a recorder that the
/// singleton lookup finds like the real manager.
class AdManager : public SDKSingleton<AdManager> {
public:
    static void Fields(engine::FieldTable<AdManager>& t);

    /// True once the ads SDK has finished initialising.
    bool isAdServiceInitialized() const { return adServiceInitialized; }

    /// Shows the best loaded ad of the format; `position` names the moment ("loadscene").
    virtual void ShowAd(AdType adType, const std::string& position);
    /// Asks every medium-rectangle unit to hide.
    virtual void HideMREC();
    /// The first loading of the in-game formats; only the first effective call loads.
    virtual void LoadAdManual();

private:
    bool adServiceInitialized = false;
};

} // namespace services
