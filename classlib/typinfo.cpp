#include "classlib/typinfo.h"

#include <mutex>

std::vector<std::string> EnumMemberNames(const char* members) {
    std::vector<std::string> names(1);
    for (const char* c = members; *c; ++c) {
        if (*c == ',')
            names.emplace_back();
        else if (*c != ' ')
            names.back() += *c;
    }
    return names;
}

int EnumInfo::Find(std::string_view member) const {
    for (size_t i = 0; i < members.size(); ++i)
        if (SameText(members[i], member)) return static_cast<int>(i);
    return -1;
}

// False must come first: a bool is cast straight to its ordinal, 0 or 1.
const EnumInfo BooleanType{"Boolean", {"False", "True"}};

std::optional<int32_t> IdentInfo::Find(std::string_view ident) const {
    for (const auto& [name, value] : idents)
        if (SameText(name, ident)) return value;
    return std::nullopt;
}

// Several identifiers may share a value; the first in the table wins. The result points into the
// table.
const std::string* IdentInfo::NameOf(int32_t value) const {
    for (const auto& entry : idents)
        if (entry.second == value) return &entry.first;
    return nullptr;
}

bool PropInfo::Writable() const {
    switch (kind) {
    case PropKind::Float: return static_cast<bool>(setFloat);
    case PropKind::String: return static_cast<bool>(setString);
    case PropKind::WideString: return static_cast<bool>(setWide);
    case PropKind::Object: return static_cast<bool>(setObject);
    case PropKind::Event: return static_cast<bool>(setEvent);
    case PropKind::Variant: return static_cast<bool>(setVariant);
    // Integer, Int64, Char, Enumeration and Set share setOrdinal. A new kind with its own setter
    // needs its own case.
    default: return static_cast<bool>(setOrdinal);
    }
}

ClassBuilderBase::ClassBuilderBase(std::string name, const ClassInfo* parent, std::string unitName)
    : info_(std::make_unique<ClassInfo>(std::move(name), parent, std::move(unitName))) {}

// The reference holds only until the next Add, which may reallocate props_.
PropInfo& ClassBuilderBase::Add(const char* name, PropKind kind) {
    PropInfo& p = info_->props_.emplace_back();
    p.name = name;
    p.kind = kind;
    return p;
}

void ClassBuilderBase::AddField(const char* name, const ClassInfo& type, AnyField field,
                                void (*set)(AnyField, TObject&, TComponent*),
                                TComponent* (*get)(AnyField, const TObject&)) {
    FieldInfo& f = info_->fields_.emplace_back();
    f.name = name;
    f.type = &type;
    f.set = {field, set};
    f.get = {field, get};
    // Keeps one entry per class: fields of classes A, B, A leave A, B.
    bool known = false;
    for (const ClassInfo* c : info_->fieldClasses_) known = known || c == &type;
    if (!known) info_->fieldClasses_.push_back(&type);
}

namespace thunk {
// Going through uint8_t keeps the ordinal within 0 to 255: byte 0xE0 gives 224, not -32 where char
// is signed.
int64_t GetChar(AnyMethod m, const TObject& o) { return static_cast<uint8_t>(Get<char>(m, o)); }
void SetChar(AnyMethod m, TObject& o, int64_t value) { Set<char>(m, o, value); }
bool EventAssigned(AnyMethod m, const TObject& o) { return static_cast<bool>(Get<const TNotifyEvent&>(m, o)); }
void SetEvent(AnyMethod m, TObject& o, TNotifyEvent handler) { Set<TNotifyEvent>(m, o, std::move(handler)); }
}  // namespace thunk

ClassInfo::ClassInfo(std::string name, const ClassInfo* parent, std::string unitName)
    : name_(std::move(name)), parent_(parent), unitName_(std::move(unitName)) {}

// A class counts as inheriting from itself.
bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->parent_)
        if (c == &other) return true;
    return false;
}


// The nearest class wins, so a property described again in a descendant hides the ancestor's.
const PropInfo* ClassInfo::FindProperty(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->parent_)
        for (const PropInfo& p : c->props_)
            if (SameText(p.name, name)) return &p;
    return nullptr;
}

const FieldInfo* ClassInfo::FindField(std::string_view name) const {
    for (const ClassInfo* c = this; c; c = c->parent_)
        for (const FieldInfo& f : c->fields_)
            if (SameText(f.name, name)) return &f;
    return nullptr;
}

bool ClassInfo::HasProperties() const {
    for (const ClassInfo* c = this; c; c = c->parent_)
        if (!c->props_.empty()) return true;
    return false;
}

namespace {
// Built on first use, so a class can be registered during static initialization of another source
// file.
std::vector<const ClassInfo*>& Registry() {
    static std::vector<const ClassInfo*> classes;
    return classes;
}
std::once_flag standardClassesRegistered;
}  // namespace

// Registering the same ClassInfo again has no effect. Two with equal names both stay, and lookup
// returns the earlier.
void RegisterClass(const ClassInfo& info) {
    for (const ClassInfo* c : Registry())
        if (c == &info) return;
    Registry().push_back(&info);
}

const ClassInfo* FindRegisteredClass(std::string_view name) {
    // RegisterStandardClasses must not look up a class itself, as that would re-enter call_once on
    // the same flag. If it throws, the next lookup runs it again.
    std::call_once(standardClassesRegistered, RegisterStandardClasses);
    for (const ClassInfo* c : Registry())
        if (SameText(c->Name(), name)) return c;
    return nullptr;
}

std::vector<const ClassInfo*> RegisteredClasses() {
    std::call_once(standardClassesRegistered, RegisterStandardClasses);
    return Registry();
}
