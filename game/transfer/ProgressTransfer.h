// What the settings' PROGRESS screen asks of the program: to export the progress as a
// file, to be given one to import, and to import the one it was given once the player
// agrees. The app provides it (it knows the save folder, the page around the game, a
// file dropped on the window) and installs itself while a window or the browser plays;
// without it the screen says that progress cannot be moved from here.
#pragma once

#include <string>

#include "game/transfer/ImportPlan.h"

class ProgressTransfer {
public:
    virtual ~ProgressTransfer() = default;
    static ProgressTransfer* current();
    static void install(ProgressTransfer* transfer);

    // EXPORT: the progress and the best runs as one file, written to the save folder or
    // handed to the page to download. `message` says where it went, or why not.
    virtual bool exportProgress(std::string& message) = 0;
    // IMPORT: asks for a file (the page's file picker) or says how to give one.
    virtual std::string askForFile() = 0;

    // Counts the files given so far (dropped, chosen, pasted, named on the command line),
    // so a screen sees each new one once.
    virtual int filesGiven() const = 0;
    // The plan for the last file given when it was good and still waits for an answer;
    // null when there is none (`refusal()` then says why the last one was refused).
    virtual const ImportPlan* waiting() const = 0;
    virtual const std::string& refusal() const = 0;
    // The player's answer. `message` says what was done.
    virtual bool confirm(std::string& message) = 0;
    virtual void cancel() = 0;
};
