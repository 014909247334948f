// What the model tables make of the scanner's capability words.
#include "scanner/scanner_models.h"

#include <gtest/gtest.h>

namespace tqx::scanner {
namespace {

TEST(ScannerDepth, DeepestDepthFromTheCapabilityWord) {
    EXPECT_EQ(BitsPerChannelFromCapability(0x8000 | 0x200), 16);
    EXPECT_EQ(BitsPerChannelFromCapability(0x2000 | 0x800), 14);
    EXPECT_EQ(BitsPerChannelFromCapability(0x0800), 12);
    EXPECT_EQ(BitsPerChannelFromCapability(0x0200), 10);
    EXPECT_EQ(BitsPerChannelFromCapability(0x0100), 8);
}

}  // namespace
}  // namespace tqx::scanner
