// The conversion of a scan: checks in the order that spares the operator a
// long wait for a refusal (the profile, the output name, the output space,
// the scan), then the rows in batches through read, transform and write.
#include "conversion/scan_conversion.h"

#include <lcms2.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "base/string_table.h"
#include "base/temporary_file.h"
#include "row_transform.h"
#include "scan_sink.h"
#include "scan_source.h"

namespace tqx::conversion {
namespace {

namespace fs = std::filesystem;

// Rows are handled in batches of about this many bytes (and written as one
// TIFF strip each): memory stays at a few batches whatever the scan's size.
constexpr size_t kBatchBytes = size_t{8} << 20;
// ProfileBytes refuses larger files before it allocates anything.
constexpr std::uintmax_t kMostProfileBytes = std::uintmax_t{64} << 20;
// The ICC header is 128 bytes, and its first four bytes hold the profile's size.
constexpr size_t kIccHeaderBytes = 128;
// A thread of its own for the reads; without one to be had, in turn.
constexpr auto kOverlapped = std::launch::async | std::launch::deferred;

// unique_ptr calls no deleter on a null handle, so a failed open or create needs no extra check
// before returning.
struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

// The file's bytes when it is a whole ICC profile: at least as long as its
// header's size field says.
std::vector<uint8_t> ProfileBytes(const fs::path& path) {
    std::error_code ec;
    // The error_code form turns a missing or unreadable path into an empty result rather than an
    // exception.
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size < kIccHeaderBytes || size > kMostProfileBytes) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return {};
    // The size field is big-endian: the bytes 00 00 0C 48 give 3144.
    const uint32_t declared =
        (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
    // A declared size below the header or beyond the file refuses it, but a file longer than
    // declared is accepted whole.
    if (declared < kIccHeaderBytes || declared > bytes.size()) return {};
    return bytes;
}

// An empty vector gives a null Profile without calling LittleCMS, so callers test only for null.
Profile Open(const std::vector<uint8_t>& bytes) {
    return Profile(bytes.empty() ? nullptr
                                 : cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
}

// Only these four output spaces have a writer, and any other one makes OutputSpace refuse with
// kNoConversion.
std::optional<ColourModel> ModelOf(cmsColorSpaceSignature space) {
    switch (space) {
    case cmsSigRgbData: return ColourModel::Rgb;
    case cmsSigGrayData: return ColourModel::Gray;
    case cmsSigCmykData: return ColourModel::Cmyk;
    case cmsSigLabData: return ColourModel::Lab;
    default: return std::nullopt;
    }
}

// For example, 16-bit RGB with alpha gives PT_RGB, 3 channels, 2 bytes and 1 extra sample, which
// cmsFLAGS_COPY_ALPHA carries through unconverted.
cmsUInt32Number Format(const ScanLayout& layout) {
    int type = PT_RGB;
    switch (layout.model) {
    case ColourModel::Gray: type = PT_GRAY; break;
    case ColourModel::Cmyk: type = PT_CMYK; break;
    case ColourModel::Lab: type = PT_LabV2; break;  // TIFF's ICC L*a*b* encoding
    case ColourModel::Rgb: break;
    }
    return COLORSPACE_SH(type) | CHANNELS_SH(layout.ColourChannels()) | BYTES_SH(layout.bits / 8) |
           EXTRA_SH(layout.alpha ? 1 : 0);
}

std::string LowerExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// By the output's extension; by the input's when the output's names neither.
bool WritesPng(const ConversionRequest& request) {
    // For example, out.TIF writes TIFF, out.dat beside in.png writes PNG, and out.dat beside
    // in.tif writes TIFF.
    const std::string extension = LowerExtension(request.output);
    if (extension == ".png") return true;
    if (extension == ".tif" || extension == ".tiff") return false;
    return LowerExtension(request.input) == ".png";
}

bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // A not yet existing output is never the input, and any filesystem error also counts as
    // different files.
    return fs::exists(b, ec) && fs::equivalent(a, b, ec) && !ec;
}

// This names the output in messages: the given profile's path, otherwise the name of the built-in
// space.
std::string OutputName(const ConversionRequest& request) {
    return request.outputProfile.empty() ? SpaceName(request.space) : request.outputProfile.string();
}

// What the conversion has settled before the rows run.
struct Plan {
    // This holds the scanner's own profile when embedOnly is set, else the output space's profile.
    // MakeTransform reopens these same bytes.
    std::vector<uint8_t> embedded;  // the output's profile
    Transform transform;            // none: the pixels are copied
    std::unique_ptr<ScanSource> source;
    // This is the source's layout with only the model changed, so size, alpha, resolution and
    // orientation carry over.
    ScanLayout out;
    bool png = false;
};

// The output profile is opened here only to learn its colour space and is closed on return.
// MakeTransform opens it again from plan.embedded, which must not change in between.
base::Status OutputSpace(const ConversionRequest& request, Plan& plan, std::optional<ColourModel>& model) {
    plan.embedded = request.outputProfile.empty() ? BuiltInProfile(request.space) : ProfileBytes(request.outputProfile);
    Profile output = Open(plan.embedded);
    if (!output) return base::Message(base::msg::kProfileUnreadable, OutputName(request));
    model = ModelOf(cmsGetColorSpace(output.get()));
    if (!model) return base::Message(base::msg::kNoConversion, OutputName(request));
    return {};
}

base::Status MakeTransform(const ConversionRequest& request, cmsHPROFILE input, Plan& plan) {
    Profile output = Open(plan.embedded);
    const cmsUInt32Number flags =
        cmsFLAGS_COPY_ALPHA | (request.blackPointCompensation ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0);
    // Both formats come from layouts that differ only in model, so width, bit depth and alpha
    // agree on the two sides of the transform.
    plan.transform.reset(cmsCreateTransform(input, Format(plan.source->Layout()), output.get(), Format(plan.out),
                                            static_cast<cmsUInt32Number>(request.intent), flags));
    if (!plan.transform) return base::Message(base::msg::kNoConversion, OutputName(request));
    return {};
}

base::Status Prepare(const ConversionRequest& request, Plan& plan) {
    const std::vector<uint8_t> scanner = ProfileBytes(request.profile);
    Profile input = Open(scanner);
    if (!input) return base::Message(base::msg::kProfileUnreadable, request.profile.string());
    // Every source delivers RGB pixels, so only an input-class RGB profile can describe them.
    if (cmsGetDeviceClass(input.get()) != cmsSigInputClass || cmsGetColorSpace(input.get()) != cmsSigRgbData)
        return base::Message(base::msg::kNotRgbInputProfile, request.profile.string());
    // This is refused before the image is opened, so the scan being read is never the file being
    // written.
    if (SameFile(request.input, request.output))
        return base::Message(base::msg::kOutputIsInput, request.output.string());
    // The model stays Rgb for embedOnly, where the pixels are copied as they are, so a PNG output
    // is allowed.
    std::optional<ColourModel> model = ColourModel::Rgb;
    if (request.embedOnly) {
        plan.embedded = scanner;
    } else if (base::Status space = OutputSpace(request, plan, model); !space) {
        return space;
    }
    plan.png = WritesPng(request);
    // model holds a value here: it starts as Rgb, and OutputSpace returns a failure whenever it
    // leaves it empty.
    if (plan.png && *model != ColourModel::Rgb && *model != ColourModel::Gray)
        return base::Message(base::msg::kOutputNeedsTiff, OutputName(request));
    bool notRgb = false;
    std::string error;
    plan.source = OpenScanSource(request.input, notRgb, error);
    // notRgb is tested first, so a readable non-RGB image gets its own message even though no
    // source came back.
    if (notRgb) return base::Message(base::msg::kImageNotRgb, request.input.string());
    if (!plan.source) return base::Message(base::msg::kImageUnreadable, error);
    plan.out = plan.source->Layout();
    plan.out.model = *model;
    // With embedOnly, plan.transform stays empty, which RunRows takes as copying the rows.
    return request.embedOnly ? base::Status() : MakeTransform(request, input.get(), plan);
}

// The next batch is read on a thread of its own while the current one is
// transformed and written, so reading, converting and writing overlap.
// False with the reason, or cancelled.
bool RunRows(Plan& plan, const fs::path& file, base::StepProgress& progress, bool& cancelled, std::string& error) {
    const ScanLayout& in = plan.source->Layout();
    // The batch is sized by the wider row so that no buffer passes about kBatchBytes. For example,
    // 8 MiB over a 36000-byte row (6000 pixels, 16-bit RGB) gives 233 rows.
    const size_t widest = std::max(in.RowBytes(), plan.out.RowBytes());
    const uint32_t batch = static_cast<uint32_t>(std::clamp<size_t>(kBatchBytes / widest, 1, in.height));
    std::unique_ptr<ScanSink> sink = plan.png ? CreatePngSink(file, plan.out, plan.embedded, error)
                                              : CreateTiffSink(file, plan.out, batch, plan.embedded, error);
    if (!sink) return false;
    // The two input buffers alternate: next receives the read in flight while rows is converted
    // and written.
    std::vector<uint8_t> rows(in.RowBytes() * batch), next(rows.size());
    std::vector<uint8_t> converted(plan.transform ? plan.out.RowBytes() * batch : 0);
    std::string readError;
    auto read = [&plan, &readError](uint8_t* into, uint32_t count) { return plan.source->ReadRows(into, count, readError); };
    // The first batch is read before the loop. Each pass waits for its read, swaps buffers and
    // starts the next read before converting.
    std::future<bool> reading = std::async(kOverlapped, read, next.data(), std::min(batch, in.height));
    for (uint32_t done = 0; done < in.height;) {
        const uint32_t count = std::min(batch, in.height - done);
        // get() waits for the read, or runs it now when it was deferred.
        if (!reading.get()) {
            error = readError;
            return false;
        }
        rows.swap(next);
        // This is the size of the batch after this one. For example, 500 rows in batches of 233 go
        // 233, 233, then 34, then none.
        const uint32_t after = std::min(batch, in.height - done - count);
        // On an early return, the destructor of a future from std::async waits for a read still
        // running. reading is declared after the buffers and readError, so they outlive that read.
        if (after > 0) reading = std::async(kOverlapped, read, next.data(), after);
        if (plan.transform)
            TransformRows(plan.transform.get(), rows.data(), in.RowBytes(), converted.data(), plan.out.RowBytes(),
                          in.width, count);
        if (!sink->WriteRows(plan.transform ? converted.data() : rows.data(), count, error)) return false;
        done += count;
        // The product is taken in 64 bits because done * 100 would overflow 32 bits past about
        // 42.9 million rows.
        progress.UpdateProgress(static_cast<int>(uint64_t{done} * 100 / in.height));
        // Cancellation is noticed only between batches, after a whole batch is written.
        if (progress.CancelRequested()) {
            cancelled = true;
            return false;
        }
    }
    // Errors a sink reports only when it flushes surface here, after the last rows.
    return sink->Finish(error);
}

}  // namespace

base::Status ConvertScan(const ConversionRequest& request, base::StepProgress& progress) {
    Plan plan;
    // A refusal returns before any progress is shown or any file is touched.
    if (base::Status refused = Prepare(request, plan); !refused) return refused;
    progress.BeginProgress(std::string(base::StringOrEmpty(base::ui::kConverting)) + " " +
                           request.input.filename().string());
    const base::Status written = base::WriteReplacing(request.output, [&](const fs::path& temporary) -> base::Status {
        bool cancelled = false;
        std::string reason;
        if (RunRows(plan, temporary, progress, cancelled, reason)) return {};
        // A cancel passes through as Cancelled rather than as a failure, and RunRows' reason is
        // kept word for word.
        return cancelled ? base::Status::Cancelled() : base::Status(base::Message::Verbatim(reason));
    });
    progress.EndProgress();
    // Success and cancellation return as they are. Any other failure is reworded as
    // kFileNotWritten, naming the output and the reason.
    if (written || written.IsCancelled()) return written;
    return base::Message(base::msg::kFileNotWritten, request.output.string() + ": " + written.Failure().Text());
}

// This is the same conversion for callers that show no progress.
base::Status ConvertScan(const ConversionRequest& request) {
    base::NoProgress unwatched;
    return ConvertScan(request, unwatched);
}

}  // namespace tqx::conversion
