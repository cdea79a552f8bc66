#include "stream/payloads.h"

#include "stream/error.h"

namespace {

[[noreturn]] void Malformed() { throw StreamError(StreamFault::Malformed); }

// Little-endian fields of a payload, each read bounds-checked against `end`.
class PayloadCursor {
public:
    PayloadCursor(const std::vector<uint8_t>& bytes, size_t end) : bytes_(bytes), end_(end) {}

    const uint8_t* Take(size_t n) {
        if (n > end_ - at_) Malformed();
        const uint8_t* p = bytes_.data() + at_;
        at_ += n;
        return p;
    }
    int32_t I32() {
        const uint8_t* p = Take(4);
        return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    }
    int16_t I16() {
        const uint8_t* p = Take(2);
        return static_cast<int16_t>(p[0] | p[1] << 8);
    }
    uint8_t U8() { return *Take(1); }
    std::string ShortString() {
        size_t n = U8();
        return std::string(reinterpret_cast<const char*>(Take(n)), n);
    }
    size_t At() const { return at_; }
    size_t Remaining() const { return end_ - at_; }

private:
    const std::vector<uint8_t>& bytes_;
    size_t end_;
    size_t at_ = 0;
};

constexpr int32_t kTreeRecordFixed = 25;   // the fields after the size, up to the text length byte
constexpr int32_t kTreeRecordMax = 280;    // the fixed part and 255 bytes of text
constexpr size_t kListRecordMin = 21;      // five fields and an empty caption

size_t NonNegative(int32_t count) { return count < 0 ? 0 : static_cast<size_t>(count); }

TreeNodeData ReadTreeNode(PayloadCursor& in, int parent) {
    int32_t size = in.I32();
    if (size < kTreeRecordFixed || size > kTreeRecordMax) Malformed();
    const uint8_t* record = in.Take(static_cast<size_t>(size));
    auto field = [record](int offset) {
        const uint8_t* p = record + offset;
        return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    };
    uint8_t textLength = record[24];
    if (size != kTreeRecordFixed + textLength) Malformed();
    TreeNodeData node;
    node.parent = parent;
    node.imageIndex = field(0);
    node.selectedIndex = field(4);
    node.stateIndex = field(8);
    node.overlayIndex = field(12);
    node.data = field(16);
    node.childCount = field(20);
    node.text.assign(reinterpret_cast<const char*>(record + 25), textLength);
    return node;
}

}  // namespace

std::vector<TreeNodeData> DecodeTreeItems(const std::vector<uint8_t>& payload) {
    PayloadCursor in(payload, payload.size());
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
    PayloadCursor head(payload, payload.size());
    int32_t total = head.I32();
    if (total < 8 || static_cast<size_t>(total) > payload.size()) Malformed();
    // Everything from here on stays within the stated size; bytes beyond it are ignored.
    PayloadCursor in(payload, static_cast<size_t>(total));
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
