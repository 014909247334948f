// The session's image as the steps and the windows share it: a step works on
// the image it was given while the window thread goes on with the session.
#include "core/session.h"

#include <gtest/gtest.h>

#include "base/program_paths.h"

namespace tqx::core {
namespace {

TEST(Session, AStepKeepsTheImageItWasGivenWhateverTheWindowDoesMeanwhile) {
    const base::ProgramPaths paths;
    Session session(paths);
    engine::TargetImage scanned;
    scanned.width = 40;
    scanned.height = 30;
    session.TakeScan(scanned);
    const engine::RegistrationMarks placed{{1, 2}, {38, 2}, {38, 27}};
    session.SetMarks(placed);
    const CreationStep step = session.CreationAnswered(engine::PreparedCreation{}, engine::SaveProfileAnswer{});
    EXPECT_EQ(step.image.get(), session.SharedImage().get()) << "shared, not copied, while nothing changes";

    // The operator moves a mark, then goes back to step 1: the step still
    // reads the image and the marks it started with.
    session.SetMarks({{5, 5}, {38, 2}, {38, 27}});
    EXPECT_EQ(session.Image().marks.UL, (base::PixelPoint{5, 5}));
    EXPECT_EQ(step.image->marks.UL, placed.UL);
    session.DiscardScan();
    EXPECT_EQ(session.Image().width, 0);
    EXPECT_EQ(step.image->width, 40);
}

// The creation step asks colord for the scanner it profiles, unless the
// front end turned that off.
TEST(Session, TheCreationStepRegistersWithColordUnlessTurnedOff) {
    const base::ProgramPaths paths;
    Session session(paths);
    session.SetIdentity({0x4B17, 3, true, 16});
    const CreationStep registering = session.CreationAnswered(engine::PreparedCreation{}, engine::SaveProfileAnswer{});
    ASSERT_TRUE(registering.colord.has_value());
    EXPECT_EQ(registering.colord->identity.Text(), session.Identity().Text());
    session.SetColordRegistration(false);
    EXPECT_FALSE(session.CreationAnswered(engine::PreparedCreation{}, engine::SaveProfileAnswer{}).colord.has_value());
}

TEST(Session, WhatACreationMadeIsKeptOnlyWhenItIsTakenBack) {
    const base::ProgramPaths paths;
    Session session(paths);
    engine::CreatedProfiles created;
    created.profile = "/colour/x.icm";
    created.measurements[0].R = 12.5;
    created.calibrationFiles.toneFile = "/edition/DCT/SM4B17_0003R.DCT";
    const engine::ProfileCreationJob before = session.CreationJob();
    EXPECT_EQ(before.measurements[0].R, 0.0);
    session.TakeCreation(created);
    EXPECT_EQ(session.Measurements()[0].R, 12.5);
    EXPECT_EQ(session.CreationJob().measurements[0].R, 12.5) << "the next creation starts from the kept tables";
    EXPECT_EQ(session.ToneFile(), created.calibrationFiles.toneFile);
    EXPECT_EQ(session.LastResult().profile, created.profile);
}

}  // namespace
}  // namespace tqx::core
