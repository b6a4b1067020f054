// The programs' windows carry their icons: _NET_WM_ICON, read with xprop
// from the window on a private display, holds the same 64 x 64 picture as
// the menu's icon of that size, which sprc draws from the same pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "window_session.h"
#include "xvfb_display.h"

namespace {

class WindowIcon : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { windows_.start(1600, 1200); }
    static void TearDownTestSuite() { windows_.stop(); }
    static WindowDisplay windows_;
};
WindowDisplay WindowIcon::windows_;

// The numbers of the window's _NET_WM_ICON: width, height, then a pixel
// each as 0xAARRGGBB; empty when it has none.
std::vector<uint32_t> icon_property(const std::string& window)
{
    std::string output;
    // As plain numbers, not xprop's drawing of the icon.
    if (!run_tool({"xprop", "-id", window, "-f", "_NET_WM_ICON", "32c", "=$0+", "_NET_WM_ICON"}, 10000,
                  &output)) {
        return {};
    }
    const size_t equals = output.find(")=");
    if (equals == std::string::npos) {
        return {};
    }
    std::vector<uint32_t> numbers;
    std::istringstream in(output.substr(equals + 2));
    for (std::string number; std::getline(in, number, ',');) {
        numbers.push_back(static_cast<uint32_t>(std::strtoul(number.c_str(), nullptr, 10)));
    }
    return numbers;
}

TEST_P(WindowIcon, IsTheMenusIconOfTheSameSize)
{
    const std::string program = std::string(PCGAMES_BIN_DIR) + "/" + GetParam();
    if (windows_.display == nullptr) {
        GTEST_SKIP() << "cannot drive a window here: " << windows_.missing;
    }
    if (access(program.c_str(), X_OK) != 0) {
        GTEST_SKIP() << program << " is not built";
    }
    Picture menu_icon;
    std::string error;
    ASSERT_TRUE(read_png(std::string(PCGAMES_ICON_DIR) + "/io.github.pcgames." + GetParam() + ".png",
                         menu_icon, error))
        << error;
    ASSERT_EQ(menu_icon.width, 64);

    const std::string dir = ::testing::TempDir();
    WindowSession session;
    ASSERT_TRUE(session.start(program, {}, dir, error)) << error;
    const std::vector<uint32_t> icon = icon_property(session.window());
    EXPECT_EQ(session.stop(), 0);
    ASSERT_EQ(icon.size(), 2u + 64 * 64) << "no icon of 64 x 64 on the window";
    EXPECT_EQ(icon[0], 64u);
    EXPECT_EQ(icon[1], 64u);
    int differing = 0;
    for (int i = 0; i < 64 * 64; ++i) {
        differing += icon[2 + i] != (0xFF000000u | menu_icon.pixels[i]) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowIcon, ::testing::Values(PCGAMES_GAME_NAMES),
                         [](const ::testing::TestParamInfo<const char*>& program) { return program.param; });

}  // namespace
