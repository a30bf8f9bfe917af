// Progress moved between devices: what one save folder exports another imports, by rules
// that never make the importing device's progress worse, and a file that is damaged,
// another game's, cut short or of a newer format changes nothing at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/ProgressFiles.h"
#include "game/GameClasses.h"
#include "game/frame/Vocabulary.h"
#include "runtime/RuntimeClasses.h"
#include "runtime/core/ClassInfo.h"
#include "support/GameRegistry.h"
#include "runtime/store/Store.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are, which the comparisons of run files depend on. A file
// that cannot be opened gives an empty string, not an error.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the folders on the way and replaces an existing file. The stream is a temporary, so the
// file is closed, and its bytes written, before the function returns.
void writeAll(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A run file's outcome with another step count: a faster or slower best of the same level.
std::string withSteps(std::string run, int steps) {
    // 23 is the length of the searched text with its last space, so at points to the first digit,
    // and the digits up to the next space are replaced: steps 4119 becomes steps 4019. The run
    // must hold that text, or the offset means nothing.
    const std::size_t at = run.find("outcome finished steps ") + 23;
    run.replace(at, run.find(' ', at) - at, std::to_string(steps));
    return run;
}

// Every file of a folder and its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    // Keyed by the path within the folder, so a file that is added, removed, renamed or rewritten
    // makes two snapshots differ. Folders themselves are not recorded.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = readAll(entry.path());
    return files;
}

const rt::Registry& registry() { return testing_support::gameRegistry(); }

// A save folder: its progress and its runs, as a window plays with them.
struct Device {
    // Makes only the folder. Opening is a separate step, so a test can put run files in place
    // before anything looks at them.
    explicit Device(const fs::path& folder) : folder(folder) { fs::create_directories(folder); }
    ~Device() { close(); }

    // The store is opened first because the progress files are built on it. Calling this again
    // after close gives a game started anew on the same folder.
    void open() {
        store.emplace(rt::systemFileOps());
        store->open((folder / "progress.save").string());
        files.emplace(*store, rt::systemFileOps(), folder.string() + "/",
                      mirage::raceableHere(registry(), MIRAGE_TEST_CONTENT_DIR));
    }
    // Takes things down in the reverse order: the progress files go before the store they were
    // built on, and the store is flushed before it goes so that unsaved values reach the disk. A
    // second call finds both empty and does nothing, so the destructor may follow an explicit
    // close.
    void close() {
        files.reset();
        if (store) store->flush();
        store.reset();
    }

    fs::path folder;
    std::optional<rt::Store> store;
    std::optional<mirage::ProgressFiles> files;
};

class ProgressTransferTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mirage-transfer-XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs the string's own buffer, and pattern
        // holds the real name afterwards. Each test gets a folder of its own, so tests running
        // side by side do not meet.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        pinnedRun = readAll(fs::path(MIRAGE_TEST_RUN_DIR) / "Game1.run");
        // Stops here if the pinned run is missing, since readAll reports that only as an empty
        // string.
        ASSERT_FALSE(pinnedRun.empty());
    }
    void TearDown() override { fs::remove_all(root); }

    // An export of a device that has opened levels 2 and 3, finished 1 and 2, scored 700,
    // stands at a checkpoint and keeps level 1's pinned run as its best.
    std::string exported() {
        // Lives only for this call: it is closed when the function returns, after the text has
        // been made, so callers hold the exported text and no open device.
        Device there(root / "there");
        writeAll(there.folder / "runs" / "Game1.run", pinnedRun);
        there.open();
        rt::Store& s = *there.store;
        s.setFloat("Level2", 1);
        s.setFloat("Level3", 1);
        s.setFloat("finished.Game1", 1);
        s.setFloat("finished.Game2", 1);
        s.setFloat("bestScoor1", 700);
        s.setFloat("Mute", 1);
        // This key, xposition and CurLevel describe the level in play. They are set so that the
        // import test can show that they do not travel.
        s.setFloat("adson", 1);
        s.setFloat("xposition", 96);
        s.setString("CurLevel", "Game3");
        s.setString("settings.key.jump", "W");
        return there.files->exportText(true);
    }

    fs::path root;
    std::string pinnedRun;
};

TEST_F(ProgressTransferTest, AnExportImportedIntoAFreshFolderBringsTheProgressAndTheBestRuns) {
    const std::string file = exported();
    Device here(root / "here");
    here.open();
    ASSERT_TRUE(here.files->give(file, "the file")) << here.files->refusal();
    // Accepting a file only puts it in waiting, with a summary for the player. Nothing is applied
    // until confirm.
    ASSERT_NE(here.files->waiting(), nullptr);
    const std::string summary = here.files->waiting()->summary();
    // Only Level2 and Level3 were set there, yet 3 are counted, and a fresh folder counts 1: the
    // first level is open without a key.
    EXPECT_NE(summary.find("LEVELS OPEN: 3 (HERE 1)"), std::string::npos) << summary;
    EXPECT_NE(summary.find("BEST SCORE: 700 (HERE 0)"), std::string::npos) << summary;
    // This folder has no run of level 1, so the one in the file is new and not faster or slower.
    EXPECT_NE(summary.find("1 NEW"), std::string::npos) << summary;
    std::string message;
    ASSERT_TRUE(here.files->confirm(message)) << message;
    EXPECT_EQ(here.files->waiting(), nullptr);
    // Closing and opening again makes the checks below read what reached the disk, not what the
    // store still held in memory.
    here.close();

    // What a restarted game reads from the folder.
    here.open();
    const rt::Store& s = *here.store;
    EXPECT_EQ(s.getFloat("Level2"), 1);
    EXPECT_EQ(s.getFloat("Level3"), 1);
    EXPECT_EQ(s.getFloat("finished.Game2"), 1);
    EXPECT_EQ(s.getFloat("bestScoor1"), 700);
    // A setting does come along here, because this folder had none of its own. The tests below
    // show that one already set is kept.
    EXPECT_EQ(s.getFloat("Mute"), 1);
    EXPECT_EQ(s.getString("settings.key.jump"), "W");
    EXPECT_EQ(readAll(here.folder / "runs" / "Game1.run"), pinnedRun);
    // The other device's level in play stays there: no checkpoint to resume from here.
    EXPECT_EQ(s.getFloat("adson"), 0);
    EXPECT_EQ(s.getFloat("xposition"), 0);
    EXPECT_EQ(s.getString("CurLevel"), "");
}

// Each key or run as this device has it and as the file has it, and what this device then
// holds: nothing gets worse, and this device's own settings stay its own.
TEST_F(ProgressTransferTest, AnImportKeepsWhatIsBetterHere) {
    struct Case {
        const char* what;
        // Empty and 0 are different cases: an empty one never writes the key, a 0 writes it with
        // that value.
        std::optional<float> here, there;  // a float key; none: not written
        float after;
    };
    const std::string key = "Level4";
    // Only an exact 1 counts as an unlock, so the 0.5 in the last row is not carried over and the
    // key still reads 0 here.
    const Case cases[] = {
        {"an open level stays open", 1, 0, 1},
        {"a level open there opens here", std::nullopt, 1, 1},
        {"an unlock key that is not 1 opens nothing", std::nullopt, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from nothing, or the level opened by one would still be open in the
        // next. The Device constructor makes the folders again, the root included.
        fs::remove_all(root);
        Device there(root / "there");
        there.open();
        if (c.there) there.store->setFloat(key, *c.there);
        const std::string file = there.files->exportText(true);
        Device here(root / "here");
        here.open();
        if (c.here) here.store->setFloat(key, *c.here);
        ASSERT_TRUE(here.files->give(file, "the file")) << here.files->refusal();
        std::string message;
        ASSERT_TRUE(here.files->confirm(message)) << message;
        EXPECT_EQ(here.store->getFloat(key), c.after);
    }

    struct Other {
        const char* what;
        const char* key;
        float here, there, after;
    };
    // Both devices write the key in every row, with different values, so the result shows whose
    // was taken. For the score the higher one wins whichever side it is on: 900 against 500 gives
    // 900 both ways. For the others this device wins, even when its value is 0, as with
    // holdToFire: a written 0 is a choice, not a gap to be filled.
    const Other others[] = {
        {"a higher best score here is kept", "bestScoor1", 900, 500, 900},
        {"a higher best score there is taken", "bestScoor1", 500, 900, 900},
        {"the sound switch here is this device's", "Mute", 0.5f, 1, 0.5f},
        {"a setting here is this device's", "settings.holdToFire", 0, 1, 0},
        {"the checkpoint here stays", "xposition", 12, 96, 12},
    };
    for (const Other& c : others) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        Device there(root / "there");
        there.open();
        there.store->setFloat(c.key, c.there);
        const std::string file = there.files->exportText(true);
        Device here(root / "here");
        here.open();
        here.store->setFloat(c.key, c.here);
        ASSERT_TRUE(here.files->give(file, "the file")) << here.files->refusal();
        std::string message;
        ASSERT_TRUE(here.files->confirm(message)) << message;
        EXPECT_EQ(here.store->getFloat(c.key), c.after);
    }
}

TEST_F(ProgressTransferTest, ABestRunIsReplacedOnlyByAFasterOne) {
    const std::string file = exported();  // level 1's pinned run
    // Checked against the run itself on the next line, so that recording the pinned run anew fails
    // there, with a plain cause, and not in the rows below.
    const int pinnedSteps = 4119;
    ASSERT_NE(pinnedRun.find("steps " + std::to_string(pinnedSteps) + " "), std::string::npos);
    struct Case {
        const char* what;
        int stepsHere;
        bool replaced;
    };
    // With 4119 steps in the file, this device has 4019, 4119 and 4219 in turn. Only the last is
    // slower than the file's, so only it is replaced; a tie keeps what is here.
    const Case cases[] = {
        {"a faster run here is kept", pinnedSteps - 100, false},
        {"as fast a run here is kept", pinnedSteps, false},
        {"a slower run here is replaced", pinnedSteps + 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the importing folder is cleared, as the exported text was made once, before the
        // loop.
        fs::remove_all(root / "here");
        Device here(root / "here");
        const std::string mine = withSteps(pinnedRun, c.stepsHere);
        writeAll(here.folder / "runs" / "Game1.run", mine);
        here.open();
        ASSERT_TRUE(here.files->give(file, "the file")) << here.files->refusal();
        const std::string summary = here.files->waiting()->summary();
        // In the tie the runs on both sides have the same bytes, so reading the file back could
        // not tell which was kept. The summary can, and it counts a tie as slower.
        EXPECT_NE(summary.find(c.replaced ? "1 FASTER" : "1 SLOWER (KEPT HERE)"), std::string::npos) << summary;
        std::string message;
        ASSERT_TRUE(here.files->confirm(message)) << message;
        EXPECT_EQ(readAll(here.folder / "runs" / "Game1.run"), c.replaced ? pinnedRun : mine);
    }
}

// A run this build cannot race (another simulation version, a changed level) and a run
// kept here that cannot be read are left out, and said to be; the keys still come.
TEST_F(ProgressTransferTest, RunsThatCannotBeRacedHereAreLeftOutAndSaidToBe) {
    struct Case {
        const char* what;
        std::string run;         // the file's run of level 1
        const char* runHere;     // this device's, or null
        const char* said;
    };
    std::string otherContent = pinnedRun;
    // The offset 8 skips the word and its space, and the 16 characters after it are replaced by 16
    // others, so the run keeps its form and differs only in the content it names.
    otherContent.replace(otherContent.find("content ") + 8, 16, "0123456789abcdef");
    // The lengths cover what is replaced: 12 is the word simulation, a space and one digit, and 16
    // is the text outcome finished. The last row turns it round: the file's run is good, and the
    // one kept here breaks off after its second line begins.
    const Case cases[] = {
        {"another simulation version", std::string(pinnedRun).replace(pinnedRun.find("simulation "), 12, "simulation 9"),
         nullptr, "ANOTHER VERSION OF THE GAME (SIMULATION 9"},
        {"another level content", otherContent, nullptr, "OTHER CONTENT OF GAME1"},
        {"an unfinished run", std::string(pinnedRun).replace(pinnedRun.find("outcome finished"), 16, "outcome unfinished"),
         nullptr, "DID NOT FINISH"},
        {"a damaged run kept here", pinnedRun, "mirage-run 1\nsimulation", "CANNOT BE READ, AND IS LEFT AS IT IS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        Device there(root / "there");
        writeAll(there.folder / "runs" / "Game1.run", pinnedRun);
        there.open();
        there.store->setFloat("Level2", 1);
        // The file is made, then its run swapped with the case's through the format's own writer.
        rt::transfer::Transfer t;
        std::string problem;
        ASSERT_TRUE(rt::transfer::decode(there.files->exportText(true), mirage::kGameName, t, problem)) << problem;
        // Swapped in the decoded form and encoded again below, so the file as a whole is accepted
        // and only the run can be objected to. Editing the text itself would get the whole file
        // refused as damaged.
        t.files["runs/Game1.run"] = c.run;
        Device here(root / "here");
        if (c.runHere) writeAll(here.folder / "runs" / "Game1.run", c.runHere);
        here.open();
        ASSERT_TRUE(here.files->give(rt::transfer::encode(t), "the file")) << here.files->refusal();
        const std::string summary = here.files->waiting()->summary();
        EXPECT_NE(summary.find("LEFT OUT: GAME1'S RUN: "), std::string::npos) << summary;
        EXPECT_NE(summary.find(c.said), std::string::npos) << summary;
        std::string message;
        ASSERT_TRUE(here.files->confirm(message)) << message;
        // Leaving out a run does not stop the rest of the import.
        EXPECT_EQ(here.store->getFloat("Level2"), 1);
        // The unreadable run must stay byte for byte, even though the file offers a good one.
        // Where there was none, the rejected run must not be written either.
        if (c.runHere) EXPECT_EQ(readAll(here.folder / "runs" / "Game1.run"), c.runHere);
        else EXPECT_FALSE(fs::exists(here.folder / "runs" / "Game1.run"));
    }
}

// Each bad file is refused with what is wrong, and neither the progress nor a file of the
// folder changes, even when the player would go on and confirm.
TEST_F(ProgressTransferTest, ADamagedForeignCutOrNewerFileIsRefusedAndChangesNothing) {
    const std::string good = exported();
    // Works on a copy and changes the first match only. A text that is not found fails the test,
    // as the row would otherwise offer the good file unchanged. It is an EXPECT because an ASSERT
    // cannot be used in a lambda that returns a value.
    auto edited = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        const std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    // A newer format's file, with a check that holds for what it says.
    rt::transfer::Transfer t;
    std::string problem;
    ASSERT_TRUE(rt::transfer::decode(good, mirage::kGameName, t, problem)) << problem;
    nlohmann::json newer = nlohmann::json::parse(good);
    // Only the version is raised, and the refusal expected below names the format, not damage: the
    // player is told that the game is older than the file.
    newer["version"] = 2;
    struct Case {
        const char* what;
        std::string bytes;
        const char* said;
    };
    const Case cases[] = {
        {"a changed value", edited("\"float\": 700.0", "\"float\": 7000.0"), "is damaged: its check (digest) does not match"},
        {"a changed run", edited("score 510", "score 910"), "is damaged: its check (digest) does not match"},
        {"a lost digest", edited("\"digest\"", "\"digets\""), "is damaged: its check (digest) is missing"},
        {"cut short", good.substr(0, good.size() / 2), "is damaged: it is cut short"},
        {"another game's", edited("\"mirage-run\"", "\"other-game\""), "holds the progress of another game ('other-game')"},
        {"another kind of JSON", "{\"name\": \"my save\", \"levels\": [1, 2]}", "is not a progress file of this game"},
        {"not JSON at all", "MIRAGE-STORE 1 00000000 2\n{}", "is not a progress file: it is not JSON"},
        {"a newer format", newer.dump(1), "was made by a newer version of the game (format 2; this one reads format 1)"},
        {"a file out of the folder", [&] {
             // Built from the decoded good file and encoded again, so the path leading out of the
             // folder is the only thing wrong with it.
             rt::transfer::Transfer bad = t;
             bad.files["../progress.save"] = "x";
             return rt::transfer::encode(bad);
         }(), "is damaged: it holds a file '../progress.save' that no save folder has"},
    };
    Device here(root / "here");
    // This device is behind the good file in each way that matters: 5000 steps against 4119, a
    // score of 300 against 700, and level 3 not open. A bad file that was applied after all would
    // therefore show.
    writeAll(here.folder / "runs" / "Game1.run", withSteps(pinnedRun, 5000));
    here.open();
    here.store->setFloat("Level2", 1);
    here.store->setFloat("bestScoor1", 300);
    // Memory and disk agree from here on and the store is not dirty, so a later write to either
    // one can be seen.
    ASSERT_TRUE(here.store->flush());
    const nlohmann::json before = here.store->toJson();
    const auto files = snapshot(here.folder);
    // All rows share one device and one snapshot, so a change that slips through in one row also
    // fails those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(here.files->give(c.bytes, "'p.json'"));
        EXPECT_EQ(here.files->waiting(), nullptr);
        // The name passed to give opens the message, so the player reads which file was refused
        // and then why.
        EXPECT_NE(here.files->refusal().find(std::string("'p.json' ") + c.said), std::string::npos)
            << here.files->refusal();
        EXPECT_NE(here.files->refusal().find("nothing was changed"), std::string::npos);
        std::string message;
        // With nothing waiting, confirm has to fail by itself; it may not count on the caller
        // having looked at the refusal.
        EXPECT_FALSE(here.files->confirm(message));
        EXPECT_EQ(here.store->toJson(), before);
        EXPECT_FALSE(here.store->dirty());
        EXPECT_EQ(snapshot(here.folder), files);
    }
}

TEST_F(ProgressTransferTest, CancelChangesNothingAndAFileOnDiskIsReadOrRefusedByName) {
    const std::string file = exported();
    Device here(root / "here");
    here.open();
    writeAll(root / "p.json", file);
    ASSERT_TRUE(here.files->giveFile((root / "p.json").string())) << here.files->refusal();
    // Drops the accepted file, so the confirm that follows finds nothing to apply and Level2 keeps
    // reading 0.
    here.files->cancel();
    std::string message;
    EXPECT_FALSE(here.files->confirm(message));
    EXPECT_EQ(here.store->getFloat("Level2"), 0);

    EXPECT_FALSE(here.files->giveFile((root / "missing.json").string()));
    EXPECT_NE(here.files->refusal().find("missing.json' cannot be read"), std::string::npos) << here.files->refusal();
    // A folder gets a reason of its own, as opening a path that exists would otherwise fail
    // without a clear cause.
    EXPECT_FALSE(here.files->giveFile(root.string()));
    EXPECT_NE(here.files->refusal().find("it is a folder"), std::string::npos) << here.files->refusal();
    // Counts each file offered, whatever became of it: one accepted and then cancelled, one
    // missing, one a folder.
    EXPECT_EQ(here.files->filesGiven(), 3);
}

TEST_F(ProgressTransferTest, ExportWritesADatedFileInTheSaveFolderAndSaysWhere) {
    Device there(root / "there");
    there.open();
    std::string message;
    ASSERT_TRUE(there.files->exportProgress(message)) << message;
    int found = 0;
    for (const auto& entry : fs::directory_iterator(there.folder / "exports")) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.rfind("mirage-progress-", 0), 0u) << name;
        // The date and time are those of the run, so only the length is compared with a sample
        // name: 16 characters of prefix, 8 of date, a dash, 6 of time and 5 of extension make 36.
        EXPECT_EQ(name.size(), std::string("mirage-progress-20250103-142005.json").size()) << name;
        EXPECT_NE(message.find(name), std::string::npos) << message;
        rt::transfer::Transfer t;
        std::string problem;
        // The written file must be one that an import can read, not just one with the right name.
        EXPECT_TRUE(rt::transfer::decode(readAll(entry.path()), mirage::kGameName, t, problem)) << problem;
        ++found;
    }
    // Needed because the checks in the loop would all pass on an empty folder, where none of them
    // runs. It also rules out a second file left beside the export.
    EXPECT_EQ(found, 1);
}

}  // namespace
