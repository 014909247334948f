// A program directory of its own for each test, with an empty Q60/ folder
// that the test fills with reference files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tqx::testing {

class ProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("tqx_program_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Q60");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::filesystem::path Q60(const std::string& name = {}) const { return root_ / "Q60" / name; }
    // The reference files of a folder of the sources (data/Q60, tests/core/q60).
    void CopyHeaders(const std::string& sourceFolder) const {
        const std::filesystem::path folder = std::filesystem::path(TQX_SOURCE_DIR) / sourceFolder;
        for (const auto& file : std::filesystem::directory_iterator(folder))
            std::filesystem::copy_file(file, Q60(file.path().filename().string()));
    }

    std::filesystem::path root_;
};

}  // namespace tqx::testing
