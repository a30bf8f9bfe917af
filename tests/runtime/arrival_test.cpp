// Content that comes after start-up: the scene list, loads and their progress while a
// scene's files are still being downloaded, and what a failed download leaves.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "runtime/content/ContentArrival.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TestWorld;
using testing_support::writeFile;

// A download in the test's hands: the scene's file waits outside content/ until
// deliver() puts it in, or fail() says it cannot come.
class HeldBack final : public rt::ContentArrival {
public:
    // The scene file must already be on disk when this runs, because std::filesystem::rename
    // throws if it is missing; the tests therefore call addScene() first. The holding folder sits
    // beside the content folder, "arrival" next to "arrival-held", so nothing that looks inside
    // content/ can find the file early.
    HeldBack(fs::path content, std::string scene, std::string file)
        : content_(std::move(content)), scene_(std::move(scene)), file_(std::move(file)) {
        held_ = content_.parent_path() / (content_.filename().string() + "-held");
        fs::create_directories(held_);
        fs::rename(content_ / file_, held_ / "file");
    }
    ~HeldBack() override { fs::remove_all(held_); }

    bool willCome(std::string_view file) const override { return !delivered_ && file == file_; }
    // Another scene, or this one once delivered, counts as Here without touching asked_, so asked_
    // counts only the questions put while the file is missing. Delivery is tested before failure,
    // so after deliver() a leftover failed_ no longer matters.
    Status need(std::string_view scene) override {
        if (scene != scene_ || delivered_) return {State::Here, 1};
        ++asked_;
        return failed_ ? Status{State::Failed, 0} : Status{State::Coming, fraction_};
    }
    // Goes from 0 to 1 at delivery and stays there, since nothing here takes a file back.
    uint64_t arrivals() const override { return delivered_ ? 1 : 0; }

    void deliver() {
        // The move comes before the flag, so the object never reports the file as Here while it is
        // still outside content/.
        fs::rename(held_ / "file", content_ / file_);
        delivered_ = true;
    }
    void fail() { failed_ = true; }
    void retry() { failed_ = false; }
    float fraction_ = 0.5f;
    int asked_ = 0;

private:
    fs::path content_, held_;
    std::string scene_, file_;
    bool delivered_ = false;
    bool failed_ = false;
};

class ArrivalTest : public ::testing::Test {
protected:
    TestWorld w{[](rt::Registry&) {}, "arrival"};
};

// Each mode gets its own TestWorld and its own held file, because one delivery cannot be undone
// for the next round.
TEST_F(ArrivalTest, ABackgroundLoadWaitsForItsFilesInEveryMode) {
    for (auto mode : {rt::SceneManager::LoadMode::Stepped, rt::SceneManager::LoadMode::Sliced,
                      rt::SceneManager::LoadMode::Background}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TestWorld t{[](rt::Registry&) {}, "arrival-mode"};
        t.addScene("Menu", R"({"objects": [{"name": "Old"}]})");
        t.addScene("Level", R"({"objects": [{"name": "New"}]})");
        HeldBack download(t.dir(), "Level", "scenes/Level.json");
        // Set before loadContent(), so that the scene list can ask willCome() about the absent
        // Level.json rather than report it as a problem.
        t.content().setArrival(&download);
        t.loadContent(mode);  // fails the test if the list refused the missing file
        ASSERT_TRUE(t.scenes().loadNow(t.world(), "Menu"));
        auto load = t.scenes().loadAsync("Level");
        ASSERT_NE(load, nullptr);
        t.frames(5);
        // fraction_ is still 0.5, and 0.5 of the download's 0.3 share is 0.15.
        EXPECT_FLOAT_EQ(load->progress(), 0.15f) << "the download is the first 0.3 of the progress";
        EXPECT_FALSE(load->done());
        EXPECT_TRUE(t.world().findByName("Old"));
        // The fraction is full but need() still answers Coming, since only deliver() changes that.
        download.fraction_ = 1;
        t.frames(1);
        EXPECT_LT(load->progress(), 0.3f) << "a finished download is not yet a parsed scene";
        download.deliver();
        for (int i = 0; i < 5000 && !load->done(); ++i) {
            // Frames here can run faster than real time, so a background load is given a real
            // millisecond per frame; 5000 rounds bound the wait if it never finishes.
            if (mode == rt::SceneManager::LoadMode::Background) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            t.frames(1);
        }
        EXPECT_TRUE(load->done());
        EXPECT_TRUE(t.world().findByName("New"));
        EXPECT_FALSE(t.world().log().hasErrors());
    }
}

TEST_F(ArrivalTest, AFailedDownloadStartsTheAskingSceneAgainAndKeepsTheStore) {
    w.addScene("Menu", R"({"objects": [{"name": "Old"}]})");
    w.addScene("Level", R"({"objects": [{"name": "New"}]})");
    HeldBack download(w.dir(), "Level", "scenes/Level.json");
    w.content().setArrival(&download);
    w.loadContent(rt::SceneManager::LoadMode::Sliced);
    ASSERT_TRUE(w.scenes().loadNow(w.world(), "Menu"));
    w.world().store().setInt("unlocked", 7);
    int changes = 0;
    // Hooked up after Menu was loaded, so the count covers only what the failed download causes.
    w.scenes().onSceneChanged = [&changes] { ++changes; };
    // The handle turns false once its object is destroyed, which is how the test tells a restarted
    // menu from one that merely kept running under the same name.
    rt::ObjectRef before = w.world().findByName("Old");
    auto load = w.scenes().loadAsync("Level");
    // Two frames with the download still coming, so the failure hits a load already under way and
    // not one refused at the start.
    w.frames(2);
    download.fail();
    w.frames(2);
    EXPECT_FALSE(load->done());
    EXPECT_EQ(changes, 1) << "the menu started again, once";
    EXPECT_EQ(w.scenes().currentName(), "Menu");
    EXPECT_FALSE(before) << "the old menu is gone";
    EXPECT_TRUE(w.world().findByName("Old")) << "a fresh menu, without its loading screen";
    EXPECT_FALSE(w.world().findByName("New"));
    EXPECT_EQ(w.world().store().getInt("unlocked"), 7);
    bool told = false;
    for (const rt::Log::Line& line : w.world().log().lines())
        told = told || line.text.find("'Level' could not be downloaded") != std::string::npos;
    EXPECT_TRUE(told);

    // Asked again once the network is back, it loads.
    download.retry();
    // The failed load stays not done, so the test asks with a new loadAsync() and follows that
    // handle instead.
    download.deliver();
    auto again = w.scenes().loadAsync("Level");
    for (int i = 0; i < 50 && !again->done(); ++i) w.frames(1);
    EXPECT_TRUE(again->done());
    EXPECT_TRUE(w.world().findByName("New"));
}

TEST_F(ArrivalTest, ALoadByNameKeepsTheSceneRunningUntilTheFilesAreHere) {
    w.addScene("Menu", R"({"objects": [{"name": "Old"}]})");
    w.addScene("Level", R"({"objects": [{"name": "New"}]})");
    HeldBack download(w.dir(), "Level", "scenes/Level.json");
    w.content().setArrival(&download);
    w.loadContent(rt::SceneManager::LoadMode::Sliced);
    ASSERT_TRUE(w.scenes().loadNow(w.world(), "Menu"));
    // load() accepts the name although the file is not there yet; the request then waits from
    // frame to frame.
    EXPECT_TRUE(w.scenes().load("Level"));
    w.frames(3);
    EXPECT_EQ(w.scenes().currentName(), "Menu");
    EXPECT_GE(download.asked_, 3) << "asked again every frame";
    download.deliver();
    w.frames(1);
    EXPECT_EQ(w.scenes().currentName(), "Level");
}

TEST_F(ArrivalTest, ALoadByNameWhoseDownloadFailsIsDropped) {
    w.addScene("Menu", R"({"objects": [{"name": "Old"}]})");
    w.addScene("Level", R"({"objects": [{"name": "New"}]})");
    HeldBack download(w.dir(), "Level", "scenes/Level.json");
    w.content().setArrival(&download);
    w.loadContent(rt::SceneManager::LoadMode::Sliced);
    ASSERT_TRUE(w.scenes().loadNow(w.world(), "Menu"));
    rt::ObjectRef before = w.world().findByName("Old");
    // The failure is set before the request, yet load() still returns true: it surfaces in the
    // next frame, not in the call.
    download.fail();
    EXPECT_TRUE(w.scenes().load("Level"));
    w.frames(1);
    download.retry();
    // The file is made available after the failure on purpose. A request that had been kept would
    // now succeed and switch to Level, so staying on Menu proves that it was dropped.
    download.deliver();
    w.frames(2);
    EXPECT_EQ(w.scenes().currentName(), "Menu") << "the request went with the failure";
    EXPECT_TRUE(before) << "the scene was not started again";
}

TEST_F(ArrivalTest, WithoutAnArrivalAMissingSceneFileIsStillAProblem) {
    w.addScene("Menu", R"({"objects": []})");
    // The list is written by hand because it has to name a file that was never created; with no
    // arrival set, nothing can promise it.
    writeFile(w.dir() / "scenes.json", R"({"scenes": [{"name": "Menu", "file": "scenes/Menu.json"},
                                                      {"name": "Gone", "file": "scenes/Gone.json"}]})");
    rt::Problems problems;
    w.content().loadSceneList(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems.list()[0].text().find("does not exist"), std::string::npos);
}

}  // namespace
