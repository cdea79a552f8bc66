// The error box in which an escaping exception's message is shown.
#pragma once

#include <string>

// Appends "." unless the message is empty or its last character, compared byte by
// byte with ".", is not greater than "." (a multi-byte character counts by its bytes).
std::string WithClosingPeriod(const std::string& message);

// Shows the modal box: the text (UTF-8) with the period rule applied, the caption,
// OK and the error icon, owned by the owner window; the owner's other windows are
// disabled meanwhile and the previous focus comes back afterwards.
void ShowErrorBox(const std::string& message, const std::wstring& caption, void* ownerWindow);
