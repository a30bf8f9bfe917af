/*
 * Drives the PROGRESS screen and the panel that asks about an import. The buttons call the
 * ProgressTransfer in place, if there is one, and show its answer in the message line. Files
 * arrive separately: onFrame watches the count of files given and brings up the confirm panel for
 * a good one, or the main panel with the reason for a refused one. ConfirmImport and CancelImport
 * both lead back to the main panel.
 */
#include "game/transfer/ProgressPanel.h"

#include "game/transfer/ProgressTransfer.h"

namespace {
const char* const kNoTransfer = "PROGRESS CANNOT BE MOVED FROM HERE.";
}

void ProgressPanel::describe(rt::ClassInfo<ProgressPanel>& c) {
    c.setting("panel", &ProgressPanel::panel).required().describe("the PROGRESS screen, shown by Open");
    c.setting("opener", &ProgressPanel::opener).required().describe("the screen Open hides and Close shows again");
    c.setting("menu", &ProgressPanel::menu).required().describe("the title menu, hidden while a file's panel is up");
    c.setting("confirmPanel", &ProgressPanel::confirmPanel).required().describe("what a file holds, with IMPORT and CANCEL");
    c.setting("message", &ProgressPanel::message).required().describe("what EXPORT or IMPORT did");
    c.setting("summary", &ProgressPanel::summary).required().describe("the file's contents beside this device's");
    c.method("Open", &ProgressPanel::Open);
    c.method("Close", &ProgressPanel::Close);
    c.method("Export", &ProgressPanel::Export);
    c.method("Import", &ProgressPanel::Import);
    c.method("ConfirmImport", &ProgressPanel::ConfirmImport);
    c.method("CancelImport", &ProgressPanel::CancelImport);
}

// A file given before this screen existed (on the command line, before the menu) still
// brings up its panel.
void ProgressPanel::onBegin() { filesSeen_ = 0; }

void ProgressPanel::onFrame() {
    ProgressTransfer* transfer = ProgressTransfer::current();
    // Compares counts, so each change is handled once. If two files arrive between frames, only
    // the state after the second is shown.
    if (!transfer || transfer->filesGiven() == filesSeen_) return;
    filesSeen_ = transfer->filesGiven();
    // A file can arrive while either of these screens is up, so both are hidden whatever was
    // showing.
    menu->setActive(false);
    opener->setActive(false);
    // A plan means the file was good and waits for an answer; null here means the new file was
    // refused, and refusal() has the reason.
    if (const ImportPlan* plan = transfer->waiting()) {
        summary->setText(plan->summary());
        panel->setActive(false);
        confirmPanel->setActive(true);
    } else {
        confirmPanel->setActive(false);
        panel->setActive(true);
        say("NOT IMPORTED: " + transfer->refusal());
    }
}

void ProgressPanel::say(const std::string& text) { message->setText(text); }

void ProgressPanel::Open() {
    // Clears the result of an earlier export or import, which would otherwise still be on the
    // screen.
    say("");
    opener->setActive(false);
    panel->setActive(true);
}

void ProgressPanel::Close() {
    panel->setActive(false);
    // The way back leads to the opener, even when a file brought this screen up over the title
    // menu.
    opener->setActive(true);
}

void ProgressPanel::Export() {
    ProgressTransfer* transfer = ProgressTransfer::current();
    // The text starts as the refusal and is kept when no transfer is installed; otherwise
    // exportProgress says what happened, success or not.
    std::string text = kNoTransfer;
    if (transfer) transfer->exportProgress(text);
    say(text);
}

void ProgressPanel::Import() {
    ProgressTransfer* transfer = ProgressTransfer::current();
    // This only asks. A file chosen in answer comes in through filesGiven(), and onFrame picks it
    // up.
    say(transfer ? transfer->askForFile() : kNoTransfer);
}

void ProgressPanel::ConfirmImport() {
    std::string text = kNoTransfer;
    if (ProgressTransfer* transfer = ProgressTransfer::current()) transfer->confirm(text);
    confirmPanel->setActive(false);
    panel->setActive(true);
    // Said after the main panel is back, since the message belongs to it and not to the confirm
    // panel.
    say(text);
}

void ProgressPanel::CancelImport() {
    if (ProgressTransfer* transfer = ProgressTransfer::current()) transfer->cancel();
    confirmPanel->setActive(false);
    panel->setActive(true);
    say("NOTHING WAS IMPORTED.");
}
