// Shared helpers of the loader tests: the real TFORM1 bytes, an installed host
// platform, and small descriptions built with the stream writer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "classlib/test_hooks.h"
#include "classlib/testing/host_platform.h"
#include "forms/Unit1.h"
#include "stream/writer.h"

const std::vector<uint8_t>& TForm1Bytes();

using PlatformScope = test_hooks::HostPlatformScope;

// A form description: the form's record with the given entries and children.
// Each callback writes into the writer between the record head and the list ends.
struct Record {
    Record(std::string cls, std::string component, std::function<void(FormWriter&)> props = nullptr,
           std::vector<Record> nested = {})
        : className(std::move(cls)), name(std::move(component)), properties(std::move(props)),
          children(std::move(nested)) {}
    std::string className;
    std::string name;
    std::function<void(FormWriter&)> properties;  // may be empty
    std::vector<Record> children;
};
void WriteRecord(FormWriter& w, const Record& record);
std::vector<uint8_t> Describe(const Record& root);

// Writes "path = integer" and so on, in one line each.
void Int(FormWriter& w, const std::string& path, int64_t value);
void Ident(FormWriter& w, const std::string& path, const std::string& ident);
void Text(FormWriter& w, const std::string& path, const std::string& utf8);

// Constructs TForm1 from these bytes as the resource TFORM1.
std::unique_ptr<TForm1> ConstructForm(PlatformScope& scope, const std::vector<uint8_t>& bytes);
