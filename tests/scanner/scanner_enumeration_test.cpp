// The search for scanners over the driver editions' scanner managers.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/string_table.h"
#include "scanner_object.h"

namespace tqx::scanner {
namespace {

using testing::CallLog;
using testing::kFlatbed;
using testing::kScannerOpened;
using testing::ScannerObject;

TEST_F(ScannerObject, EnumerationFindsNothingWithoutDevices) {
    alpha_->Devices("");
    // An empty devices.ini lists no device, so the search fails with kNoScanners.
    EXPECT_EQ(Search(Make()), base::msg::kNoScanners);
}

TEST_F(ScannerObject, EnumerationOpensTheSupportedScanner) {
    CScan& scan = Flatbed();
    EXPECT_EQ(scan.ModelCode(), 0x3C);
    EXPECT_EQ(scan.ModelVariant(), 1);
    // The depth of 16 comes from DepthWord=0x8000 in kFlatbed.
    EXPECT_EQ(scan.bitsPerChannel(), 16);
    EXPECT_TRUE(op_.messages.empty());
}

TEST_F(ScannerObject, EnumerationWithOnlyUnsupportedModelsAnswersTwo) {
    alpha_->Devices("[Device 0]\nModelCode=0x55\n[Device 1]\nModelCode=0x56\n");
    alpha_->Supports(0x3C);
    CScan& scan = Make();
    // When no listed model is supported, the search fails. Both codes are kept, and the operator
    // is shown the message once.
    EXPECT_EQ(Search(scan), base::msg::kScannersUnsupported);
    EXPECT_EQ(scan.UnsupportedModels().size(), 2u);
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{base::msg::kScannersUnsupported});
}

TEST_F(ScannerObject, EnumerationWithSupportedAndUnsupportedAnswersFour) {
    alpha_->Devices(std::string("[Device 0]\nModelCode=0x55\n") + "[Device 1]\nModelCode=0x3C\n");
    alpha_->Supports(0x3C);
    CScan& scan = Make();
    // The search succeeds with a notice, and the open device is device 1, the supported one,
    // rather than the first one listed.
    EXPECT_EQ(Search(scan), base::msg::kSomeScannersUnsupported);
    EXPECT_EQ(scan.CurrentDevice(), 1);
    // Start-up goes on after telling the operator once.
    EXPECT_EQ(op_.MessageIds(), std::vector<int>{base::msg::kSomeScannersUnsupported});
    EXPECT_TRUE(scan.SomeUnsupported());
}

TEST_F(ScannerObject, ModelUnsupportedInOneEditionButServedByAnotherDoesNotCount) {
    alpha_->Devices("[Device 0]\nModelCode=0x52\n");
    gamma_->Devices("[Device 0]\nModelCode=0x52\n");
    gamma_->Supports(0x52);
    // The third argument loads Gamma into slot 2. Gamma supports 0x52, so Alpha's refusal of that
    // model raises no notice.
    CScan& scan = Make(true, {}, true);
    EXPECT_EQ(Search(scan), kScannerOpened);
    EXPECT_EQ(scan.CurrentSlot(), 2);
}

TEST_F(ScannerObject, ExtendedProtocolModelThatCannotOpenNeedsItsHolder) {
    // The model is supported but fails to open, and the search answers kSlideHolderNotReady.
    alpha_->Devices("[Device 0]\nModelCode=0x41\n[Faults]\nFailCommand=0\n");
    alpha_->Supports(0x41);
    EXPECT_EQ(Search(Make()), base::msg::kSlideHolderNotReady);
}

TEST_F(ScannerObject, AllSevenDeviceSlotsAreListed) {
    std::string ini;
    // This gives codes 0x30 to 0x36. Only 0x36, at device 6, is supported, so six codes end up
    // unsupported.
    for (int i = 0; i < 7; ++i) ini += "[Device " + std::to_string(i) + "]\nModelCode=0x" + std::to_string(30 + i) + "\n";
    alpha_->Devices(ini);
    alpha_->Supports(0x36);
    CScan& scan = Make();
    EXPECT_EQ(Search(scan), base::msg::kSomeScannersUnsupported);
    EXPECT_EQ(scan.CurrentDevice(), 6);
    EXPECT_EQ(scan.UnsupportedModels().size(), 6u);
}

TEST_F(ScannerObject, MissingEntryPointLeavesTheSlotUnbound) {
    alpha_->Devices(kFlatbed);
    alpha_->Supports(0x3C);
    // Hiding GetErrorMsg from the lookup stops the slot from binding. The empty call log shows
    // that no command block was sent.
    CScan& scan = Make(true, {"GetErrorMsg"});
    EXPECT_EQ(Search(scan), base::msg::kNoScanners);
    EXPECT_FALSE(scan.BindScannerSlot(0));
    EXPECT_TRUE(CallLog::Codes().empty());
}

TEST_F(ScannerObject, OlderGenerationRemapsHighModelCodesThroughScannerMap) {
    alpha_->Devices("[Device 0]\nModelCode=0xF7\n");
    alpha_->Supports(0x3C);
    alpha_->Supports(0xF7);
    {
        // false selects the older generation. Both 0xF7 and 0x3C are supported, so the search
        // opens whether or not the code is remapped.
        CScan& scan = Make(false);
        EXPECT_EQ(Search(scan), kScannerOpened);
        EXPECT_EQ(scan.ModelCode(), 0xF7);  // no map file yet
    }
    // The map key is the code in lower-case hex without a prefix. The new Make replaces the
    // earlier scanner object.
    std::ofstream(root_ / "Scanner.map") << "[Scanner]\nf7=0x3C\n";
    CScan& scan = Make(false);
    EXPECT_EQ(Search(scan), kScannerOpened);
    EXPECT_EQ(scan.ModelCode(), 0x3C);
}

// Profile integers are decimal or "0x" hexadecimal: a leading zero is no
// octal prefix.
TEST_F(ScannerObject, ScannerMapValuesWithALeadingZeroAreDecimal) {
    alpha_->Devices("[Device 0]\nModelCode=0xF7\n");
    alpha_->Supports(0x3C);
    // Read as octal, "060" would give 48, which is 0x30. 0x30 is supported too, so the search
    // would still open, and only the model-code check catches the octal reading.
    alpha_->Supports(0x30);
    alpha_->Supports(0xF7);
    std::ofstream(root_ / "Scanner.map") << "[Scanner]\nf7=060\n";
    CScan& scan = Make(false);
    EXPECT_EQ(Search(scan), kScannerOpened);
    EXPECT_EQ(scan.ModelCode(), 60) << "read as octal";
}

}  // namespace
}  // namespace tqx::scanner
