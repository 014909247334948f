// The one failure type above the plain libraries, and how the Operator shows
// it: the message id and its detail arrive as they were made, notices come
// before the failure, and a cancel shows nothing.
#include "base/result.h"

#include <gtest/gtest.h>

#include "base/operator.h"
#include "base/string_table.h"
#include "recording_operator.h"

namespace tqx::base {
namespace {

TEST(Message, FillsItsTextAndPutsTheReasonOnALineOfItsOwn) {
    EXPECT_EQ(Message(msg::kProfileNotWritten, "/p/x.icm").Text(), "The profile /p/x.icm could not be written.");
    EXPECT_EQ(Message(msg::kProfileNotWritten, "/p/x.icm", "/p: Permission denied").Text(),
              "The profile /p/x.icm could not be written.\n/p: Permission denied");
    EXPECT_EQ(Message::Verbatim("Scanner not ready").Text(), "Scanner not ready");
    EXPECT_EQ(AboutFile("/s/scan.tif", Message(msg::kNotEnoughMemory)).Text(), "/s/scan.tif: Not enough memory.");
}

TEST(Status, KeepsItsNoticesAndTellsACancelFromAFailure) {
    Status status;
    EXPECT_TRUE(status.Ok());
    status.AddNotice(Message::Warning(msg::kDescriptionCut, "26"));
    EXPECT_TRUE(status.Ok()) << "a notice does not stop the step";
    status.Fail(Message(msg::kSamplingOutside));
    EXPECT_FALSE(status.Ok());
    EXPECT_FALSE(status.IsCancelled());
    EXPECT_EQ(status.Failure().id, msg::kSamplingOutside);
    ASSERT_EQ(status.Notices().size(), 1u);

    const Status cancelled = Status::Cancelled();
    EXPECT_FALSE(cancelled.Ok());
    EXPECT_TRUE(cancelled.IsCancelled());
    EXPECT_EQ(cancelled.Failure(), Message());
}

TEST(Result, CarriesItsValueOrPassesAStoppedStatusOn) {
    const Result<int> value(7);
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, 7);

    Status stopped;
    stopped.AddNotice(Message::Warning(msg::kCalibrationDateNotRecorded, "TQX.ini"));
    stopped.Fail(Message(msg::kReferenceNotReadInFull));
    const Result<int> failed(stopped);
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.Failure().id, msg::kReferenceNotReadInFull);
    EXPECT_EQ(failed.Notices().size(), 1u);
    EXPECT_TRUE(Result<int>(Status::Cancelled()).IsCancelled());
}

TEST(OperatorShow, NoticesThenTheFailureEachInItsOwnBoxAndNothingForACancel) {
    testing::RecordingOperator op;
    Status status;
    status.AddNotice(Message::Warning(msg::kTonalFilesNotWritten, "4B17_0003"));
    status.Fail(Message(msg::kProfileNotWritten, "/p/x.icm"));
    op.Show(status);
    ASSERT_EQ(op.boxes.size(), 1u);
    EXPECT_EQ(op.boxes[0].kind, BoxKind::Warning);
    EXPECT_EQ(op.boxes[0].caption, msg::kWarningCaption);
    EXPECT_EQ(op.boxes[0].text, FormatMessage(msg::kTonalFilesNotWritten, "4B17_0003"));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].id, msg::kProfileNotWritten);
    EXPECT_EQ(op.messages[0].text, "The profile /p/x.icm could not be written.");

    // A reason below the text makes it a text box of its own; a verbatim
    // text (a scanner manager's) is shown as it is.
    op.Show(Message(msg::kProfileNotWritten, "/p/x.icm", "/p: No space left on device"));
    op.Show(Message::Verbatim("Lamp failure."));
    ASSERT_EQ(op.messages.size(), 3u);
    EXPECT_EQ(op.messages[1].text, "The profile /p/x.icm could not be written.\n/p: No space left on device");
    EXPECT_EQ(op.messages[2].id, 0);
    EXPECT_EQ(op.messages[2].text, "Lamp failure.");

    const size_t shown = op.shown.size();
    op.Show(Status::Cancelled());
    op.Show(Status());
    EXPECT_EQ(op.shown.size(), shown);
}

}  // namespace
}  // namespace tqx::base
