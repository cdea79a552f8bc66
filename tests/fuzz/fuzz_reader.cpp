// Drives the reader over any input: the records and property entries walked without
// recursion, every value read with its typed read (containers alternately walked and
// skipped), binary values and the whole input decoded as both payloads, and the dump.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "stream/error.h"
#include "stream/payloads.h"
#include "stream/reader.h"
#include "tools/formc/formtext.h"
#include "tools/formdump/formdump.h"

namespace {

void DecodePayloads(const std::vector<uint8_t>& bytes) {
    try {
        DecodeTreeItems(bytes);
    } catch (const StreamError&) {
    }
    try {
        DecodeListItems(bytes);
    } catch (const StreamError&) {
    }
}

void ReadValue(FormReader& in, int depth);

void ReadEntries(FormReader& in, int depth) {
    while (!in.EndOfList()) {
        in.ReadPropertyPath();
        ReadValue(in, depth);
    }
    in.ReadListEnd();
}

void ReadValue(FormReader& in, int depth) {
    switch (in.NextValue()) {
        case ValueKind::Int8: case ValueKind::Int16: case ValueKind::Int32: in.ReadInteger(); return;
        case ValueKind::Int64: in.ReadInt64(); return;
        case ValueKind::Extended: case ValueKind::Single: case ValueKind::Currency: case ValueKind::Date: in.ReadFloat(); return;
        case ValueKind::String: case ValueKind::LString: case ValueKind::WString: case ValueKind::UTF8String: in.ReadText(); return;
        case ValueKind::Ident: case ValueKind::False: case ValueKind::True: case ValueKind::Nil: case ValueKind::Null:
            in.ReadIdent();
            return;
        case ValueKind::Set: in.ReadSet(); return;
        case ValueKind::Binary: DecodePayloads(in.ReadBinary()); return;
        case ValueKind::List:
        case ValueKind::Collection:
            if (depth > 32 || in.Position() % 2) return in.SkipValue();
            if (in.NextValue() == ValueKind::List) {
                in.ReadListStart();
                while (!in.EndOfList()) ReadValue(in, depth + 1);
                in.ReadListEnd();
            } else {
                in.ReadCollectionStart();
                while (!in.EndOfList()) {
                    in.ReadCollectionItemStart();
                    ReadEntries(in, depth + 1);
                }
                in.ReadListEnd();
            }
            return;
    }
}

void WalkForm(const uint8_t* data, size_t size) {
    FormReader in(data, size);
    in.ReadSignature();
    size_t open = 0;  // records whose children are being read
    do {
        in.ReadRecordHead();
        ReadEntries(in, 0);
        ++open;
        while (open > 0 && in.EndOfList()) {
            in.ReadListEnd();
            --open;
        }
    } while (open > 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        WalkForm(data, size);
    } catch (const StreamError&) {
    }
    std::vector<uint8_t> bytes(data, data + size);
    DecodePayloads(bytes);
    try {
        if (LooksLikePE(bytes)) {
            FindRcData(bytes, "TFORM1");
        } else {
            CompileFormText(DumpForm(bytes), "dump");
        }
    } catch (const StreamError&) {
    } catch (const DumpError&) {
    } catch (const FormSourceError&) {
        // The dump of an odd stream need not compile (an empty class name, say); it must not crash.
    }
    return 0;
}
