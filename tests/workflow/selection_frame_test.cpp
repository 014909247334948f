// The selection frame over the preview: grabbing with the 3-pixel
// tolerance, the cursors, a drag that stays inside the picture and ordered,
// and the proposal after a preview.
#include "workflow/selection_frame.h"

#include <gtest/gtest.h>

namespace tqx::workflow {
namespace {

class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        f.ShowPreview(400, 300, base::ViewRect{0, 0, 576, 368});
        f.ApplyProposal(base::ViewRect{100, 100, 200, 180});
    }
    SelectionFrame f;
};

TEST_F(Frame, CornersGrabThreePixelsOutButNotFour) {
    EXPECT_EQ(f.HitTest(base::ViewPoint{97, 97}), FrameHandle::TopLeft);
    EXPECT_EQ(f.HitTest(base::ViewPoint{203, 183}), FrameHandle::BottomRight);
    EXPECT_EQ(f.HitTest(base::ViewPoint{96, 100}), FrameHandle::None);
    EXPECT_EQ(f.HitTest(base::ViewPoint{200, 177}), FrameHandle::BottomRight);
    EXPECT_EQ(f.HitTest(base::ViewPoint{200, 176}), FrameHandle::Right);
    EXPECT_EQ(f.HitTest(base::ViewPoint{150, 97}), FrameHandle::Top);
    EXPECT_EQ(f.HitTest(base::ViewPoint{150, 140}), FrameHandle::Inside);

    // Four pixels off a corner a press starts a new frame there.
    ASSERT_TRUE(f.Press(base::ViewPoint{96, 96}));
    f.Release(base::ViewPoint{120, 110});
    EXPECT_EQ(f.Frame(), (base::ViewRect{96, 96, 120, 110}));
}

TEST_F(Frame, CursorsFollowTheHandles) {
    EXPECT_EQ(f.Cursor(base::ViewPoint{100, 100}), CursorKind::SizeNwse);
    EXPECT_EQ(f.Cursor(base::ViewPoint{200, 180}), CursorKind::SizeNwse);
    EXPECT_EQ(f.Cursor(base::ViewPoint{200, 100}), CursorKind::SizeNesw);
    EXPECT_EQ(f.Cursor(base::ViewPoint{100, 180}), CursorKind::SizeNesw);
    EXPECT_EQ(f.Cursor(base::ViewPoint{102, 140}), CursorKind::SizeWe);
    EXPECT_EQ(f.Cursor(base::ViewPoint{150, 182}), CursorKind::SizeNs);
    EXPECT_EQ(f.Cursor(base::ViewPoint{150, 140}), CursorKind::Move);
    EXPECT_EQ(f.Cursor(base::ViewPoint{300, 250}), CursorKind::Draw);
    EXPECT_EQ(f.Cursor(base::ViewPoint{450, 250}), CursorKind::Arrow);  // beside the preview
    EXPECT_EQ(f.Cursor(base::ViewPoint{-1, 10}), CursorKind::Arrow);
}

TEST_F(Frame, AnEdgeDraggedPastTheOppositeOneKeepsTheFrameOrdered) {
    ASSERT_TRUE(f.Press(base::ViewPoint{101, 140}));  // left edge
    f.Drag(base::ViewPoint{260, 10});
    EXPECT_EQ(f.Frame(), (base::ViewRect{200, 100, 260, 180}));  // an edge moves one side only
    f.Release(base::ViewPoint{260, 10});
    EXPECT_TRUE(f.Animating());
}

TEST_F(Frame, DragsStopAtThePictureEdges) {
    ASSERT_TRUE(f.Press(base::ViewPoint{200, 180}));
    f.Drag(base::ViewPoint{900, -50});
    EXPECT_EQ(f.Frame(), (base::ViewRect{100, 0, 400, 100}));  // the whole last column is in
    f.Release(base::ViewPoint{900, -50});

    // A moved frame keeps its size against the edge.
    ASSERT_TRUE(f.Press(base::ViewPoint{300, 50}));
    f.Drag(base::ViewPoint{600, 400});
    f.Release(base::ViewPoint{600, 400});
    EXPECT_EQ(f.Frame(), (base::ViewRect{100, 200, 400, 300}));

    EXPECT_FALSE(f.Press(base::ViewPoint{450, 10}));  // outside the picture nothing starts
    EXPECT_FALSE(f.Dragging());
}

TEST_F(Frame, AClickWithoutADragLeavesAnEmptyFrame) {
    ASSERT_TRUE(f.Press(base::ViewPoint{300, 250}));
    f.Release(base::ViewPoint{300, 250});
    EXPECT_TRUE(f.HasFrame());
    EXPECT_TRUE(f.Frame().IsEmpty());
}

TEST_F(Frame, AProposalIsKeptInsideThePicture) {
    f.ApplyProposal(base::ViewRect{-20, 10, 500, 320});
    EXPECT_EQ(f.Frame(), (base::ViewRect{0, 10, 400, 300}));
    EXPECT_TRUE(f.Animating());
}

TEST_F(Frame, ANewPreviewOrAFailedOneClearsTheFrame) {
    f.ShowPreview(400, 300, base::ViewRect{0, 0, 576, 368});
    EXPECT_FALSE(f.HasFrame());
    EXPECT_FALSE(f.Tick());
    f.ClearPreview();
    EXPECT_FALSE(f.Press(base::ViewPoint{10, 10}));
    f.ApplyProposal(base::ViewRect{1, 1, 5, 5});
    EXPECT_FALSE(f.HasFrame());
}

}  // namespace
}  // namespace tqx::workflow
