#include "bed_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "device_response.h"
#include "engine/patch_tables.h"
#include "engine/reference_data.h"

namespace scanhost {
namespace {

// Chart geometry in patch pitches, relative to the upper-left mark: grid
// patch (row r, column c) is centred at (c, r), the upper-right mark at
// (23, 0), the bottom-right mark at (23, 13) and gray step i at (i, 14.5).
constexpr double kCardLeft = -1.2, kCardRight = 24.2, kCardTop = -1.2, kCardBottom = 16.0;
constexpr double kMarkHalfLength = 0.35, kMarkHalfWidth = 0.06;
constexpr double kPatchHalf = 0.47;  // a thin gap of card shows between patches
constexpr double kMarkX[3] = {0.0, 23.0, 23.0};
constexpr double kMarkY[3] = {0.0, 0.0, 13.0};

using Rgb = DeviceColour;

class ChartScene final : public BedScene {
public:
    ChartScene(const BedTarget& target, const DeviceResponse& response) : response_(response) {
        pitch_ = std::max(1.0, target.width / 23.0);
        double a = target.angleDegrees * 3.14159265358979323846 / 180.0;
        cos_ = std::cos(a);
        sin_ = std::sin(a);
        originX_ = target.left;
        originY_ = target.top;
        bed_ = response.Respond(kBedXyz);
        card_ = response.Respond(kCardXyz);
        mark_ = response.Respond(kMarkXyz);
    }

    bool Load(const std::filesystem::path& file) {
        tqx::NeutralTable neutrals{};
        tqx::MeasurementTable measurements{};
        int n = tqx::PreparseTargetData(file.string(), 16, neutrals, measurements);
        if (n <= 0) return false;
        bool kodak = tqx::UpdateKodakFlag(file.string(), false);
        tqx::PatchReferenceArray reference(n);
        int stored = tqx::ReadReferenceData(file.string(), n, kodak, reference);
        auto layout = tqx::PatchLayout::For(n, kodak);
        auto positions = layout.GridPositions();
        if (stored < static_cast<int>(positions.size()) + tqx::kNeutralCount) return false;
        grid_.assign(tqx::kGridRows * tqx::kGridColumns, card_);
        present_.assign(grid_.size(), false);
        for (size_t k = 0; k < positions.size(); ++k) {
            size_t cell = static_cast<size_t>((positions[k].row - 1) * tqx::kGridColumns + positions[k].column - 1);
            grid_[cell] = Respond(reference.records[k]);
            present_[cell] = true;
        }
        for (int i = 0; i < tqx::kNeutralCount; ++i)
            neutrals_[static_cast<size_t>(i)] = Respond(reference.records[positions.size() + static_cast<size_t>(i)]);
        return true;
    }

    void DeviceRgb(double x, double y, double rgb[3]) const override {
        const Rgb& c = At(x, y);
        rgb[0] = c.v[0];
        rgb[1] = c.v[1];
        rgb[2] = c.v[2];
    }

private:
    Rgb Respond(const PatchReference& r) const {
        const double xyz[3] = {r.X, r.Y, r.Z};
        return response_.Respond(xyz);
    }

    const Rgb& At(double x, double y) const {
        // Into chart coordinates (pitches), undoing the chart's rotation.
        double dx = x - originX_, dy = y - originY_;
        double u = (dx * cos_ + dy * sin_) / pitch_;
        double v = (-dx * sin_ + dy * cos_) / pitch_;
        if (u < kCardLeft || u > kCardRight || v < kCardTop || v > kCardBottom) return bed_;
        for (int m = 0; m < 3; ++m) {
            double mu = std::fabs(u - kMarkX[m]), mv = std::fabs(v - kMarkY[m]);
            if ((mu < kMarkHalfLength && mv < kMarkHalfWidth) || (mv < kMarkHalfLength && mu < kMarkHalfWidth))
                return mark_;
        }
        if (std::fabs(v - 14.5) < kPatchHalf) {
            double col = std::round(u);
            if (col >= 0 && col <= 23 && std::fabs(u - col) < kPatchHalf) return neutrals_[static_cast<size_t>(col)];
            return card_;
        }
        double col = std::round(u), row = std::round(v);
        if (col < 1 || col > 22 || row < 1 || row > 12 || std::fabs(u - col) > kPatchHalf ||
            std::fabs(v - row) > kPatchHalf)
            return card_;
        size_t cell = static_cast<size_t>((row - 1) * tqx::kGridColumns + (col - 1));
        return present_.empty() || !present_[cell] ? card_ : grid_[cell];
    }

    static constexpr double kBedXyz[3] = {80.0, 83.0, 70.0};   // the lid's slightly warm white
    static constexpr double kCardXyz[3] = {16.0, 16.6, 13.7};  // the chart's dark gray card
    static constexpr double kMarkXyz[3] = {0.9, 0.9, 0.8};

    const DeviceResponse& response_;
    double pitch_, cos_, sin_, originX_, originY_;
    Rgb bed_, card_, mark_;
    std::vector<Rgb> grid_;
    std::vector<bool> present_;
    std::array<Rgb, tqx::kNeutralCount> neutrals_{};
};

class FlatScene final : public BedScene {
public:
    explicit FlatScene(const DeviceResponse& response) : colour_(response.Respond(kBed)) {}
    void DeviceRgb(double, double, double rgb[3]) const override {
        for (int c = 0; c < 3; ++c) rgb[c] = colour_.v[c];
    }

private:
    static constexpr double kBed[3] = {80.0, 83.0, 70.0};
    Rgb colour_;
};

}  // namespace

std::unique_ptr<BedScene> MakeBedScene(const SimDevice& device, const std::filesystem::path& q60Folder,
                                       bool transparency) {
    const DeviceResponse& response = transparency ? FilmResponse() : ReflectiveResponse();
    if (!device.target.referenceFile.empty()) {
        std::filesystem::path file = device.target.referenceFile;
        if (file.is_relative()) file = q60Folder / file;
        auto chart = std::make_unique<ChartScene>(device.target, response);
        if (chart->Load(file)) return chart;
    }
    return std::make_unique<FlatScene>(response);
}

}  // namespace scanhost
