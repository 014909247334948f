// The fixture of the tqx-cli image commands' tests: small images of the
// test's own in a fresh folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/planes/image_file.h"
#include "image_file_calls.h"

namespace tqx::testing {

namespace fs = std::filesystem;

// Each test in a folder of its own.
class ImageCommands : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tqx_cli_images_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A flat bed, with a busy chart on it when chart is set.
    fs::path Preview(const char* name, bool chart) {
        engine::RasterImage image;
        image.width = 300;
        image.height = 400;
        image.pixels.assign(image.RowBytes() * 400, 225);
        std::mt19937 random(3);
        for (int y = 80; chart && y < 320; ++y)
            for (int x = 40; x < 260; ++x)
                for (int c = 0; c < 3; ++c)
                    image.Row(y)[3 * x + c] = static_cast<uint8_t>((x / 10 * 41 + y / 10 * 73 + c * 29) % 190 +
                                                                   random() % 7);
        std::string error;
        EXPECT_TRUE(WritePngFile(dir_ / name, image, error)) << error;
        return dir_ / name;
    }

    fs::path dir_;
};

}  // namespace tqx::testing
