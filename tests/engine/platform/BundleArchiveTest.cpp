/*
 * Checks a bundle format that packs a map of entry names to contents into one string of bytes and
 * unpacks it again. A round trip through Write and Read covers the good path, while tar bytes put
 * together by the test helpers supply archives with bad names, links, duplicates or too much data.
 * Such an archive must be refused as a whole: an error text and no files. The rule for entry names
 * is then tested by itself through IsSafePath.
 */
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/BundleArchive.h"
#include "tests/support/TarEntry.h"

using engine::BundleArchive;

namespace {

using testsupport::Tar;
using testsupport::TarEntry;

TEST(EngineBundleArchive, WhatIsWrittenReadsBackWhole) {
    // The length 6 is needed because the image bytes hold a zero: taken as a plain C string they
    // would end after the fourth byte.
    const std::map<std::string, std::string> files{
        {"catalogue.json", R"({"moreAppsUnits": []})"}, {"icons/a.png", std::string("\x89PNG\0\1", 6)}};
    std::string error;
    const std::string bytes = BundleArchive::Write(files, error);
    ASSERT_FALSE(bytes.empty()) << error;
    const BundleArchive::Result read = BundleArchive::Read(bytes);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.files, files);
    EXPECT_EQ(BundleArchive::Write(files, error), bytes) << "the same files make the same bundle";
}

TEST(EngineBundleArchive, UnsafeOrOversizedArchivesAreRefusedWhole) {
    // The limits are low enough for tiny archives to pass them one at a time. Two files of 80
    // bytes plus the 2 bytes of the catalogue make 162, over the total of 150, though no file
    // exceeds 100 and the three entries are allowed.
    BundleArchive::Limits small;
    small.maxEntries = 3;
    small.maxFileBytes = 100;
    small.maxTotalBytes = 150;
    const std::string ok = TarEntry("catalogue.json", "{}");
    struct Case {
        const char* name;
        std::string bytes;
        // A part of the expected message, not the whole of it, so the wording around it may
        // change.
        const char* error;
    };
    const Case cases[] = {
        {"parent folder", Tar(ok + TarEntry("icons/../../etc/x.png", "x")), "unsafe entry name"},
        {"leading parent", Tar(ok + TarEntry("../x.png", "x")), "unsafe entry name"},
        {"absolute path", Tar(ok + TarEntry("/tmp/x.png", "x")), "unsafe entry name"},
        {"symbolic link", Tar(ok + TarEntry("icons/a.png", "", '2', "/etc/passwd")), "not a plain file"},
        {"hard link", Tar(ok + TarEntry("icons/a.png", "", '1', "catalogue.json")), "not a plain file"},
        {"duplicate", Tar(ok + TarEntry("catalogue.json", "[]")), "appears twice"},
        {"file too large", Tar(ok + TarEntry("big.png", std::string(101, 'x'))), "larger than 100"},
        {"all too large", Tar(ok + TarEntry("a.png", std::string(80, 'x')) + TarEntry("b.png", std::string(80, 'x'))),
         "more than 150 bytes"},
        {"too many entries", Tar(ok + TarEntry("a", "") + TarEntry("b", "") + TarEntry("c", "")), "more than 3 entries"},
        {"not an archive", "hello, this is no tar", "nrecognized"},
        {"cut short", Tar(ok).substr(0, 700), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BundleArchive::Result read = BundleArchive::Read(c.bytes, small);
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.files.empty()) << "nothing of a refused archive is used";
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
    }
    // An ordinary second entry passes under the same limits, so the refusals above come from what
    // their archives hold.
    EXPECT_TRUE(BundleArchive::Read(Tar(ok + TarEntry("icons/a.png", "x")), small).ok());
}

TEST(EngineBundleArchive, SafePathsAreRelativeWithoutDotParts) {
    // Dots matter only when they make up a whole part of the path, which is why "a..b/c" is
    // accepted.
    for (const char* good : {"catalogue.json", "icons/a.png", "art/x-1.png", "a..b/c"}) EXPECT_TRUE(BundleArchive::IsSafePath(good)) << good;
    for (const char* bad : {"", "/a", "../a", "a/..", "a/./b", "a//b", "a\\b", "c:x", "a/"})
        EXPECT_FALSE(BundleArchive::IsSafePath(bad)) << bad;
}

} // namespace
