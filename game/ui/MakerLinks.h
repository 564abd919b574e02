#pragma once
#include <string>

#include "kit/SupportedLanguage.h"

/// The maker's addresses the parent area links to, read from
/// `data/config/maker_links.json`. A missing or broken file, or a field that
/// is not text, is logged and leaves that address empty: nothing opens.
struct MakerLinks {
    std::string supportPage;
    std::string newsletterPage;
    std::string helpPage; ///< the feedback page's base; the language's path goes after it
    std::string facebookPageId;
    std::string twitterPage;
    std::string youtubePage;

    /// Read from the game's data folder at each use: a grown-up's tap is rare.
    static MakerLinks Get();
    /// Parses `path`; the fields it lacks stay empty.
    static MakerLinks Load(const std::string& path);

    /// The support page with "?lang=es" in Spanish, "?lang=br" in Portuguese.
    std::string ContactAddress(BramwickKit::SupportedLanguage language) const;
    /// The Facebook app's own address of the page, and its web page.
    std::string FacebookAppAddress() const;
    std::string FacebookWebAddress() const;
};
