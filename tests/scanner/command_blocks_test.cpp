#include "scanner/command_blocks.h"

#include <gtest/gtest.h>

#include <string>

#include "scanhost_protocol.h"

namespace tqx::scanner {
namespace {

using namespace scanhost;

int16_t g_status = 0;
int g_textFetches = 0;

int32_t Answer(void*, void*, void* block) {
    Put<int16_t>(static_cast<uint8_t*>(block), kOffStatus, g_status);
    return 0;
}

int32_t NoText(char* text, int32_t) {
    ++g_textFetches;
    text[0] = '\0';
    return 0;
}

// A read that delivered too little fails though the status word says
// nothing of it: the failure keeps the status the manager left, and its text
// is fetched again once that status changes.
TEST(CommandBlocks, AFailureTheStatusWordDoesNotShowKeepsTheManagersStatus) {
    ScanhostEntryPoints entries;
    entries.scannerCall = Answer;
    entries.getErrorMsg = NoText;
    CommandBlocks blocks;
    g_status = 3;
    ASSERT_TRUE(blocks.Send(kCmdReadLines, entries));
    EXPECT_EQ(blocks.Failure(kCmdReadLines, entries).Text(), "The scanner reported error 3.");
    g_status = -1;
    EXPECT_FALSE(blocks.Send(kCmdReadLines, entries));
    EXPECT_EQ(g_textFetches, 2);
    EXPECT_EQ(blocks.Failure(kCmdReadLines, entries).Text(), "The scanner reported error -1.");
    EXPECT_EQ(g_textFetches, 2) << "the same status fetches no new text";
}

}  // namespace
}  // namespace tqx::scanner
