// The simulated scanner manager: devices, their lamp, scanning sessions and
// calibration, driven by command blocks.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bed_scene.h"
#include "device_config.h"
#include "synthetic/synth_noise.h"

namespace scanhost {

struct ScanSession {
    bool active = false;
    int device = 0;
    uint16_t bits = 8;          // bits per channel delivered
    uint16_t deepest = 8;       // the device's converter depth
    uint16_t dpi = 100;
    int32_t left = 0, top = 0;  // thousandths of an inch
    int32_t pixelsPerLine = 0;
    int32_t lines = 0;
    int32_t nextLine = 0;
    std::vector<uint16_t> gamma;  // copied at the start, 2^deepest entries; empty: none
    std::unique_ptr<BedScene> scene;
    std::optional<tqx::synth::NoiseSource> noise;  // fraction of full scale; none: noise-free
};

class Simulator {
public:
    explicit Simulator(SimConfig config);

    int32_t Call(uint8_t* block);
    int32_t ChainInfo(uint8_t* records28) const;
    int32_t ChainInfo2(uint8_t* records178) const;
    void ErrorText(char* text, int32_t size) const;

    const SimConfig& Config() const { return config_; }

private:
    using Clock = std::chrono::steady_clock;

    bool Fail(uint8_t* block, int16_t status, const std::string& text);
    bool InjectedFault(uint8_t* block, uint16_t code);
    SimDevice* Device(int index);
    // The device opened last; fails the command when there is none.
    SimDevice* OpenDevice(uint8_t* block);
    int32_t LampElapsed(int index) const;
    // Switches the lamp off once its timer has run out; the seconds the
    // timer has left, -1 when none is set.
    int32_t LampTimeLeft(int index);

    void Open(uint8_t* block);
    void Capabilities(uint8_t* block);
    void ReadParameters(uint8_t* block);
    void StartScan(uint8_t* block, bool extended);
    void ReadLines(uint8_t* block);
    void EndScan();
    void SelectHolder(uint8_t* block);
    void LampState(uint8_t* block);
    void SetLamp(uint8_t* block);
    void CalibrationMode(uint8_t* block, bool set);
    void FilmHolder(uint8_t* block);
    void CompleteCalibration(uint8_t* block);
    void RenderLine(uint8_t* out);

    SimConfig config_;
    int current_ = 0;           // the device opened last
    bool transparency_ = false; // media of the current device
    std::vector<Clock::time_point> lampOnAt_;
    std::vector<int32_t> lampTimeout_;        // seconds from lampTimerSetAt_, -1 none
    std::vector<Clock::time_point> lampTimerSetAt_;
    std::vector<int32_t> callCounts_;
    ScanSession scan_;
    std::string lastError_ = "No error.";
};

}  // namespace scanhost
