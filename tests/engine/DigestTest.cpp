// The digest of a file read in chunks is the digest of its bytes, at every chunk boundary.
#include "engine/Digest.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/testkit/TempFolder.h"

namespace {

using VornEngine::Digest;

TEST(Digest, AFileHasTheDigestOfItsBytes) {
    VornTest::TempFolder dir;
    const size_t sizes[] = {0, 1, 65535, 65536, 65537, 3 * 65536 + 17};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        std::string bytes = VornTest::RandomBytes(size, static_cast<unsigned>(size));
        std::string path = dir / "f";
        VornTest::WriteFile(path, bytes);
        auto md5 = Digest::Md5File(path);
        ASSERT_TRUE(md5);
        EXPECT_EQ(*md5, Digest::Md5(bytes));
    }
}

TEST(Digest, WhatCannotBeReadHasNoDigest) {
    VornTest::TempFolder dir;
    EXPECT_FALSE(Digest::Md5File(dir / "missing"));
    EXPECT_FALSE(Digest::Md5File(dir.str()));  // a folder
}

}  // namespace
