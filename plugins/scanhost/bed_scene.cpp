#include "bed_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "chart/it8_chart.h"
#include "device_response.h"
#include "synthetic/reference_colours.h"

namespace scanhost {
namespace {

namespace synth = tqx::synth;

// The chart is rendered once per scan, unrotated and noise-free, by the
// synthetic renderer at this size; bed positions are then looked up in it.
// At about 41 pixels a patch pitch, patch edges are finer than any scan of
// a target on the bed needs.
constexpr int kChartWidth = 1200;
constexpr int kChartHeight = 800;
constexpr double kMarkColumns = it8chart::kMarkColumns;  // upper-left to upper-right mark, in pitches
constexpr double kMarkRows = it8chart::kMarkRows;        // upper-right to bottom-right mark

constexpr synth::PatchColour kLid{80.0, 83.0, 70.0, true};   // the lid's slightly warm white
constexpr synth::PatchColour kCard{16.0, 16.6, 13.7, true};  // the chart's dark gray card

constexpr double kCodeScale = 1.0 / 65535.0;

void ToUnit(const std::array<double, 3>& codes, double rgb[3]) {
    for (int c = 0; c < 3; ++c) rgb[c] = codes[static_cast<size_t>(c)] * kCodeScale;
}

class ChartScene final : public BedScene {
public:
    ChartScene(const BedTarget& target, const synth::DeviceResponse& response) : response_(response) {
        pitch_ = std::max(1.0, target.width / kMarkColumns);
        double a = target.angleDegrees * std::numbers::pi / 180.0;
        cos_ = std::cos(a);
        sin_ = std::sin(a);
        originX_ = target.left;
        originY_ = target.top;
        ToUnit(synth::DeviceCodes(response, kLid.X, kLid.Y, kLid.Z), bed_);
    }

    bool Render(const synth::TargetColours& colours) {
        synth::ScanOptions options;
        options.width = kChartWidth;
        options.height = kChartHeight;
        options.angleDegrees = 0.0;
        options.noise = 0.0;  // the scanner adds its own
        options.response = response_;
        options.paper = kCard;
        options.bed = kLid;
        if (!synth::RenderScan(colours, options, chart_)) return false;
        // One pitch along the chart's columns and rows, in chart pixels.
        columnX_ = (chart_.UR.x - chart_.UL.x) / kMarkColumns;
        columnY_ = (chart_.UR.y - chart_.UL.y) / kMarkColumns;
        rowX_ = (chart_.BR.x - chart_.UR.x) / kMarkRows;
        rowY_ = (chart_.BR.y - chart_.UR.y) / kMarkRows;
        return true;
    }

    void DeviceRgb(double x, double y, double rgb[3]) const override {
        // Into chart pitches from the upper-left mark, undoing the rotation.
        double dx = x - originX_, dy = y - originY_;
        double u = (dx * cos_ + dy * sin_) / pitch_;
        double v = (-dx * sin_ + dy * cos_) / pitch_;
        long px = std::lround(chart_.UL.x + u * columnX_ + v * rowX_);
        long py = std::lround(chart_.UL.y + u * columnY_ + v * rowY_);
        if (px < 0 || py < 0 || px >= chart_.width || py >= chart_.height) {
            std::copy(bed_, bed_ + 3, rgb);
            return;
        }
        const uint16_t* p = chart_.pixels.data() + (static_cast<size_t>(py) * chart_.width + static_cast<size_t>(px)) * 3;
        for (int c = 0; c < 3; ++c) rgb[c] = p[c] * kCodeScale;
    }

private:
    synth::DeviceResponse response_;
    synth::SynthScan chart_;
    double pitch_, cos_, sin_, originX_, originY_;
    double columnX_ = 0, columnY_ = 0, rowX_ = 0, rowY_ = 0;
    double bed_[3];
};

class FlatScene final : public BedScene {
public:
    explicit FlatScene(const synth::DeviceResponse& response) {
        ToUnit(synth::DeviceCodes(response, kLid.X, kLid.Y, kLid.Z), colour_);
    }
    void DeviceRgb(double, double, double rgb[3]) const override { std::copy(colour_, colour_ + 3, rgb); }

private:
    double colour_[3];
};

}  // namespace

std::unique_ptr<BedScene> MakeBedScene(const SimDevice& device, const std::filesystem::path& q60Folder,
                                       bool transparency, std::string& error) {
    const synth::DeviceResponse& response = transparency ? FilmResponse() : ReflectiveResponse();
    if (device.target.referenceFile.empty()) return std::make_unique<FlatScene>(response);
    std::filesystem::path file = device.target.referenceFile;
    if (file.is_relative()) file = q60Folder / file;
    synth::TargetColours colours;
    std::string why;
    if (!synth::ReadReferenceColours(file.string(), colours, &why)) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    auto chart = std::make_unique<ChartScene>(device.target, response);
    if (!chart->Render(colours)) {
        error = file.string() + ": the chart cannot be drawn";
        return nullptr;
    }
    return chart;
}

}  // namespace scanhost
