// Where the game keeps progress, for every shape of environment a desktop may give it.
#include "runtime/store/SaveFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives a test a directory of its own under the system's temp folder, so it can build and wipe
// homes without touching the real one.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable buffer, and pattern holds
        // the real name only after the call.
        std::string pattern = (fs::temp_directory_path() / "save_folder_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(SaveFolderTest, FollowsTheDataFolderRulesAndNeverLeavesAnExistingHome) {
    struct Case {
        const char* name;
        std::optional<std::string> home, dataHome;  // relative to the test's root; nullopt: unset
        bool makeHome;
        const char* expected;  // the folder made, relative to the root; nullptr: no place
        const char* problem = "";
    };
    const Case cases[] = {
        {"home only", "home", std::nullopt, true, "home/.local/share/mirage/mirage-run"},
        {"empty data home means unset", "home", "", true, "home/.local/share/mirage/mirage-run"},
        {"relative data home is ignored", "home", "@rel/data", true, "home/.local/share/mirage/mirage-run"},
        {"data home elsewhere that exists", "home", "data", true, "data/mirage/mirage-run"},
        {"data home inside home, not made yet", "home", "home/my/data", true, "home/my/data/mirage/mirage-run"},
        {"data home outside home, missing", "home", "nowhere/data", true, nullptr, "does not exist"},
        {"missing home", "gone", std::nullopt, false, nullptr, "does not exist"},
        {"missing home, empty data home", "gone", "", false, nullptr, "does not exist"},
        {"nothing set", std::nullopt, std::nullopt, false, nullptr, "neither"},
        {"both empty", "", "", false, nullptr, "neither"},
        {"a file in the way", "home", "home/file/data", true, nullptr, "cannot make"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        fs::create_directory(root);
        fs::create_directory(root / "data");
        if (c.makeHome) fs::create_directory(root / "home");
        // Without a home folder the stream fails to open and put does nothing, so "gone" stays
        // absent. Where home exists, home/file is a plain file, and home/file/data cannot be made
        // beneath it.
        std::ofstream(root / "home" / "file").put('x');
        // Unset and empty values pass through unchanged, because the two must stay distinct.
        // "@rel/data" becomes the relative "rel/data", and "home" becomes an absolute path under
        // root.
        auto value = [&](const std::optional<std::string>& v) -> std::optional<std::string> {
            if (!v || v->empty()) return v;
            if ((*v)[0] == '@') return v->substr(1);  // written as given: a relative path
            return (root / *v).string();
        };
        // The map owns the strings whose c_str() the lookup below hands out, so it has to outlive
        // the call to findSaveFolder.
        std::map<std::string, std::optional<std::string>> env{{"HOME", value(c.home)},
                                                              {"XDG_DATA_HOME", value(c.dataHome)}};
        rt::SaveFolder f = rt::findSaveFolder("mirage", "mirage-run", [&](const char* name) -> const char* {
            auto it = env.find(name);
            return it != env.end() && it->second ? it->second->c_str() : nullptr;
        });

        if (c.expected) {
            // The returned path ends in a slash, so a file name can be appended directly.
            EXPECT_EQ(f.path, (root / c.expected).string() + "/");
            EXPECT_TRUE(fs::is_directory(root / c.expected));
            // The mask drops bits such as sticky or set-group-ID, which a parent folder may pass
            // on. What remains must be exactly 0700: full access for the owner and none for
            // others.
            EXPECT_EQ(fs::status(root / c.expected).permissions() & fs::perms::all, fs::perms::owner_all);
        } else {
            EXPECT_EQ(f.path, "");
            EXPECT_NE(f.problem.find(c.problem), std::string::npos) << f.problem;
        }
        // Nothing appears outside the folders that existed, nor at the root of the file system.
        EXPECT_FALSE(fs::exists(root / "gone"));
        EXPECT_FALSE(fs::exists(root / "nowhere"));
        EXPECT_FALSE(fs::exists(fs::current_path() / "rel"));
        EXPECT_FALSE(fs::exists("/mirage"));
    }
}

}  // namespace
