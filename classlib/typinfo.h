// Run-time type information: classes found by name, their published properties
// (with kinds, identifier tables and accessors) and published fields.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "text/ascii.h"

class TObject;
class TComponent;

enum class PropKind { Integer, Int64, Char, Enumeration, Float, String, WideString, Set, Object, Event, Variant };

// An enumeration type with its member names in ordinal order (also a set's member type).
struct EnumInfo {
    std::string name;
    std::vector<std::string> members;
    int Find(std::string_view member) const;  // ordinal, -1 when absent
};
extern const EnumInfo BooleanType;

// An integer type's table from identifiers to values (colour and character-set names).
struct IdentInfo {
    std::string name;
    std::vector<std::pair<std::string, int32_t>> idents;
    std::optional<int32_t> Find(std::string_view ident) const;
    const std::string* NameOf(int32_t value) const;
};

// A variant property's value. Bytes hold a binary value as stored.
struct Variant {
    struct Empty { bool operator==(const Empty&) const { return true; } };
    struct Null { bool operator==(const Null&) const { return true; } };
    using Bytes = std::vector<uint8_t>;
    std::variant<Empty, Null, int64_t, double, bool, std::string, std::u16string, Bytes> value;
    bool operator==(const Variant& o) const { return value == o.value; }
};

// An event handler; the form publishes no methods, so only "none" ever comes from a stream.
using TNotifyEvent = std::function<void(TObject*)>;

class ClassInfo;

struct PropInfo {
    std::string name;
    PropKind kind = PropKind::Integer;
    const EnumInfo* enumType = nullptr;     // enumeration, or the member type of a set
    const IdentInfo* identTable = nullptr;  // integers with identifiers
    const ClassInfo* objectClass = nullptr; // object properties: the class the value must have

    // Accessors by kind. Ordinal covers integer, 64-bit integer, character,
    // enumeration and set (a bit per member). A property without a setter is read-only.
    std::function<int64_t(const TObject&)> getOrdinal;
    std::function<void(TObject&, int64_t)> setOrdinal;
    std::function<double(const TObject&)> getFloat;
    std::function<void(TObject&, double)> setFloat;
    std::function<std::string(const TObject&)> getString;
    std::function<void(TObject&, const std::string&)> setString;
    std::function<std::u16string(const TObject&)> getWide;
    std::function<void(TObject&, const std::u16string&)> setWide;
    std::function<TObject*(const TObject&)> getObject;
    std::function<void(TObject&, TObject*)> setObject;
    std::function<bool(const TObject&)> eventAssigned;
    std::function<void(TObject&, TNotifyEvent)> setEvent;
    std::function<Variant(const TObject&)> getVariant;
    std::function<void(TObject&, const Variant&)> setVariant;

    bool Writable() const;
};

// A published field of a form class: a reference to a component of the field's class.
struct FieldInfo {
    std::string name;
    const ClassInfo* type = nullptr;
    std::function<void(TObject&, TComponent*)> set;   // null clears; a wrong class stores null
    std::function<TComponent*(const TObject&)> get;
};

class ClassInfo {
public:
    ClassInfo(std::string name, const ClassInfo* parent, std::string unitName = "");

    const std::string& Name() const { return name_; }
    const std::string& UnitName() const { return unitName_; }
    const ClassInfo* Parent() const { return parent_; }
    bool InheritsFrom(const ClassInfo& other) const;
    bool IsComponentClass() const;
    bool CanCreate() const { return static_cast<bool>(create_); }
    TComponent* Create(TComponent* owner) const { return create_(owner); }

    // Searched in this class, then in its ancestors.
    const PropInfo* FindProperty(std::string_view name) const;
    const FieldInfo* FindField(std::string_view name) const;
    bool HasProperties() const;

    const std::vector<PropInfo>& OwnProperties() const { return props_; }
    const std::vector<FieldInfo>& OwnFields() const { return fields_; }
    // The distinct classes of the own fields, in first-occurrence order.
    const std::vector<const ClassInfo*>& FieldClasses() const { return fieldClasses_; }

private:
    template <class T> friend class ClassBuilder;
    std::string name_;
    const ClassInfo* parent_;
    std::string unitName_;
    std::function<TComponent*(TComponent*)> create_;
    std::vector<PropInfo> props_;
    std::vector<FieldInfo> fields_;
    std::vector<const ClassInfo*> fieldClasses_;
};

// The classes registered with the class library (looked up when a field class does not match).
void RegisterClass(const ClassInfo& info);
const ClassInfo* FindRegisteredClass(std::string_view name);
// Registers every creatable class of the library; FindRegisteredClass calls it once by itself.
void RegisterStandardClasses();

// Builds a ClassInfo from member functions of T, one typed line per property.
template <class T>
class ClassBuilder {
public:
    ClassBuilder(std::string name, const ClassInfo* parent, std::string unitName = "")
        : info_(std::make_unique<ClassInfo>(std::move(name), parent, std::move(unitName))) {}

    ClassBuilder& Creatable() {
        info_->create_ = [](TComponent* owner) -> TComponent* { return new T(owner); };
        return *this;
    }

    // Accessors may be members of T or of any base class C of T.
    template <class C, class V, class A>
    ClassBuilder& Integer(const char* name, V (C::*get)() const, void (C::*set)(A),
                          const IdentInfo* idents = nullptr) {
        PropInfo p = Base(name, PropKind::Integer);
        p.identTable = idents;
        p.getOrdinal = [get](const TObject& o) { return static_cast<int64_t>((Self(o).*get)()); };
        p.setOrdinal = [set](TObject& o, int64_t v) { (Self(o).*set)(static_cast<std::decay_t<A>>(v)); };
        return Add(std::move(p));
    }
    template <class C, class V>
    ClassBuilder& ReadOnlyInteger(const char* name, V (C::*get)() const) {
        PropInfo p = Base(name, PropKind::Integer);
        p.getOrdinal = [get](const TObject& o) { return static_cast<int64_t>((Self(o).*get)()); };
        return Add(std::move(p));
    }
    template <class C>
    ClassBuilder& Int64(const char* name, int64_t (C::*get)() const, void (C::*set)(int64_t)) {
        PropInfo p = Base(name, PropKind::Int64);
        p.getOrdinal = [get](const TObject& o) { return (Self(o).*get)(); };
        p.setOrdinal = [set](TObject& o, int64_t v) { (Self(o).*set)(v); };
        return Add(std::move(p));
    }
    template <class C>
    ClassBuilder& Char(const char* name, char (C::*get)() const, void (C::*set)(char)) {
        PropInfo p = Base(name, PropKind::Char);
        p.getOrdinal = [get](const TObject& o) { return static_cast<int64_t>(static_cast<uint8_t>((Self(o).*get)())); };
        p.setOrdinal = [set](TObject& o, int64_t v) { (Self(o).*set)(static_cast<char>(v)); };
        return Add(std::move(p));
    }
    template <class C, class E>
    ClassBuilder& Enum(const char* name, const EnumInfo& type, E (C::*get)() const, void (C::*set)(E)) {
        PropInfo p = Base(name, PropKind::Enumeration);
        p.enumType = &type;
        p.getOrdinal = [get](const TObject& o) { return static_cast<int64_t>((Self(o).*get)()); };
        p.setOrdinal = [set](TObject& o, int64_t v) { (Self(o).*set)(static_cast<E>(v)); };
        return Add(std::move(p));
    }
    template <class C>
    ClassBuilder& Bool(const char* name, bool (C::*get)() const, void (C::*set)(bool)) {
        return Enum(name, BooleanType, get, set);
    }
    template <class C>
    ClassBuilder& Set(const char* name, const EnumInfo& memberType, uint32_t (C::*get)() const,
                      void (C::*set)(uint32_t)) {
        PropInfo p = Base(name, PropKind::Set);
        p.enumType = &memberType;
        p.getOrdinal = [get](const TObject& o) { return static_cast<int64_t>((Self(o).*get)()); };
        p.setOrdinal = [set](TObject& o, int64_t v) { (Self(o).*set)(static_cast<uint32_t>(v)); };
        return Add(std::move(p));
    }
    template <class C>
    ClassBuilder& Float(const char* name, double (C::*get)() const, void (C::*set)(double)) {
        PropInfo p = Base(name, PropKind::Float);
        p.getFloat = [get](const TObject& o) { return (Self(o).*get)(); };
        p.setFloat = [set](TObject& o, double v) { (Self(o).*set)(v); };
        return Add(std::move(p));
    }
    template <class C>
    ClassBuilder& String(const char* name, const std::string& (C::*get)() const,
                         void (C::*set)(const std::string&)) {
        PropInfo p = Base(name, PropKind::String);
        p.getString = [get](const TObject& o) { return (Self(o).*get)(); };
        p.setString = [set](TObject& o, const std::string& v) { (Self(o).*set)(v); };
        return Add(std::move(p));
    }
    template <class C>
    ClassBuilder& WideString(const char* name, const std::u16string& (C::*get)() const,
                             void (C::*set)(const std::u16string&)) {
        PropInfo p = Base(name, PropKind::WideString);
        p.getWide = [get](const TObject& o) { return (Self(o).*get)(); };
        p.setWide = [set](TObject& o, const std::u16string& v) { (Self(o).*set)(v); };
        return Add(std::move(p));
    }
    // An object property; V is the class its value must have. The setter receives
    // an object already checked to be a V (or null). Without a setter it is read-only.
    template <class C, class V>
    ClassBuilder& Object(const char* name, V* (C::*get)() const) {
        PropInfo p = Base(name, PropKind::Object);
        p.objectClass = &V::StaticClass();
        p.getObject = [get](const TObject& o) -> TObject* { return (Self(o).*get)(); };
        return Add(std::move(p));
    }
    template <class C, class V, class S>
    ClassBuilder& Object(const char* name, V* (C::*get)() const, void (S::*set)(V*)) {
        Object(name, get);
        info_->props_.back().setObject = [set](TObject& o, TObject* v) { (Self(o).*set)(static_cast<V*>(v)); };
        return *this;
    }
    template <class C>
    ClassBuilder& Event(const char* name, const TNotifyEvent& (C::*get)() const, void (C::*set)(TNotifyEvent)) {
        PropInfo p = Base(name, PropKind::Event);
        p.eventAssigned = [get](const TObject& o) { return static_cast<bool>((Self(o).*get)()); };
        p.setEvent = [set](TObject& o, TNotifyEvent v) { (Self(o).*set)(std::move(v)); };
        return Add(std::move(p));
    }
    template <class C>
    ClassBuilder& VariantProp(const char* name, const Variant& (C::*get)() const, void (C::*set)(const Variant&)) {
        PropInfo p = Base(name, PropKind::Variant);
        p.getVariant = [get](const TObject& o) { return (Self(o).*get)(); };
        p.setVariant = [set](TObject& o, const Variant& v) { (Self(o).*set)(v); };
        return Add(std::move(p));
    }
    // A published field of a form class, a member of type F*.
    template <class F>
    ClassBuilder& Field(const char* name, F* T::*member) {
        FieldInfo f;
        f.name = name;
        f.type = &F::StaticClass();
        f.set = [member](TObject& o, TComponent* c) { Self(o).*member = dynamic_cast<F*>(c); };
        f.get = [member](const TObject& o) -> TComponent* { return Self(o).*member; };
        bool known = false;
        for (const ClassInfo* c : info_->fieldClasses_) known = known || c == f.type;
        if (!known) info_->fieldClasses_.push_back(f.type);
        info_->fields_.push_back(std::move(f));
        return *this;
    }

    std::unique_ptr<ClassInfo> Build() { return std::move(info_); }

private:
    static T& Self(TObject& o) { return static_cast<T&>(o); }
    static const T& Self(const TObject& o) { return static_cast<const T&>(o); }
    static PropInfo Base(const char* name, PropKind kind) {
        PropInfo p;
        p.name = name;
        p.kind = kind;
        return p;
    }
    ClassBuilder& Add(PropInfo p) {
        info_->props_.push_back(std::move(p));
        return *this;
    }
    std::unique_ptr<ClassInfo> info_;
};

// Declares the class information of a class derived from TObject.
#define TAMARIN_CLASS(Name)                                                       \
public:                                                                           \
    static const ClassInfo& StaticClass();                                        \
    const ClassInfo& ClassType() const override { return Name::StaticClass(); }   \
                                                                                  \
private:
