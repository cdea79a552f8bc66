// Walks a whole form description with the typed reads, recording where each record
// and each value (nested list and collection values included) lies.
#pragma once

#include <string>
#include <vector>

#include "stream/reader.h"

struct WalkedRecord {
    int depth;
    std::string className, name;
    size_t offset, size;
};

struct WalkedValue {
    std::string record;  // the component name of the record that holds it
    std::string path;    // property path; values inside lists and collections share their property's path
    ValueKind kind;
    size_t offset, size; // tag included
};

struct FormWalk {
    std::vector<WalkedRecord> records;
    std::vector<WalkedValue> values;
    size_t end = 0;  // the position after the root record
};

FormWalk WalkForm(const std::vector<uint8_t>& bytes);

// The walk used by the malformed-stream table: everything read, nothing recorded.
void ReadWholeForm(const std::vector<uint8_t>& bytes);

std::vector<uint8_t> Bytes(std::initializer_list<int> values);
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b);
std::vector<uint8_t> Str(const std::string& s);                // the bytes of s, no length
std::vector<uint8_t> Short(const std::string& s);              // a short string: length byte, bytes
std::vector<uint8_t> ReadFile(const std::string& path);
