// The two binary payloads of the form description, decoded into plain data; a
// payload that does not hold together raises StreamError Malformed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Nodes in stored (depth-first) order; parent is an index into the same vector, -1 at top level.
struct TreeNodeData {
    int parent = -1;
    std::string text;          // 8-bit text as stored
    int32_t imageIndex = 0;
    int32_t selectedIndex = 0;
    int32_t stateIndex = -1;
    int32_t overlayIndex = -1;
    int32_t data = 0;
    int32_t childCount = 0;
};
std::vector<TreeNodeData> DecodeTreeItems(const std::vector<uint8_t>& payload);

struct ListItemData {
    std::string caption;
    int32_t imageIndex = 0;
    int32_t stateIndex = -1;
    int32_t overlayIndex = -1;
    int32_t data = 0;
    std::vector<std::string> subItems;
    std::vector<int32_t> subItemImages;  // one per sub-item, -1 unless the image block says otherwise
};
std::vector<ListItemData> DecodeListItems(const std::vector<uint8_t>& payload);
