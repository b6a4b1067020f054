// Print Screen in a real window: the files go to the pictures folder's
// pcgames folder, made when missing, under names that never replace an
// earlier print, and the title bar says where. Skips without Xvfb and
// xdotool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

#include "frontend/window/pictures_folder.h"
#include "window_session.h"
#include "xvfb_display.h"

namespace fs = std::filesystem;

namespace {

// Looks up the pictures folder under different environments, then presses Print Screen and F8 in a
// running kelda and checks the files, the window's title and the program's output. One display
// serves the whole suite, while each test gets a new home folder and starts with the XDG variables
// unset, so the lookups see only what the test sets up. TearDown puts the environment back before
// it removes that home. Tests that need a window ask no_window_for first and skip with the reason
// it gives.
class PrintScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() { windows_.start(1600, 1200); }
    static void TearDownTestSuite() { windows_.stop(); }
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "print_screen_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        for (const char* name : {"HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            // getenv returns null for an unset variable, which a std::string cannot be built from,
            // so it is saved as empty text. TearDown takes empty to mean unset.
            saved_.emplace_back(name, value != nullptr ? value : "");
        }
        setenv("HOME", home_.c_str(), 1);
        unsetenv("XDG_PICTURES_DIR");
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        for (const auto& [name, value] : saved_) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        fs::remove_all(home_);
    }

    // Why program cannot be run in a window here; empty when it can.
    static std::string no_window_for(const std::string& program)
    {
        if (windows_.display == nullptr) {
            return "cannot drive a window here: " + windows_.missing;
        }
        return access(program.c_str(), X_OK) != 0 ? program + " is not built" : "";
    }

    static WindowDisplay windows_;
    std::string home_;
    std::vector<std::pair<std::string, std::string>> saved_;
};
WindowDisplay PrintScreen::windows_;

// The window's title once it holds text, or the last one read when it has
// not within 20 seconds.
std::string title_once_it_holds(const WindowSession& session, const std::string& text)
{
    // The steady clock keeps the limit at 20 seconds even if the system's time is changed during
    // the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string title = session.title();
    while (title.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        title = session.title();
    }
    // The last title is returned even when the time is up, so a failing check can show what the
    // window said instead.
    return title;
}

std::string read_text(const std::string& path)
{
    std::ifstream in(path);
    // A file that cannot be opened reads as empty text, so a check for its contents fails without
    // an error of its own.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(PrintScreen, TheFolderIsFoundAsTheDesktopNamesIt)
{
    // With no variable and no user-dirs.dirs yet, the answer is the plain default. The steps below
    // add one source at a time, each overriding the one before: first the file, then the variable.
    EXPECT_EQ(pcwindow::user_pictures_folder(), home_ + "/Pictures");
    fs::create_directories(home_ + "/.config");
    std::ofstream(home_ + "/.config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                        "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                        "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(pcwindow::user_pictures_folder(), home_ + "/Bilder");
    setenv("XDG_PICTURES_DIR", "/srv/shots", 1);
    EXPECT_EQ(pcwindow::screen_files_folder(), "/srv/shots/pcgames");
}

TEST_F(PrintScreen, UserDirsFileIsReadNeverRun)
{
    // An empty folder means that the line was not accepted. Accepted values start with $HOME/ or
    // with a slash; of two assignments the last wins, so $HOME/a followed by $HOME/b gives
    // /home/u/b. Another variable or a command in the value makes it refused rather than expanded:
    // /x/$USER gives nothing, not /x/ and a name.
    const struct {
        const char* text;
        const char* folder;
    } cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/u/Pictures"},
        {"  XDG_PICTURES_DIR=\"/data/pics\"\n", "/data/pics"},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "/home/u/b"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},  // the home folder itself: not a folder of its own
        {"XDG_PICTURES_DIR=\"$(rm -rf ~)\"\n", ""},
        {"XDG_PICTURES_DIR=\"/x/$USER\"\n", ""},
        {"XDG_PICTURES_DIR=\"relative\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/unterminated\n", ""},
        {"# XDG_PICTURES_DIR=\"/commented\"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pcwindow::pictures_folder_in_user_dirs(c.text, "/home/u"), c.folder) << c.text;
    }
}

TEST_F(PrintScreen, PrintScreenOrF8WritesToThePicturesFolderAndSaysWhereInTheTitle)
{
    const std::string kelda = std::string(PCGAMES_BIN_DIR) + "/kelda";
    if (const std::string missing = no_window_for(kelda); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    WindowSession session;
    std::string error;
    ASSERT_TRUE(session.start(kelda, {}, home_, error)) << error;
    const std::string folder = home_ + "/Pictures/pcgames";
    // Print Screen, and F8, which desktops leave to the program.
    for (const auto& [key, n] : {std::pair<const char*, const char*>{"Print", "1"}, {"F8", "2"}}) {
        ASSERT_TRUE(session.type({key}));
        const std::string png = folder + "/kelda-screen-" + n + ".png";
        // The wait is for the full path with its number, which the title left by the first print
        // cannot satisfy. The files are looked for only after it, since the program works on the
        // key in its own time.
        const std::string title = title_once_it_holds(session, png);
        EXPECT_TRUE(fs::exists(png)) << png;
        EXPECT_TRUE(fs::exists(folder + "/kelda-screen-" + n + ".txt"));
        EXPECT_NE(title.find("kelda - printed to " + png + " and .txt"), std::string::npos) << title;
    }
    EXPECT_FALSE(fs::exists(home_ + "/kelda-screen-1.png"));  // not in the current folder
    EXPECT_EQ(session.stop(), 0);
}

// In a pictures folder that others may write to, links planted at the next
// print's names are names taken: the print goes to the next number, and
// the file the links point to is neither written nor changed.
TEST_F(PrintScreen, LinksPlantedAtItsNamesAreNamesTakenNeverFollowed)
{
    const std::string kelda = std::string(PCGAMES_BIN_DIR) + "/kelda";
    if (const std::string missing = no_window_for(kelda); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    if (geteuid() != 0) {
        GTEST_SKIP() << "planting a link as another user needs root";
    }
    const fs::path secret = fs::path(home_) / "secret";
    std::ofstream(secret) << "only root may write this\n";
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path folder = fs::path(home_) / "shared" / "pcgames";
    fs::create_directories(folder);
    // Anyone may create names here, but the sticky bit lets only a name's owner, the folder's
    // owner or root remove or rename it, as in /tmp.
    fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
    for (const char* name : {"kelda-screen-1.png", "kelda-screen-1.txt"}) {
        // Both names of number 1 are taken, the picture's and the text's, so that neither file can
        // be written through a link unnoticed.
        fs::create_symlink(secret, folder / name);
        // lchown changes the owner of the link itself; chown would follow it and give away the
        // file it points to.
        ASSERT_EQ(lchown((folder / name).c_str(), 65534, 65534), 0);
    }
    // The variable names the parent, because the program adds pcgames itself and so ends up in the
    // folder prepared above.
    setenv("XDG_PICTURES_DIR", (fs::path(home_) / "shared").c_str(), 1);
    WindowSession session;
    std::string error;
    ASSERT_TRUE(session.start(kelda, {}, home_, error)) << error;
    ASSERT_TRUE(session.type({"Print"}));
    const std::string png = (folder / "kelda-screen-2.png").string();
    EXPECT_NE(title_once_it_holds(session, png).find("printed to " + png), std::string::npos);
    EXPECT_EQ(session.stop(), 0);
    EXPECT_EQ(read_text(secret.string()), "only root may write this\n");
    // Comparing the permissions as well as the text catches a change of mode made through the
    // link, which would leave the contents as they were.
    EXPECT_EQ(fs::status(secret).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fs::is_symlink(folder / "kelda-screen-1.png"));
}

TEST_F(PrintScreen, AFolderThatCannotBeMadeIsSaidWithItsReason)
{
    const std::string kelda = std::string(PCGAMES_BIN_DIR) + "/kelda";
    if (const std::string missing = no_window_for(kelda); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    // The pictures folder is a file, so no pcgames folder can go in it.
    const std::string pictures = home_ + "/notes";
    std::ofstream(pictures) << "not a folder\n";
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    WindowSession session;
    std::string error;
    ASSERT_TRUE(session.start(kelda, {}, home_, error)) << error;
    ASSERT_TRUE(session.type({"Print"}));
    // Creating a folder below a plain file fails with the system's "Not a directory", and the
    // message has to pass that on with the full path.
    const std::string reason = "cannot create the folder '" + pictures + "/pcgames': Not a directory";
    EXPECT_NE(title_once_it_holds(session, reason).find("kelda - Print Screen: " + reason),
              std::string::npos);
    EXPECT_EQ(session.stop(), 0);
    // The reason must reach the program's output too, with a colon after the name where the title
    // has a dash. The output is read after stop(), and printed whole if the line is not found.
    EXPECT_NE(read_text(home_ + "/program.out").find("kelda: Print Screen: " + reason + "\n"),
              std::string::npos)
        << read_text(home_ + "/program.out");
}

}  // namespace
