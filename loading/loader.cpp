#include "loading/loader.h"

#include <memory>

#include "classlib/codepage.h"
#include "classlib/forms.h"
#include "classlib/platform.h"
#include "classlib/sysutils.h"
#include "stream/error.h"
#include "stream/reader.h"
#include "text/ascii.h"

namespace {
// Records nest at most this deep; deeper nesting is treated as a broken stream.
constexpr int kMaxRecordDepth = 1000;

// "Font.Name" gives "Font" and "Name". The result has at least one entry, even for an empty path,
// so callers may use back() without a check.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        const size_t dot = path.find('.', start);
        // At the last name dot is npos, and substr cuts the oversized count down to what is left.
        names.push_back(path.substr(start, dot - start));
        if (dot == std::string::npos) return names;
        start = dot + 1;
    }
}

// Unnamed components, and objects that are not components, such as collection items, appear in
// messages under their class name.
std::string NameForMessages(const TPersistent& instance) {
    if (auto* component = dynamic_cast<const TComponent*>(&instance); component && !component->Name().empty())
        return component->Name();
    return instance.ClassName();
}

// The class library's message for what the reader found wrong.
const char* MessageFor(StreamFault fault) {
    switch (fault) {
    case StreamFault::Malformed: return msg::ReadError;
    case StreamFault::InvalidValue: return msg::InvalidPropertyValue;
    case StreamFault::NotAForm: return msg::InvalidImage;
    }
    return msg::ReadError;
}

[[noreturn]] void InvalidValue() { throw EReadError(msg::InvalidPropertyValue); }

// Int64 is left out on purpose: a 64-bit value is accepted only by the property kind that can hold
// it, which tests for it separately.
bool IsIntegerTag(ValueKind kind) {
    return kind == ValueKind::Int8 || kind == ValueKind::Int16 || kind == ValueKind::Int32;
}
bool IsTextTag(ValueKind kind) {
    return kind == ValueKind::String || kind == ValueKind::LString || kind == ValueKind::WString ||
           kind == ValueKind::UTF8String;
}
// True, False, Null and Nil have tags of their own but count as identifiers here, so an
// enumeration can look them up by name.
bool IsIdentTag(ValueKind kind) {
    return kind == ValueKind::Ident || kind == ValueKind::False || kind == ValueKind::True ||
           kind == ValueKind::Null || kind == ValueKind::Nil;
}

// NextValue only looks at the tag, so each accepted branch must also consume the value, or the
// next read would meet it again.
Variant ReadVariant(FormReader& reader) {
    switch (reader.NextValue()) {
    case ValueKind::List:
    case ValueKind::Ident:
    case ValueKind::Set:
    case ValueKind::Collection:
        throw EReadError(msg::ReadError);
    case ValueKind::Null:
        // Null and Nil consist of the tag alone; reading the tag consumes the whole value.
        reader.ReadValueKind();
        return Variant{Variant::Null{}};
    case ValueKind::Nil:
        reader.ReadValueKind();
        return Variant{Variant::Empty{}};
    case ValueKind::False:
    case ValueKind::True:
        return Variant{reader.ReadIdent() == "True"};
    case ValueKind::Int8:
    case ValueKind::Int16:
    case ValueKind::Int32:
        return Variant{static_cast<int64_t>(reader.ReadInteger())};
    case ValueKind::Int64:
        return Variant{reader.ReadInt64()};
    case ValueKind::Extended:
    case ValueKind::Single:
    case ValueKind::Currency:
    case ValueKind::Date:
        return Variant{reader.ReadFloat()};
    case ValueKind::String:
    case ValueKind::LString:
        return Variant{StoredTextToAnsi(reader.ReadText())};
    case ValueKind::WString:
    case ValueKind::UTF8String:
        return Variant{StoredTextToWide(reader.ReadText())};
    case ValueKind::Binary:
        return Variant{reader.ReadBinary()};
    }
    InvalidValue();
}
}  // namespace

// Searches the form's class first and then its ancestors, so the nearest declaration of a class
// name wins. The global registry is asked last.
const ClassInfo* FindComponentClass(const ClassInfo& formClass, std::string_view name) {
    for (const ClassInfo* c = &formClass; c; c = c->Parent())
        for (const ClassInfo* fieldClass : c->FieldClasses())
            if (SameText(fieldClass->Name(), name)) return fieldClass;
    return FindRegisteredClass(name);
}

void LoadFormDescriptions(TCustomForm& form) {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = &form.ClassType(); c && c != &TForm::StaticClass() && c != &TCustomForm::StaticClass();
         c = c->Parent())
        chain.insert(chain.begin(), c);
    FormLoader loader(form);
    bool found = false;
    for (const ClassInfo* c : chain) {
        const auto bytes = CurrentPlatform().FindFormResource(c->Name());
        if (!bytes) continue;
        found = true;
        loader.ReadRoot(bytes->data(), bytes->size());
    }
    if (!found) throw EResNotFound(Format(msg::ResNotFound, {form.ClassName()}));
    loader.NotifyLoaded();
}

FormLoader::FormLoader(TCustomForm& form) : form_(form) {}

// Stream faults inside a property are already translated by ReadProperty; this catches those in
// the signature, record heads and list structure.
void FormLoader::ReadRoot(const uint8_t* data, size_t size) {
    try {
        ReadRootRecord(data, size);
    } catch (const StreamError& e) {
        throw EReadError(MessageFor(e.Fault()));
    }
}

void FormLoader::ReadRootRecord(const uint8_t* data, size_t size) {
    FormReader reader(data, size);
    reader.ReadSignature();
    const RecordHead head = reader.ReadRecordHead();  // the flags and the class name are not used
    // Each description sets the name again, so the one of the most derived class remains.
    form_.SetName(head.name);
    form_.BeginReadState();
    form_.SetState(csLoading | csReading);
    // The form is entered once, ahead of its components, however many descriptions are read.
    if (awaitingLoaded_.empty()) awaitingLoaded_.push_back(&form_);
    try {
        ReadProperties(form_, reader);
        ReadChildren(form_, reader, 1);
        // Waits until all children are read, so a property may refer to a component that comes
        // later in the stream.
        ResolveReferences();
        form_.FixupTabList();
        form_.EndReadState();
    } catch (...) {
        // The pending entries hold plain pointers to objects that may be destroyed as the
        // exception unwinds, so they are dropped here.
        pending_.clear();
        form_.ClearState(csReading);
        throw;
    }
    form_.ClearState(csReading);
}

void FormLoader::NotifyLoaded() {
    // The list is moved out first, so it is already empty when the Loaded calls run.
    const std::vector<TComponent*> awaiting = std::move(awaitingLoaded_);
    awaitingLoaded_.clear();
    // The form comes first. Within a description children come before their parent, because
    // ReadChild appends a component after reading its children.
    for (TComponent* c : awaiting) c->Loaded();
}

void FormLoader::ReadChildren(TComponent& parent, FormReader& reader, int depth) {
    while (!reader.EndOfList()) ReadChild(parent, reader, depth);
    reader.ReadListEnd();
}

void FormLoader::ReadChild(TComponent& parent, FormReader& reader, int depth) {
    // Children of the form are at depth 1, so level 1000 is accepted and 1001 refused. This bounds
    // the recursion, which a broken stream could otherwise drive until the stack runs out.
    if (depth > kMaxRecordDepth) throw EReadError(msg::ReadError);
    const RecordHead head = reader.ReadRecordHead();
    const ClassInfo* cls = FindComponentClass(form_.ClassType(), head.className);
    // The class must be known, be a component and be creatable; all three are checked before
    // anything is constructed.
    if (!cls || !cls->InheritsFrom(TComponent::StaticClass()) || !cls->CanCreate())
        throw EClassNotFound(Format(msg::ClassNotFound, {head.className}));
    // Held by a unique_ptr while it is being read, so an exception in its properties or children
    // destroys the unfinished component.
    std::unique_ptr<TComponent> component(cls->Create(&form_));
    component->SetState(csLoading);
    // The parent and name are set before any property, so property setters already run with both
    // in place.
    component->SetParentComponent(&parent);
    component->SetName(head.name);
    component->SetState(csReading);
    ReadProperties(*component, reader);
    ReadChildren(*component, reader, depth + 1);
    if (auto* windowed = dynamic_cast<TWinControl*>(component.get())) windowed->FixupTabList();
    component->ClearState(csReading);
    // The loader gives up ownership here and keeps only a plain pointer for the later Loaded call.
    awaitingLoaded_.push_back(component.release());
}

void FormLoader::ReadProperties(TPersistent& instance, FormReader& reader) {
    while (!reader.EndOfList()) ReadProperty(instance, reader);
    reader.ReadListEnd();
}

// For "Font.Name" the loop steps from the instance to its Font object, and the value is then set
// on Name there. Errors are reported against the starting instance with the full path.
void FormLoader::ReadProperty(TPersistent& instance, FormReader& reader) {
    std::string path;
    try {
        path = reader.ReadPropertyPath();
        const std::vector<std::string> names = SplitPath(path);
        TPersistent* target = &instance;
        for (size_t i = 0; i + 1 < names.size(); ++i) {
            const PropInfo* prop = target->ClassType().FindProperty(names[i]);
            if (!prop) {
                reader.SkipValue();
                throw EReadError(Format(msg::UnknownProperty, {names[i]}));
            }
            // A path can only pass through an object property that currently holds a TPersistent;
            // anything else, null included, makes the path invalid.
            auto* next = prop->kind == PropKind::Object ? dynamic_cast<TPersistent*>(prop->getObject(*target)) : nullptr;
            if (!next) {
                reader.SkipValue();
                throw EReadError(msg::InvalidPropertyPath);
            }
            target = next;
        }
        if (const PropInfo* prop = target->ClassType().FindProperty(names.back())) {
            // Published properties come first. Only a name not found among them is offered to the
            // object's own ReadStreamProperty.
            ReadPropertyValue(*target, *prop, reader);
        } else if (!target->ReadStreamProperty(names.back(), reader)) {
            reader.SkipValue();
            throw EReadError(Format(msg::UnknownProperty, {names.back()}));
        }
    } catch (const Exception& e) {
        // The path is declared outside the try block for this message and is empty if reading it
        // failed. An error in a collection item is wrapped twice, once for the item's property and
        // once for the collection's.
        throw EReadError(Format(msg::PropertyException, {NameForMessages(instance), ".", path, e.Message()}));
    } catch (const StreamError& e) {
        throw EReadError(Format(msg::PropertyException, {NameForMessages(instance), ".", path, MessageFor(e.Fault())}));
    }
}

void FormLoader::ReadPropertyValue(TPersistent& instance, const PropInfo& prop, FormReader& reader) {
    if (!prop.Writable()) throw EReadError(msg::ReadOnlyProperty);
    const ValueKind kind = reader.NextValue();
    switch (prop.kind) {
    case PropKind::Integer: {
        if (IsIntegerTag(kind)) {
            prop.setOrdinal(instance, reader.ReadInteger());
        } else if (kind == ValueKind::Ident) {
            const std::string ident = reader.ReadIdent();
            const auto value = prop.identTable ? prop.identTable->Find(ident) : std::nullopt;
            if (!value) InvalidValue();
            prop.setOrdinal(instance, *value);
        } else {
            InvalidValue();
        }
        return;
    }
    case PropKind::Int64:
        if (!IsIntegerTag(kind) && kind != ValueKind::Int64) InvalidValue();
        prop.setOrdinal(instance, reader.ReadInt64());
        return;
    case PropKind::Char: {
        if (!IsTextTag(kind)) InvalidValue();
        const std::string text = StoredTextToAnsi(reader.ReadText());
        if (text.size() > 1) InvalidValue();
        prop.setOrdinal(instance, text.empty() ? 0 : static_cast<uint8_t>(text[0]));
        return;
    }
    case PropKind::Enumeration: {
        if (!IsIdentTag(kind)) InvalidValue();
        const int ordinal = prop.enumType->Find(reader.ReadIdent());
        if (ordinal < 0) InvalidValue();
        prop.setOrdinal(instance, ordinal);
        return;
    }
    case PropKind::Float:
        if (kind != ValueKind::Extended && !IsIntegerTag(kind)) InvalidValue();
        prop.setFloat(instance, reader.ReadFloat());
        return;
    case PropKind::String:
        if (!IsTextTag(kind)) InvalidValue();
        prop.setString(instance, StoredTextToAnsi(reader.ReadText()));
        return;
    case PropKind::WideString:
        if (!IsTextTag(kind)) InvalidValue();
        prop.setWide(instance, StoredTextToWide(reader.ReadText()));
        return;
    case PropKind::Set: {
        if (kind != ValueKind::Set) InvalidValue();
        uint32_t bits = 0;
        for (const std::string& member : reader.ReadSet()) {
            const int ordinal = prop.enumType->Find(member);
            if (ordinal >= 0 && ordinal <= 31) bits |= 1u << ordinal;
        }
        prop.setOrdinal(instance, bits);
        return;
    }
    case PropKind::Object:
        if (kind == ValueKind::Nil) {
            reader.ReadValueKind();
            prop.setObject(instance, nullptr);
        } else if (kind == ValueKind::Collection) {
            ReadCollectionValue(instance, prop, reader);
        } else if (kind == ValueKind::Ident) {
            pending_.push_back({&instance, &prop, reader.ReadIdent()});
        } else {
            InvalidValue();
        }
        return;
    case PropKind::Event:
        if (kind == ValueKind::Nil) {
            reader.ReadValueKind();
            prop.setEvent(instance, nullptr);
        } else {
            // The form publishes no methods, so no handler name can be bound.
            InvalidValue();
        }
        return;
    case PropKind::Variant:
        prop.setVariant(instance, ReadVariant(reader));
        return;
    }
}

void FormLoader::ReadCollectionValue(TPersistent& holder, const PropInfo& prop, FormReader& reader) {
    auto* collection = dynamic_cast<TCollection*>(prop.getObject(holder));
    if (!collection) InvalidValue();
    reader.ReadCollectionStart();
    collection->BeginUpdate();
    // The destructor calls EndUpdate on each way out, including an exception from an item.
    struct Resume {
        TCollection* c;
        ~Resume() { c->EndUpdate(); }
    } resume{collection};
    // Existing items are cleared only when the stream brings new ones, so an empty list leaves the
    // collection as it was.
    if (!reader.EndOfList()) collection->Clear();
    while (!reader.EndOfList()) {
        reader.ReadCollectionItemStart();
        // Each item is a property list with its own end mark; the one read after the loop closes
        // the collection.
        ReadProperties(*collection->Add(), reader);
    }
    reader.ReadListEnd();
}

void FormLoader::ResolveReferences() {
    std::vector<PendingReference> pending = std::move(pending_);
    pending_.clear();
    for (const PendingReference& ref : pending) {
        TComponent* found = nullptr;
        const std::vector<std::string> segments = SplitPath(ref.name);
        // The first segment is looked up in the form and each further one inside the component
        // just found. A missing segment leaves scope null, so the remaining ones find nothing
        // either.
        const TComponent* scope = &form_;
        for (const std::string& segment : segments) {
            found = scope ? scope->FindComponent(segment) : nullptr;
            scope = found;
        }
        // A component of another class than the property's is treated as not found.
        if (found && !found->InheritsFrom(*ref.property->objectClass)) found = nullptr;
        // A name that is not found is no error: the setter receives null. Properties without a
        // setter are passed over.
        if (ref.property->setObject) ref.property->setObject(*ref.instance, found);
    }
}
