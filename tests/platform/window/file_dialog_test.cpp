// The file dialogs through a stand-in dialog program that records how it was started and
// answers as the test tells it.
#include "platform/window/file_dialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/fake_zenity.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::FileDialogRequest;
using platform::RunFileDialog;
using Calls = std::vector<std::vector<std::string>>;

FileDialogRequest OpenRequest() {
    FileDialogRequest request;
    request.title = "Load Level";
    request.folder = ".";
    return request;
}

TEST(FileDialog, EveryValueReachesTheProgramIntactAsItsOwnArgument) {
    testsupport::FakeZenity zenity;
    zenity.Answer("/tmp/picked.lua\n");
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.title = "Pick \"the\" level's file; $HOME `x` --save";
    request.folder = "my levels/it's here";
    request.defaultExtension = "lua";
    request.filters = {
        {"All Files (*.*)", "*.*"}, {"Particles", "*.p2d;"}, {"Nothing", ";;"}, {"Images", "*.dds;*.png;*.jpg"}};
    EXPECT_EQ(RunFileDialog(request), "/tmp/picked.lua");
    const Calls expected = {{"zenity", "--file-selection", "--title=Pick \"the\" level's file; $HOME `x` --save",
                             "--filename=my levels/it's here/", "--file-filter=All Files (*.*) | *.*",
                             "--file-filter=Particles | *.p2d", "--file-filter=Images | *.dds *.png *.jpg"}};
    EXPECT_EQ(zenity.Calls(), expected);
}

TEST(FileDialog, SavingAsksBeforeReplacingAndStartsInTheFolder) {
    testsupport::FakeZenity zenity;
    zenity.Answer("/tmp/level.lua\n");
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.title = "Save Level";
    request.folder = "levels/";
    EXPECT_EQ(RunFileDialog(request), "/tmp/level.lua");
    const Calls expected = {
        {"zenity", "--file-selection", "--save", "--confirm-overwrite", "--title=Save Level", "--filename=levels/"}};
    EXPECT_EQ(zenity.Calls(), expected);
}

TEST(FileDialog, NothingChosenAnswersTheEmptyText) {
    testsupport::TempDir empty;
    const struct {
        const char* name;
        bool cancel;
        const char* output;
        bool hideProgram;
        const char* answer;
    } cases[] = {
        {"cancelled", true, "", false, ""},
        {"the program is missing", false, "/tmp/x.lua\n", true, ""},
        {"success without a name", false, "", false, ""},
        {"only the first line counts", false, "/tmp/first.lua\n/tmp/second.lua\n", false, "/tmp/first.lua"},
        {"an answer without a line end", false, "/tmp/only.lua", false, "/tmp/only.lua"},
        {"a name with spaces and quotes", false, "/tmp/a \"b\" 'c'.lua\n", false, "/tmp/a \"b\" 'c'.lua"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FakeZenity zenity;
        if (c.cancel) {
            zenity.Cancel();
        } else {
            zenity.Answer(c.output);
        }
        // A search path that holds no program at all.
        std::optional<testsupport::ScopedEnv> path;
        if (c.hideProgram) path.emplace("PATH", empty.Path().c_str());
        EXPECT_EQ(RunFileDialog(OpenRequest()), c.answer);
        EXPECT_EQ(zenity.Calls().size(), c.hideProgram ? 0u : 1u);
    }
}

TEST(FileDialog, ASavedNameWithoutExtensionTakesTheDefaultOne) {
    testsupport::TempDir folder;
    const std::string base = folder.Path() + "/level";
    const struct {
        FileDialogRequest::Mode mode;
        std::string extension;
        std::string chosen;
        std::string answer;
    } cases[] = {
        {FileDialogRequest::Mode::Save, "lua", base, base + ".lua"},
        {FileDialogRequest::Mode::Save, "lua", base + ".txt", base + ".txt"},
        {FileDialogRequest::Mode::Save, "", base, base},
        // A dot in a folder name is no extension of the file.
        {FileDialogRequest::Mode::Save, "lua", folder.Path() + "/v1.2/level", folder.Path() + "/v1.2/level.lua"},
        // A file picked to open is taken as it is.
        {FileDialogRequest::Mode::Open, "lua", base, base},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen + " / " + c.extension);
        testsupport::FakeZenity zenity;
        zenity.Answer(c.chosen + "\n");
        FileDialogRequest request = OpenRequest();
        request.mode = c.mode;
        request.defaultExtension = c.extension;
        EXPECT_EQ(RunFileDialog(request), c.answer);
        EXPECT_EQ(zenity.Calls().size(), 1u);
    }
}

TEST(FileDialog, AnExistingFileMadeByTheDefaultExtensionIsNeverReplacedUnasked) {
    testsupport::TempDir folder;
    const std::string existing = folder.Write("level.lua", "return {}\n");
    testsupport::FakeZenity zenity;
    zenity.Answer(folder.Path() + "/level\n");
    FileDialogRequest request = OpenRequest();
    request.mode = FileDialogRequest::Mode::Save;
    request.defaultExtension = "lua";
    // The dialog opens again on the existing file; a program that answers the bare name
    // again without asking gets nothing.
    EXPECT_EQ(RunFileDialog(request), "");
    Calls calls = zenity.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].back(), "--filename=./");
    EXPECT_EQ(calls[1].back(), "--filename=" + existing);

    // Confirmed on the second dialog, which asks about the file it shows.
    testsupport::FakeZenity confirming;
    confirming.Answers({folder.Path() + "/level\n", existing + "\n"});
    request.folder = folder.Path();
    EXPECT_EQ(RunFileDialog(request), existing);
    calls = confirming.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].back(), "--filename=" + folder.Path() + "/");
    EXPECT_EQ(calls[1].back(), "--filename=" + existing);
}

}  // namespace
