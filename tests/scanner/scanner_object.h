// The scanner object against the simulated scanner manager: the fixture the
// scanner object's tests share.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "recording_operator.h"
#include "scanner/cscan.h"
#include "scanner/view_scans.h"
#include "scanner_fixture.h"

namespace tqx::testing {

// A flatbed with a target on its bed.
inline constexpr const char* kFlatbed =
    "[Device 0]\nModelCode=0x3C\nModelVariant=1\nName=Flatbed\nBedWidth=8500\nBedHeight=11700\n"
    "Resolutions=50,100,200,300,600\nDepthWord=0x8000\nLampOnSeconds=290\nNoise=0\n"
    "Target=R080311.Q60\nTargetLeft=1000\nTargetTop=1500\nTargetWidth=6000\n";

// The scanner object over driver editions in a fresh folder, and an operator
// that records what it is shown.
class ScannerObject : public ::testing::Test {
protected:
    void SetUp() override {
        CallLog::Codes().clear();
        CallLog::Blocks().clear();
        root_ = FreshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        alpha_ = std::make_unique<Edition>(root_, "Opticap Alpha");
        gamma_ = std::make_unique<Edition>(root_, "Opticap Gamma");
    }
    void TearDown() override {
        scan_.reset();
        alpha_.reset();
        gamma_.reset();
        std::filesystem::remove_all(root_);
    }

    scanner::CScan& Make(bool newGeneration = true, std::vector<std::string> missing = {}, bool withGamma = false) {
        scan_.reset();
        scanner::ScannerSlots slots;
        slots[0] = alpha_->Load<0>(std::move(missing));
        if (withGamma) slots[2] = gamma_->Load<2>();
        scan_ = std::make_unique<scanner::CScan>(slots, newGeneration, root_);
        return *scan_;
    }

    // The search for scanners, what it found shown as start-up shows it.
    int Search(scanner::CScan& scan) {
        const base::Status found = scan.EnumerateScanners();
        op_.Show(found);
        return SearchOutcome(found);
    }

    // The preview and the final scan of a frame as the application core's
    // steps make them; a failure is shown.
    bool Preview(scanner::CScan& scan, const base::ViewRect& picture, bool film, engine::RasterImage& preview) {
        base::Result<engine::RasterImage> previewed = scanner::PreviewBed(scan, picture, film, op_);
        op_.Show(previewed);
        preview = previewed ? std::move(previewed).Value() : engine::RasterImage{};
        return previewed.Ok();
    }
    bool Scan(scanner::CScan& scan, const base::ViewRect& frame, const base::ViewRect& picture, bool film,
              engine::RasterImage& raw) {
        base::Result<engine::RasterImage> scanned = scanner::ScanFrame(scan, frame, picture, film, op_);
        op_.Show(scanned);
        raw = scanned ? std::move(scanned).Value() : engine::RasterImage{};
        return scanned.Ok();
    }

    // Enumerates and opens the flatbed, ready to scan.
    scanner::CScan& Flatbed() {
        alpha_->Devices(kFlatbed);
        alpha_->Supports(0x3C);
        scanner::CScan& scan = Make();
        EXPECT_EQ(Search(scan), kScannerOpened);
        EXPECT_TRUE(scan.SelectDevice(0, false));
        return scan;
    }

    std::filesystem::path root_;
    std::unique_ptr<Edition> alpha_, gamma_;
    RecordingOperator op_;
    std::unique_ptr<scanner::CScan> scan_;
};

}  // namespace tqx::testing
