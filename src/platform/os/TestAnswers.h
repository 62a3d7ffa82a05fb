// Test tooling: answers for the dialogs that would wait for a user. While the scripted test
// entry is on (kTestEntryEnv set), TOLVENIC_TEST_FILE_ANSWER makes every open or save file
// dialog return that path without showing, and TOLVENIC_TEST_MESSAGE_ANSWER makes every message
// box return that button number without showing, after printing its text and caption on
// standard error. A test process thus goes through imports, exports and confirmations as a user
// would; in a normal run the variables answer nothing.
#pragma once

#include <optional>
#include <string>

namespace os {

// The variable that turns the scripted test entry on.
inline constexpr const char* kTestEntryEnv = "TV_TEST_ENTRY";

// Whether the scripted test entry is on.
bool TestEntryOn();

// The path the file dialog returns; nothing when the variable is unset or empty, or the test
// entry is off.
std::optional<std::wstring> TestFileAnswer();

// The button the message box returns (the box's text and caption printed on standard error
// first); nothing when the variable is unset or not a number, or the test entry is off.
std::optional<int> TestMessageAnswer(const std::wstring& text, const std::wstring& caption);

}  // namespace os
