// Decoding speed of the whole TFORM1: every record, property and value read with its
// typed read (lists and collections entered), and both payloads decoded.
#include <benchmark/benchmark.h>

#include "stream/payloads.h"
#include "stream/reader.h"
#include "tests/host/stream/walk.h"

namespace {

// Declared ahead because it and VisitProperties call each other: a collection item holds
// properties again.
int64_t Visit(FormReader& in, std::string_view path);

// Reads path and value pairs up to the end mark and consumes that mark too, so the caller stands
// at whatever follows: child records after a record's properties, the next item inside a
// collection.
int64_t VisitProperties(FormReader& in) {
    int64_t sum = 0;
    while (!in.EndOfList()) {
        // Visit still compares this view after it has read the value, so the view must stay valid
        // across later reads.
        std::string_view path = in.ReadShortStringView();
        sum += Visit(in, path);
    }
    in.ReadListEnd();
    return sum;
}

// Each case has to consume its value completely, or the next path would be read from the middle of
// it. The returned number only feeds the sum, which keeps the reads from being optimised away.
int64_t Visit(FormReader& in, std::string_view path) {
    switch (in.NextValue()) {
        case ValueKind::Int8: case ValueKind::Int16: case ValueKind::Int32: return in.ReadInteger();
        case ValueKind::Int64: return in.ReadInt64();
        case ValueKind::Extended: case ValueKind::Single: case ValueKind::Currency: case ValueKind::Date:
            return static_cast<int64_t>(in.ReadFloat());
        case ValueKind::String: case ValueKind::LString: case ValueKind::WString: case ValueKind::UTF8String: {
            StoredText t = in.ReadText();
            return static_cast<int64_t>(t.ansi.size() + t.utf16.size());
        }
        case ValueKind::Ident: case ValueKind::False: case ValueKind::True: case ValueKind::Nil: case ValueKind::Null:
            return static_cast<int64_t>(in.ReadIdentView().size());
        case ValueKind::Set: return static_cast<int64_t>(in.ReadSet().size());
        case ValueKind::Binary: {
            std::vector<uint8_t> bytes = in.ReadBinary();
            // Items.Data of the tree view comes first, then that of the list view.
            if (path == "Items.Data" && bytes.size() >= 8 && bytes[0] == bytes.size()) return static_cast<int64_t>(DecodeListItems(bytes).size());
            // Reached when the first byte differs from the payload's size. The two can match only
            // up to 255 bytes, since one byte is compared.
            if (path == "Items.Data") return static_cast<int64_t>(DecodeTreeItems(bytes).size());
            return static_cast<int64_t>(bytes.size());
        }
        case ValueKind::List: {
            in.ReadListStart();
            int64_t sum = 0;
            while (!in.EndOfList()) sum += Visit(in, path);
            in.ReadListEnd();
            return sum;
        }
        case ValueKind::Collection: {
            in.ReadCollectionStart();
            int64_t sum = 0;
            while (!in.EndOfList()) {
                in.ReadCollectionItemStart();
                sum += VisitProperties(in);
            }
            in.ReadListEnd();
            return sum;
        }
    }
    return 0;
}

// A record is a head, its properties and its child records; the last two each close with their own
// end mark, so a record without either still ends in two marks.
int64_t VisitRecord(FormReader& in) {
    RecordHeadView head = in.ReadRecordHeadView();
    int64_t sum = static_cast<int64_t>(head.className.size()) + VisitProperties(in);
    while (!in.EndOfList()) sum += VisitRecord(in);
    in.ReadListEnd();
    return sum;
}

void BM_DecodeTform1(benchmark::State& state) {
    // Loaded once outside the loop, so that file access is not timed.
    const std::vector<uint8_t> bytes = ReadFile(TFORM1_BIN);
    for (auto _ : state) {
        FormReader in(bytes.data(), bytes.size());
        in.ReadSignature();
        benchmark::DoNotOptimize(VisitRecord(in));
        // A walk that stopped early would report too high a speed, so the position is checked in
        // each iteration.
        if (in.Position() != bytes.size()) state.SkipWithError("the walk did not end at the last byte");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeTform1);

}  // namespace
