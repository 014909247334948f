#include "colour_profile.h"

#include <gtest/gtest.h>

namespace tqx::colordbus {
namespace {

// colord and the desktop's session helpers name a file's profile so; the
// same file must be the same object for all of them.
TEST(ColourProfile, IdIsIccAndTheMd5OfTheBytes) {
    EXPECT_EQ(ProfileIdOf(""), "icc-d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ProfileIdOf("abc"), "icc-900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
}  // namespace tqx::colordbus
