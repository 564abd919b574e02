/*
 * Checks how a web address is handed to the system's opener, without starting it. The command is a
 * list of arguments with the address as one element, so blanks, quotes and shell signs stay plain
 * text. Opening must be enabled first, and a reset of Application disables it again.
 */
#include "engine/platform/SystemBrowser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"

using engine::Application;
using engine::SystemBrowser;

TEST(PlatformSystemBrowser, TheAddressIsOneArgumentOfTheOpenerWhateverItHoldsAndNothingStartsUnlessEnabled) {
    for (const std::string url : {"https://example.org/a b", "https://example.org/x;rm -rf ~", "mailto:a@b.example?x=$(id)",
                                  "https://example.org/'\"`|&"}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(SystemBrowser::Command(url), (std::vector<std::string>{"xdg-open", url}));
    }
    Application::ResetForTests();
    EXPECT_FALSE(SystemBrowser::enabled()) << "tests and headless runs must never start a process";
    EXPECT_FALSE(SystemBrowser::Open("https://example.org"));
    // Open is not called while this is on, since that would start a real process.
    SystemBrowser::SetEnabled(true);
    Application::ResetForTests();
    EXPECT_FALSE(SystemBrowser::enabled());
}
