#include "stream/payloads.h"

#include "stream/bytecursor.h"
#include "stream/error.h"

namespace {

[[noreturn]] void Malformed() { ThrowStreamError(StreamFault::Malformed); }

constexpr int32_t kTreeRecordFixed = 25;   // the fields after the size, up to the text length byte
constexpr int32_t kTreeRecordMax = 280;    // the fixed part and 255 bytes of text
constexpr size_t kListRecordMin = 21;      // five fields and an empty caption

size_t NonNegative(int32_t count) { return count < 0 ? 0 : static_cast<size_t>(count); }

TreeNodeData ReadTreeNode(ByteCursor& in, int parent) {
    int32_t size = in.I32();
    if (size < kTreeRecordFixed || size > kTreeRecordMax) Malformed();
    ByteCursor record(in.Take(static_cast<size_t>(size)), static_cast<size_t>(size));
    TreeNodeData node;
    node.parent = parent;
    node.imageIndex = record.I32();
    node.selectedIndex = record.I32();
    node.stateIndex = record.I32();
    node.overlayIndex = record.I32();
    node.data = record.I32();
    node.childCount = record.I32();
    node.text = record.ShortString();
    if (record.Remaining() != 0) Malformed();  // the size disagrees with the text length
    return node;
}

}  // namespace

std::vector<TreeNodeData> DecodeTreeItems(const std::vector<uint8_t>& payload) {
    ByteCursor in(payload.data(), payload.size());
    size_t topLevel = NonNegative(in.I32());
    // Every node takes at least its size field and fixed part.
    if (topLevel > in.Remaining() / (4 + kTreeRecordFixed)) Malformed();
    std::vector<TreeNodeData> nodes;
    struct Open { int index; size_t childrenLeft; };
    std::vector<Open> open;
    while (topLevel > 0 || !open.empty()) {
        if (!open.empty() && open.back().childrenLeft == 0) {
            open.pop_back();
            continue;
        }
        int parent = -1;
        if (open.empty()) {
            --topLevel;
        } else {
            parent = open.back().index;
            --open.back().childrenLeft;
        }
        nodes.push_back(ReadTreeNode(in, parent));
        size_t children = NonNegative(nodes.back().childCount);
        if (children > in.Remaining() / (4 + kTreeRecordFixed)) Malformed();
        open.push_back({static_cast<int>(nodes.size() - 1), children});
    }
    return nodes;
}

std::vector<ListItemData> DecodeListItems(const std::vector<uint8_t>& payload) {
    ByteCursor head(payload.data(), payload.size());
    int32_t total = head.I32();
    if (total < 8 || static_cast<size_t>(total) > payload.size()) Malformed();
    // Everything from here on stays within the stated size; bytes beyond it are ignored.
    ByteCursor in(payload.data(), static_cast<size_t>(total));
    in.Take(4);
    size_t count = NonNegative(in.I32());
    if (count > in.Remaining() / kListRecordMin) Malformed();
    std::vector<ListItemData> items(count);
    size_t subItemTotal = 0;
    for (ListItemData& item : items) {
        item.imageIndex = in.I32();
        item.stateIndex = in.I32();
        item.overlayIndex = in.I32();
        size_t subCount = NonNegative(in.I32());
        item.data = in.I32();
        item.caption = in.ShortString();
        if (subCount > in.Remaining()) Malformed();  // each sub-item takes at least its length byte
        item.subItems.reserve(subCount);
        for (size_t k = 0; k < subCount; ++k) item.subItems.push_back(in.ShortString());
        item.subItemImages.assign(subCount, -1);
        subItemTotal += subCount;
    }
    if (in.Remaining() > 0) {
        if (subItemTotal > in.Remaining() / 2) Malformed();
        for (ListItemData& item : items)
            for (int32_t& image : item.subItemImages) image = in.I16();
    }
    return items;
}
