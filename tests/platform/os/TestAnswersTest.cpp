// The test answers of the file dialog and the message box.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/os/FileDialog.h"
#include "platform/os/SystemMessageBox.h"
#include "platform/os/TestAnswers.h"

namespace {

// The answers are honoured while the scripted test entry is on.
class TestAnswersTest : public ::testing::Test {
protected:
    void SetUp() override { setenv(os::kTestEntryEnv, "1", 1); }
    void TearDown() override
    {
        unsetenv("TOLVENIC_TEST_FILE_ANSWER");
        unsetenv("TOLVENIC_TEST_MESSAGE_ANSWER");
        unsetenv(os::kTestEntryEnv);
    }
};

TEST_F(TestAnswersTest, FileDialogsReturnTheNamedPath)
{
    EXPECT_FALSE(os::TestFileAnswer().has_value());
    setenv("TOLVENIC_TEST_FILE_ANSWER", "/tmp/macro \xE5\xAE\x8F.xml", 1);
    for (const bool save : {false, true}) {
        os::FileDialogRequest request;
        request.save = save;
        EXPECT_EQ(os::ShowFileDialog(request), std::wstring(L"/tmp/macro 宏.xml"));
    }
}

TEST_F(TestAnswersTest, MessageBoxesReturnTheNamedButtonAndPrintWhatTheySay)
{
    setenv("TOLVENIC_TEST_MESSAGE_ANSWER", "6", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(os::SystemMessageBox(L"Delete it?", L"Macros", os::kMbYesNo), os::kIdYes);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("caption=\"Macros\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("text=\"Delete it?\""), std::string::npos) << printed;

    for (const char* bad : {"", "yes", "1x"}) {
        setenv("TOLVENIC_TEST_MESSAGE_ANSWER", bad, 1);
        EXPECT_FALSE(os::TestMessageAnswer(L"t", L"c").has_value()) << bad;
    }
}

// In a normal run the variables answer nothing: a file dialog and a message box wait for the
// user, and nothing is printed.
TEST_F(TestAnswersTest, WithoutTheTestEntryNothingIsAnswered)
{
    unsetenv(os::kTestEntryEnv);
    setenv("TOLVENIC_TEST_FILE_ANSWER", "/tmp/answer.xml", 1);
    setenv("TOLVENIC_TEST_MESSAGE_ANSWER", "6", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(os::TestFileAnswer().has_value());
    EXPECT_FALSE(os::TestMessageAnswer(L"Flash the boot loader?", L"Update").has_value());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
