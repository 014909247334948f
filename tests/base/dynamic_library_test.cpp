/*
 * Checks DynamicLibrary's open, lookup, move and close against the system math library, and that a
 * file which is not a whole library for this machine is refused with a message that starts with
 * its path. Open returns a Status whose failure text carries the reason. Symbol returns a Result
 * that fails with text naming the symbol, while Entry gives null for the same case. The last test
 * finds libm's real file through dladdr and writes truncated, text, empty and machine-altered
 * copies into a per-process temp folder.
 */
#include "base/dynamic_library.h"

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

using tqx::base::DynamicLibrary;

TEST(DynamicLibrary, LoadsByFileNameAndResolvesByName) {
    DynamicLibrary lib;
    // A bare name with no folder, which must resolve without a full path.
    const tqx::base::Status opened = lib.Open("libm.so.6");
    ASSERT_TRUE(opened) << opened.Failure().Text();
    auto cosine = lib.Entry<double (*)(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    // The missing symbol's failure text must name it, as checked below.
    const tqx::base::Result<void*> missing = lib.Symbol("NoSuchEntryPoint");
    EXPECT_FALSE(missing);
    EXPECT_EQ(lib.Entry<void (*)()>("NoSuchEntryPoint"), nullptr);
    EXPECT_NE(missing.Failure().Text().find("NoSuchEntryPoint"), std::string::npos) << missing.Failure().Text();
}

TEST(DynamicLibrary, AMissingFileFailsWithTheLoadersReason) {
    DynamicLibrary lib;
    const tqx::base::Status opened = lib.Open("/nonexistent/libnothing.so");
    EXPECT_FALSE(opened);
    EXPECT_FALSE(lib.IsOpen());
    EXPECT_NE(opened.Failure().Text().find("libnothing.so"), std::string::npos) << opened.Failure().Text();
    // After a failed open, Symbol fails with some text instead of returning a handle.
    const tqx::base::Result<void*> symbol = lib.Symbol("cos");
    EXPECT_FALSE(symbol);
    EXPECT_FALSE(symbol.Failure().Text().empty());
    EXPECT_FALSE(lib.Open(""));
}

TEST(DynamicLibrary, MovingHandsTheLibraryOverOnce) {
    DynamicLibrary a;
    ASSERT_TRUE(a.Open("libm.so.6"));
    // After the move only b reports open, so exactly one object holds the library.
    DynamicLibrary b = std::move(a);
    EXPECT_FALSE(a.IsOpen());
    EXPECT_TRUE(b.IsOpen());
    EXPECT_NE(b.Entry<double (*)(double)>("sin"), nullptr);
    b.Close();
    EXPECT_FALSE(b.IsOpen());
}

namespace fs = std::filesystem;

// A library cut short maps segments past the end of its file: the loader
// would fault (SIGBUS) inside dlopen. It is refused before, naming the file.
TEST(DynamicLibrary, ACutShortForeignOrNonLibraryFileIsRefusedBeforeTheLoaderSeesIt) {
    void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(libm, nullptr);
    Dl_info info{};
    // dladdr on cos's address fills dli_fname with the path of the file that holds it, giving the
    // test real library bytes to copy.
    ASSERT_NE(dladdr(dlsym(libm, "cos"), &info), 0);
    std::ifstream in(info.dli_fname, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // More than 8192 bytes, so the 4096-byte cut really drops part of the file.
    ASSERT_GT(whole.size(), 8192u);
    const fs::path dir = fs::temp_directory_path() / ("tqx_dl_" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto file = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    };
    std::string foreign = whole;
    // XOR with a nonzero byte changes the header's machine field, leaving an otherwise whole copy
    // that names another machine.
    foreign[offsetof(Elf64_Ehdr, e_machine)] ^= 0x7F;
    const fs::path cases[] = {file("libcut.so", whole.substr(0, 4096)), file("libtext.so", "INPUT(libm.so.6)\n"),
                              file("libempty.so", ""), file("libforeign.so", foreign), dir};
    for (const fs::path& path : cases) {
        DynamicLibrary lib;
        const tqx::base::Status opened = lib.Open(path);
        EXPECT_FALSE(opened) << path;
        EXPECT_FALSE(lib.IsOpen());
        // rfind at position 0 returns 0 only when the text starts with the path followed by ": ".
        EXPECT_EQ(opened.Failure().Text().rfind(path.string() + ": ", 0), 0u) << opened.Failure().Text();
    }
    DynamicLibrary copy;
    // The uncut copy in the same folder loads, so each refusal comes from the content, not the
    // folder or name.
    const tqx::base::Status loaded = copy.Open(file("libwhole.so", whole));
    EXPECT_TRUE(loaded) << loaded.Failure().Text();
    fs::remove_all(dir);
    dlclose(libm);
}

}  // namespace
