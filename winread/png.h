// A picture written as a PNG file through the platform's imaging component (WIC).
// The calling thread must have started COM.
#pragma once

#include <string>

#include "winread/capture.h"

namespace winread {

// Throws std::runtime_error naming the step that failed and its HRESULT.
void SavePng(const Picture& picture, const std::wstring& path);

}  // namespace winread
