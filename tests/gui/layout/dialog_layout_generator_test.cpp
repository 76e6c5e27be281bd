// The generator of the dialogs' control tables: every kind of control, its
// caption (Japanese, escaped quotes, characters CMake treats specially), ID,
// place, tab stop and growth, read from a template as the build generates
// it (every_kind.rc); and the scripts it refuses, each with a message that
// names the line, leaving no header behind.
#include "every_kind_layout.h"
#include "fixed_dialog_layout.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

namespace tabweld::gui::layout {
namespace {

using testing::readFile;
using testing::ScratchDir;
using testing::writeFile;

struct Expected {
    ControlKind kind;
    int id;
    std::string_view caption;
    int x, y, width, height;
    bool tabStop;
    ControlGrowth growth;
};

// every_kind.rc's resizable template, control by control.
constexpr Expected expectedControls[] = {
    {ControlKind::Edit, 2001, "", 13, 22, 122, 13, true, {0, 0, 2, 0}},
    // Continued over two lines; the extended style after the style.
    {ControlKind::MultiLineEdit, 2002, "", 189, 123, 82, 45, true, {2, 2, 2, 2}},
    {ControlKind::PushButton, 2003, "キー\"設定\"", 139, 21, 25, 15, true, {1, 3, 0, 0}},
    {ControlKind::DefPushButton, IDOK, "OK \"now\"", 178, 7, 50, 16, true, {4, 4, 0, 0}},
    // A push button's default tab stop taken away.
    {ControlKind::PushButton, IDCANCEL, "閉じる", 100, 7, 50, 16, false, {4, 0, 0, 0}},
    // A list view's style continued on the next line, the growth at its end.
    {ControlKind::ListView, IDC_BASE_COLUMNS, "", 13, 43, 151, 77, true, {0, 0, 2, 2}},
    // No WS_TABSTOP: a CONTROL is a tab stop only when its style says so.
    {ControlKind::AutoRadioButton, 2006, "すべて;[全部]\\", 201, 168, 109, 10, false, {3, 1, 0, 0}},
    {ControlKind::GroupBox, IDC_STATIC, "オプション", 183, 155, 195, 46, false, {2, 2, 2, 0}},
    // A text is no tab stop unless its style makes it one.
    {ControlKind::Static, IDC_STATIC, "Version 1.3", 40, 10, 119, 8, true, {0, 0, 0, 0}},
    {ControlKind::Icon, IDC_STATIC, "", 11, 17, 20, 20, false, {0, 4, 0, 0}},
};

TEST(DialogLayoutGenerator, TakesEveryControlOfTheTemplateInItsOrder) {
    ASSERT_EQ(std::size(everyKindControls), std::size(expectedControls));
    for (std::size_t i = 0; i < std::size(expectedControls); ++i) {
        const Expected& e = expectedControls[i];
        const Control& c = everyKindControls[i];
        SCOPED_TRACE(::testing::Message() << "control " << i << ", ID " << e.id);
        EXPECT_EQ(c.kind, e.kind);
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(std::string_view(c.caption), e.caption);
        EXPECT_EQ(c.x, e.x);
        EXPECT_EQ(c.y, e.y);
        EXPECT_EQ(c.width, e.width);
        EXPECT_EQ(c.height, e.height);
        EXPECT_EQ(c.tabStop, e.tabStop);
        EXPECT_EQ(c.growth.x, e.growth.x);
        EXPECT_EQ(c.growth.y, e.growth.y);
        EXPECT_EQ(c.growth.width, e.growth.width);
        EXPECT_EQ(c.growth.height, e.growth.height);
    }
}

TEST(DialogLayoutGenerator, TakesTheDialogsSizeCaptionAndWhetherItGrows) {
    EXPECT_EQ(everyKind.id, 300);
    EXPECT_EQ(std::string_view(everyKind.caption), "表 \"一覧\"");
    EXPECT_EQ(everyKind.width, 250);
    EXPECT_EQ(everyKind.height, 190);
    EXPECT_TRUE(everyKind.resizable) << "WS_THICKFRAME on the style's second line";
    EXPECT_EQ(everyKind.controls.data(), everyKindControls);
    EXPECT_EQ(everyKind.controls.size(), std::size(everyKindControls));

    // A template that does not grow needs no growth rules: its controls
    // keep their places.
    EXPECT_FALSE(fixedDialog.resizable);
    ASSERT_EQ(fixedDialog.controls.size(), 1u);
    const Control& ok = fixedDialog.controls[0];
    EXPECT_EQ(ok.kind, ControlKind::DefPushButton);
    EXPECT_EQ(ok.id, IDOK);
    EXPECT_EQ(ok.x, 60);
    EXPECT_EQ(ok.growth.x + ok.growth.y + ok.growth.width + ok.growth.height, 0);
}

// --- Scripts the generator refuses ------------------------------------------

struct Refused {
    const char* name;
    const char* controls;  // the lines between BEGIN and END, or a whole script
    const char* message;   // part of the generator's message
    int line;              // the line it names (the template's head is 6 lines)
};

constexpr std::string_view head =
    "// test\n"
    "300 DIALOGEX 0, 0, 100, 50\n"
    "STYLE WS_POPUP | WS_CAPTION | WS_THICKFRAME\n"
    "CAPTION \"t\"\n"
    "FONT 9, \"MS UI Gothic\", 0, 0, 0x1\n"
    "BEGIN\n";

constexpr Refused refused[] = {
    {"a control without its growth rule",
     "    PUSHBUTTON \"OK\", 2001, 1, 2, 3, 4  // growth: x 0, y 0, width 0, height 0\n"
     "    CONTROL \"\", 2002, WC_LISTVIEW, LVS_REPORT |\n"
     "            WS_TABSTOP, 1, 2, 3, 4\n"
     "END\n",
     "the control 2002 has no growth rule", 8},
    {"a quoted text that does not end",
     "    PUSHBUTTON \"OK, 2001, 1, 2, 3, 4  // growth: x 0, y 0, width 0, height 0\nEND\n",
     "cannot read \"\"OK, 2001", 7},
    {"a share that is not a quarter",
     "    PUSHBUTTON \"OK\", 2001, 1, 2, 3, 4  // growth: x 1/3, y 0, width 0, height 0\nEND\n",
     "the growth rule \"// growth: x 1/3, y 0, width 0, height 0\" cannot be read", 7},
    {"a growth rule without a control",
     "    // growth: x 0, y 0, width 0, height 0\nEND\n",
     "a growth rule stands at the end of its control's statement", 7},
    {"two growth rules for one control",
     "    EDITTEXT 2001, 1, 2, 3, 4, ES_MULTILINE |  // growth: x 0, y 0, width 0, height 0\n"
     "             WS_VSCROLL  // growth: x 0, y 0, width 1, height 1\nEND\n",
     "the control has a second growth rule", 8},
    {"a control kind the front ends do not build",
     "    CONTROL \"\", 2001, \"msctls_progress32\", WS_BORDER, 1, 2, 3, 4"
     "  // growth: x 0, y 0, width 0, height 0\nEND\n",
     "a CONTROL of the class msctls_progress32", 7},
    {"a place that is not a number",
     "    PUSHBUTTON \"OK\", 2001, 1, TOP, 3, 4  // growth: x 0, y 0, width 0, height 0\nEND\n",
     "the y is not a number", 7},
    {"a statement continued past the end of the script",
     "    PUSHBUTTON \"OK\", 2001, 1, 2, 3, 4,\n", "continued past the end of the script", 7},
};

// What the generator said, its lines joined: CMake wraps a long message.
std::string messagesOf(const std::string& path) {
    std::string joined;
    for (char c : readFile(path)) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank) {
            joined += c;
        } else if (!joined.empty() && joined.back() != ' ') {
            joined += ' ';
        }
    }
    return joined;
}

class RefusedScript : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedScript, StopsWithTheLineAndLeavesNoHeader) {
    const Refused& r = GetParam();
    ScratchDir dir;
    const std::string script = dir.path("dialog.rc");
    const std::string header = dir.path("dialog_layout.h");
    const std::string messages = dir.path("messages.txt");
    writeFile(script, std::string(head) + r.controls);
    // A header of an earlier, good run must not survive a failed one.
    writeFile(header, "// stale\n");
    const std::string command = std::string("'") + CMAKE_PROGRAM + "' -DRC_FILE='" + script +
                                "' -DDIALOG=300 -DNAME=dialog -DOUTPUT='" + header + "' -P '" +
                                LAYOUT_GENERATOR + "' >'" + messages + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_NE(status, 0);
    const std::string said = messagesOf(messages);
    EXPECT_NE(said.find(r.message), std::string::npos) << said;
    EXPECT_NE(said.find(script + ":" + std::to_string(r.line) + ":"), std::string::npos) << said;
    EXPECT_FALSE(testing::exists(header));
}

INSTANTIATE_TEST_SUITE_P(Scripts, RefusedScript, ::testing::ValuesIn(refused),
                         [](const ::testing::TestParamInfo<Refused>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(DialogLayoutGenerator, NamesATemplateThatIsNotThere) {
    ScratchDir dir;
    writeFile(dir.path("dialog.rc"), std::string(head) + "END\n");
    const std::string command = std::string("'") + CMAKE_PROGRAM + "' -DRC_FILE='" +
                                dir.path("dialog.rc") + "' -DDIALOG=IDD_OTHER -DNAME=dialog -DOUTPUT='" +
                                dir.path("out.h") + "' -P '" + LAYOUT_GENERATOR + "' >'" +
                                dir.path("messages.txt") + "' 2>&1";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_NE(messagesOf(dir.path("messages.txt")).find("no template IDD_OTHER"), std::string::npos);
    EXPECT_FALSE(testing::exists(dir.path("out.h")));
}

}  // namespace
}  // namespace tabweld::gui::layout
