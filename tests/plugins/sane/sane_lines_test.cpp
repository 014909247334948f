// The read command's lines straight from the scanner manager over SANE:
// what the downloaded table does to the device's values.
#include <gtest/gtest.h>

#include <vector>

#include "sane_fixture.h"

namespace tqx {
namespace {

using namespace scanhost;

// Drives the scanner manager directly through its single call export, with command blocks laid out
// by the offsets in scanhost.
class SaneLines : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = testing::FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A solid white picture makes every sample the device's white, so a line's values show
        // only what the table did to it.
        testing::UseTestBackend("test-picture \"Solid white\"\n");
        edition_ = std::make_unique<testing::SaneEdition>(root_);
        call_ = reinterpret_cast<ScannerCallFn>(edition_->Load().lookup(kExportScannerCall));
        // Open, capabilities and read parameters run in this order before any scan; par_ then
        // holds the device's parameters, which FirstLine edits in place.
        ASSERT_EQ(Send(open_, kCmdOpen), 0);
        ASSERT_EQ(Send(caps_, kCmdCapabilities), 0);
        ASSERT_EQ(Send(par_, kCmdReadParameters), 0);
    }
    void TearDown() override {
        // The edition goes first: its destructor ends SANE in the loaded copy before that copy's
        // folder is removed.
        edition_.reset();
        std::filesystem::remove_all(root_);
    }

    // The code goes into the block, the block is sent with null for the other two arguments, and
    // the status is read back from the same block.
    int16_t Send(std::vector<uint8_t>& block, uint16_t code) {
        Put<uint16_t>(block.data(), kOffCode, code);
        call_(nullptr, nullptr, block.data());
        return Get<int16_t>(block.data(), kOffStatus);
    }

    // A 1000 x 1000 thousandths scan at 50 dpi; returns its first line.
    std::vector<uint8_t> FirstLine(int bits, const std::vector<uint16_t>& table) {
        Put<uint16_t>(par_.data(), kParBitsPerChannel, static_cast<uint16_t>(bits));
        Put<uint16_t>(par_.data(), kParResolution, 50);
        Put<uint16_t>(par_.data(), kParRight, 1000);
        Put<uint16_t>(par_.data(), kParBottom, 1000);
        Put<uint16_t>(par_.data(), kParScanFlags,
                      static_cast<uint16_t>(kScanFlagPreview | (table.empty() ? 0 : kScanFlagGammaFields | kScanFlagGammaSupplied)));
        Put<uint16_t>(par_.data(), kParGammaEntries, 128);
        PutAddress(par_.data(), kParGammaAddress64, kParGammaAddress, table.empty() ? nullptr : table.data());
        EXPECT_EQ(Send(par_, kCmdStartScan), 0);
        // 1000 thousandths of an inch at 50 dpi makes 50 pixels.
        const uint32_t width = Get<uint16_t>(par_.data(), kParPixelsPerLine);
        EXPECT_EQ(width, 50u);
        // Three samples per pixel, two bytes each above 8 bits: 300 bytes for a 16-bit line, 150
        // for an 8-bit one.
        std::vector<uint8_t> line(width * 3 * (bits > 8 ? 2 : 1));
        Put<uint32_t>(read_.data(), kReadLineCount, 1);
        PutAddress(read_.data(), kReadBufferAddress64, kReadBufferAddress, line.data());
        EXPECT_EQ(Send(read_, kCmdReadLines), 0);
        EXPECT_EQ(Get<uint32_t>(read_.data(), kReadLinesDelivered), 1u);
        // Its status is not checked; ending the scan lets the next FirstLine start another.
        Send(end_, kCmdEndScan);
        return line;
    }

    std::filesystem::path root_;
    std::unique_ptr<testing::SaneEdition> edition_;
    ScannerCallFn call_ = nullptr;
    std::vector<uint8_t> open_ = std::vector<uint8_t>(kOpenBlockSize), caps_ = std::vector<uint8_t>(kCapabilitiesBlockSize),
                         par_ = std::vector<uint8_t>(kParametersBlockSize), read_ = std::vector<uint8_t>(kReadLinesBlockSize),
                         end_ = std::vector<uint8_t>(kEndScanBlockSize);
};

TEST_F(SaneLines, TheTableMapsTheDevicesSixteenBitValuesToTheDeliveredDepth) {
    // An 8-bit output table read at the device's full depth: white (65535) is
    // its last entry, whatever 8-bit white would have given.
    std::vector<uint16_t> inverted(65536);
    // Entry i holds 255 - (i >> 8), so white 65535 maps to 255 - 255 = 0.
    for (size_t i = 0; i < inverted.size(); ++i) inverted[i] = static_cast<uint16_t>(255 - (i >> 8));
    for (uint8_t v : FirstLine(8, inverted)) ASSERT_EQ(v, 0);

    std::vector<uint16_t> halved(65536);
    // Halving maps white 65535 to 32767.
    for (size_t i = 0; i < halved.size(); ++i) halved[i] = static_cast<uint16_t>(i / 2);
    std::vector<uint8_t> wide = FirstLine(16, halved);
    for (size_t i = 0; i < wide.size(); i += 2) ASSERT_EQ(Get<uint16_t>(wide.data(), i), 32767);

    // No table: the device's words as they are, little-endian.
    wide = FirstLine(16, {});
    for (size_t i = 0; i < wide.size(); i += 2) ASSERT_EQ(Get<uint16_t>(wide.data(), i), 65535);
}

}  // namespace
}  // namespace tqx
