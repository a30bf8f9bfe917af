/*
 * Tells the last run on the result screen. onBegin writes the line and reveals its objects if a
 * finished run exists; onFrame then rewrites the line if that run's newBest flag changes. told_
 * holds the run on display, and while it is empty onFrame does nothing.
 */
#include "game/runs/RunResultLine.h"

#include "game/runs/SplitText.h"

void RunResultLine::describe(rt::ClassInfo<RunResultLine>& c) {
    c.setting("shown", &RunResultLine::shown).describe("the run's line, SHARE and its message, shown when a run ended");
    c.setting("line", &RunResultLine::line).required().describe("the run's time, the best and the difference");
    c.setting("shareMessage", &RunResultLine::shareMessage).required().describe("what SHARE did");
    c.method("Share", &RunResultLine::Share);
}

std::string runResultText(const LevelTime& run, float stepSeconds) {
    std::string text = "RUN " + formatSteps(run.steps, stepSeconds);
    if (run.newBest) text += "  NEW BEST";
    else if (run.bestBefore >= 0) text += "  BEST " + formatSteps(run.bestBefore, stepSeconds);
    // The difference follows a new best too, when there was an earlier one. At 0.02 s a step, 2950
    // steps against a best of 3050 give "RUN 0:59.00  NEW BEST  -2.00"; a negative bestBefore
    // means no earlier run, and no difference.
    if (run.bestBefore >= 0) {
        text += "  ";
        text += formatSplit(run.steps - run.bestBefore, stepSeconds);
    }
    return text;
}

void RunResultLine::onBegin() {
    const LevelRuns* runs = LevelRuns::current();
    const std::optional<LevelTime> run = runs ? runs->lastRun() : std::nullopt;
    if (!run || !run->finished) return;
    told_ = run;
    line->setText(runResultText(*run, fixedStep()));
    shareMessage->setText("");
    for (rt::ObjectRef& o : shown) o->setActive(true);
}

void RunResultLine::onFrame() {
    // Once NEW BEST is told there is nothing further to wait for.
    if (!told_ || told_->newBest) return;
    const LevelRuns* runs = LevelRuns::current();
    const std::optional<LevelTime> run = runs ? runs->lastRun() : std::nullopt;
    // Level and steps must match the run on display, so a different last run cannot replace its
    // line.
    if (!run || run->newBest == told_->newBest || run->level != told_->level || run->steps != told_->steps) return;
    told_ = run;
    line->setText(runResultText(*run, fixedStep()));
}

void RunResultLine::Share() {
    LevelRuns* runs = LevelRuns::current();
    if (!runs) return;
    std::string message;
    // The message is shown whatever the outcome, so a failure is told in the same place.
    runs->shareLastRun(message);
    shareMessage->setText(message);
}
