// What the front end must do after an event of the workflow models, besides
// copying their state onto the widgets: window operations, and the long
// steps that it runs on a worker thread and reports back when they end.
#pragma once

#include <vector>

namespace tqx::workflow {

enum class Effect {
    // Long steps. Each is answered by the model's matching report.
    RunWarmUpGate,     // DecideWarmUp and the warm-up dialog -> WarmUpEnded
    RunPreview,        // the preview and the frame proposal -> PreviewFinished
    RunScan,           // the final scan -> ScanFinished
    ChooseScanFile,    // the open-file dialog for a scan file -> ScanFileChosen
    RunOpenScan,       // the chosen scan file read into the planes -> ScanFinished
    RunCreateProfile,  // profile creation with the save and result dialogs -> CreationFinished
    OpenHelp,
    EndProgram,        // the main window's Close

    // The main window's window-menu commands.
    ShowScannerInfo,   // the scanner manager's own information window
    RunScannerProbe,   // its probe window, then the session searches for scanners again
    ShowAbout,         // the about box, modal over the main window

    // The main window (MainWindowModel).
    CreateProfilingWindow,    // centred over the main window
    ParkMainWindow,           // out of sight at ParkedMainWindow()
    EndProfiling,             // ask MainWindowModel::EndProfiling for the steps
    DestroyInstructionWindow,
    DestroyProfilingWindow,
    RestoreMainWindow,        // back to MainWindowModel::SavedRect()

    // The instruction window.
    CreateInstructionWindow,
    PlaceInstructionWindow,      // its automatic place, InstructionPlace()
    CentreInstructionOverImage,  // CentreOnScreen() over the image frame
    NoteInstructionPlace,        // remember where it is now
    RestoreInstructionPlace,     // back to the noted place
    ActivateInstructionWindow,

    // The image view.
    DiscardScan,   // release the scanned image and its buffers
    RepaintImage,
};

using Effects = std::vector<Effect>;

}  // namespace tqx::workflow
