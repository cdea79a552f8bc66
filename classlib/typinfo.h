// Run-time type information: classes found by name, their published properties
// (with kinds, identifier tables and accessors) and published fields.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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

// The names of an enumeration's members as the preprocessor spells them ("a, b, c").
std::vector<std::string> EnumMemberNames(const char* members);
// An enumeration and its EnumInfo, its members written once.
#define TAMARIN_ENUM(Type, Info, ...) \
    enum class Type { __VA_ARGS__ };  \
    inline const EnumInfo Info { #Type, EnumMemberNames(#__VA_ARGS__) }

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

// Any member function of a class derived from TObject, held as its bytes under one
// type. The thunk stored beside it knows the real type and copies it back before the call.
class AnyMethod {
public:
    template <class R, class... A>
    static AnyMethod Of(R (TObject::*method)(A...)) { return FromBytes(method); }
    template <class R, class... A>
    static AnyMethod Of(R (TObject::*method)(A...) const) { return FromBytes(method); }
    template <class M>
    M As() const {
        M method;
        std::memcpy(&method, bytes_, sizeof method);
        return method;
    }

private:
    template <class M>
    static AnyMethod FromBytes(M method) {
        static_assert(sizeof method == sizeof bytes_, "member function pointers differ in size");
        AnyMethod any;
        std::memcpy(any.bytes_, &method, sizeof method);
        return any;
    }
    unsigned char bytes_[sizeof(void (TObject::*)())] = {};
};
// Any data member of type F* of a class derived from TObject, cast back by its thunk.
using AnyField = TObject* TObject::*;

// A member bound to its thunk, called like a function; false when not set.
template <class Member, class Signature>
class MemberCall;
template <class Member, class R, class... Args>
class MemberCall<Member, R(Args...)> {
public:
    using Thunk = R (*)(Member, Args...);
    MemberCall() = default;
    MemberCall(Member member, Thunk thunk) : member_(member), thunk_(thunk) {}
    explicit operator bool() const { return thunk_ != nullptr; }
    R operator()(Args... args) const { return thunk_(member_, std::forward<Args>(args)...); }

private:
    Member member_{};
    Thunk thunk_ = nullptr;
};
template <class Signature>
using Accessor = MemberCall<AnyMethod, Signature>;

struct PropInfo {
    std::string name;
    PropKind kind = PropKind::Integer;
    const EnumInfo* enumType = nullptr;     // enumeration, or the member type of a set
    const IdentInfo* identTable = nullptr;  // integers with identifiers
    const ClassInfo* objectClass = nullptr; // object properties: the class the value must have

    // Accessors by kind. Ordinal covers integer, 64-bit integer, character,
    // enumeration and set (a bit per member). A property without a setter is read-only.
    Accessor<int64_t(const TObject&)> getOrdinal;
    Accessor<void(TObject&, int64_t)> setOrdinal;
    Accessor<double(const TObject&)> getFloat;
    Accessor<void(TObject&, double)> setFloat;
    Accessor<std::string(const TObject&)> getString;
    Accessor<void(TObject&, const std::string&)> setString;
    Accessor<std::u16string(const TObject&)> getWide;
    Accessor<void(TObject&, const std::u16string&)> setWide;
    Accessor<TObject*(const TObject&)> getObject;
    Accessor<void(TObject&, TObject*)> setObject;
    Accessor<bool(const TObject&)> eventAssigned;
    Accessor<void(TObject&, TNotifyEvent)> setEvent;
    Accessor<Variant(const TObject&)> getVariant;
    Accessor<void(TObject&, const Variant&)> setVariant;

    bool Writable() const;
};

// A published field of a form class: a reference to a component of the field's class.
struct FieldInfo {
    std::string name;
    const ClassInfo* type = nullptr;
    MemberCall<AnyField, void(TObject&, TComponent*)> set;  // null clears; a wrong class stores null
    MemberCall<AnyField, TComponent*(const TObject&)> get;
};

class ClassInfo {
public:
    ClassInfo(std::string name, const ClassInfo* parent, std::string unitName = "");

    const std::string& Name() const { return name_; }
    const std::string& UnitName() const { return unitName_; }
    const ClassInfo* Parent() const { return parent_; }
    bool InheritsFrom(const ClassInfo& other) const;
    bool CanCreate() const { return create_ != nullptr; }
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
    friend class ClassBuilderBase;
    std::string name_;
    const ClassInfo* parent_;
    std::string unitName_;
    TComponent* (*create_)(TComponent* owner) = nullptr;
    std::vector<PropInfo> props_;
    std::vector<FieldInfo> fields_;
    std::vector<const ClassInfo*> fieldClasses_;
};

// The classes registered with the class library (looked up when a field class does not match).
void RegisterClass(const ClassInfo& info);
const ClassInfo* FindRegisteredClass(std::string_view name);
// Every registered class, in the order of registration.
std::vector<const ClassInfo*> RegisteredClasses();
// Registers every creatable class of the library; FindRegisteredClass calls it once by itself.
void RegisterStandardClasses();

// The accessor thunks: one per property kind, and for ordinals one per value type,
// however many properties share it.
namespace thunk {
template <class C, class R, class... A>
AnyMethod Erase(R (C::*method)(A...) const) {
    return AnyMethod::Of(static_cast<R (TObject::*)(A...) const>(method));
}
template <class C, class R, class... A>
AnyMethod Erase(R (C::*method)(A...)) {
    return AnyMethod::Of(static_cast<R (TObject::*)(A...)>(method));
}
template <class R>
R Get(AnyMethod m, const TObject& o) {
    return (o.*m.As<R (TObject::*)() const>())();
}
template <class A, class V>
void Set(AnyMethod m, TObject& o, V value) {
    (o.*m.As<void (TObject::*)(A)>())(static_cast<A>(value));
}
template <class R>
int64_t GetOrdinal(AnyMethod m, const TObject& o) {
    return static_cast<int64_t>(Get<R>(m, o));
}
int64_t GetChar(AnyMethod m, const TObject& o);
void SetChar(AnyMethod m, TObject& o, int64_t value);
template <class R>
std::decay_t<R> GetCopy(AnyMethod m, const TObject& o) {
    return Get<R>(m, o);
}
template <class V>
TObject* GetObject(AnyMethod m, const TObject& o) {
    return Get<V*>(m, o);
}
template <class V>
void SetObject(AnyMethod m, TObject& o, TObject* value) {
    Set<V*>(m, o, static_cast<V*>(value));
}
bool EventAssigned(AnyMethod m, const TObject& o);
void SetEvent(AnyMethod m, TObject& o, TNotifyEvent handler);
template <class F>
void SetField(AnyField f, TObject& o, TComponent* c) {
    o.*reinterpret_cast<F* TObject::*>(f) = dynamic_cast<F*>(c);
}
template <class F>
TComponent* GetField(AnyField f, const TObject& o) {
    return o.*reinterpret_cast<F* TObject::*>(f);
}
}  // namespace thunk

// The part of the builder that does not depend on the class being described.
class ClassBuilderBase {
public:
    std::unique_ptr<ClassInfo> Build() { return std::move(info_); }

protected:
    ClassBuilderBase(std::string name, const ClassInfo* parent, std::string unitName);
    // A new property of the class, to be given its accessors.
    PropInfo& Add(const char* name, PropKind kind);
    PropInfo& LastAdded() { return info_->props_.back(); }
    void SetCreate(TComponent* (*create)(TComponent* owner)) { info_->create_ = create; }
    void AddField(const char* name, const ClassInfo& type, AnyField field,
                  void (*set)(AnyField, TObject&, TComponent*), TComponent* (*get)(AnyField, const TObject&));

    std::unique_ptr<ClassInfo> info_;
};

// Builds a ClassInfo from member functions of T, one typed line per property.
template <class T>
class ClassBuilder : public ClassBuilderBase {
public:
    ClassBuilder(std::string name, const ClassInfo* parent, std::string unitName = "")
        : ClassBuilderBase(std::move(name), parent, std::move(unitName)) {}

    ClassBuilder& Creatable() {
        SetCreate([](TComponent* owner) -> TComponent* { return new T(owner); });
        return *this;
    }

    // A property of any kind, the kind read from the getter's type: bool, an
    // enumeration (given its EnumInfo), a set (uint32_t, given its member type's
    // EnumInfo), an integer (optionally given its IdentInfo table), char, int64_t,
    // double, std::string, std::u16string, a pointer to an object, an event or a
    // variant. Without a setter it is read-only. TAMARIN_PROPERTIES lists call it.
    template <class C, class V, class... Info>
    ClassBuilder& Publish(const char* name, V (C::*get)() const, const Info&... info) {
        using R = std::decay_t<V>;
        PropInfo& p = Add(name, KindOf<R, Info...>());
        (Describe(p, info), ...);
        const AnyMethod getter = Erase(get);
        if constexpr (std::is_same_v<R, bool>) {
            p.enumType = &BooleanType;
            p.getOrdinal = {getter, &thunk::GetOrdinal<V>};
        } else if constexpr (std::is_same_v<R, char>) {
            p.getOrdinal = {getter, &thunk::GetChar};
        } else if constexpr (std::is_integral_v<R> || std::is_enum_v<R>) {
            p.getOrdinal = {getter, &thunk::GetOrdinal<V>};
        } else if constexpr (std::is_same_v<R, double>) {
            p.getFloat = {getter, &thunk::Get<double>};
        } else if constexpr (std::is_same_v<R, std::string>) {
            p.getString = {getter, &thunk::GetCopy<V>};
        } else if constexpr (std::is_same_v<R, std::u16string>) {
            p.getWide = {getter, &thunk::GetCopy<V>};
        } else if constexpr (std::is_pointer_v<R>) {
            p.objectClass = &std::remove_pointer_t<R>::StaticClass();
            p.getObject = {getter, &thunk::GetObject<std::remove_pointer_t<R>>};
        } else if constexpr (std::is_same_v<R, TNotifyEvent>) {
            static_assert(std::is_same_v<V, const TNotifyEvent&>, "an event's getter returns a const reference");
            p.eventAssigned = {getter, &thunk::EventAssigned};
        } else {
            static_assert(std::is_same_v<R, Variant>, "a getter of a type no property kind holds");
            p.getVariant = {getter, &thunk::GetCopy<V>};
        }
        return *this;
    }
    template <class C, class V, class S, class A, class... Info>
    ClassBuilder& Publish(const char* name, V (C::*get)() const, void (S::*set)(A), const Info&... info) {
        using R = std::decay_t<V>;
        Publish(name, get, info...);
        PropInfo& p = LastAdded();
        const AnyMethod setter = Erase(set);
        if constexpr (std::is_same_v<R, char>) {
            p.setOrdinal = {setter, &thunk::SetChar};
        } else if constexpr (std::is_integral_v<R> || std::is_enum_v<R>) {
            p.setOrdinal = {setter, &thunk::Set<A, int64_t>};
        } else if constexpr (std::is_same_v<R, double>) {
            p.setFloat = {setter, &thunk::Set<double, double>};
        } else if constexpr (std::is_same_v<R, std::string>) {
            p.setString = {setter, &thunk::Set<A, const std::string&>};
        } else if constexpr (std::is_same_v<R, std::u16string>) {
            p.setWide = {setter, &thunk::Set<A, const std::u16string&>};
        } else if constexpr (std::is_pointer_v<R>) {
            static_assert(std::is_same_v<A, R>, "an object's setter takes the getter's pointer");
            p.setObject = {setter, &thunk::SetObject<std::remove_pointer_t<R>>};
        } else if constexpr (std::is_same_v<R, TNotifyEvent>) {
            static_assert(std::is_same_v<A, TNotifyEvent>, "an event's setter takes the handler by value");
            p.setEvent = {setter, &thunk::SetEvent};
        } else {
            p.setVariant = {setter, &thunk::Set<A, const Variant&>};
        }
        return *this;
    }
    // A group of properties that several classes publish alike.
    ClassBuilder& Include(ClassBuilder& (*group)(ClassBuilder&)) { return group(*this); }

    // A published field of a form class, a member of type F*.
    template <class F>
    ClassBuilder& Field(const char* name, F* T::*member) {
        AddField(name, F::StaticClass(), reinterpret_cast<AnyField>(static_cast<F* TObject::*>(member)),
                 &thunk::SetField<F>, &thunk::GetField<F>);
        return *this;
    }

private:
    template <class C, class M>
    static AnyMethod Erase(M C::*method) {
        static_assert(std::is_base_of_v<C, T>, "an accessor of a class that T does not derive from");
        return thunk::Erase(method);
    }
    template <class R, class... Info>
    static constexpr PropKind KindOf() {
        constexpr bool set = (std::is_same_v<Info, EnumInfo> || ...);
        if constexpr (std::is_same_v<R, bool> || std::is_enum_v<R>) return PropKind::Enumeration;
        else if constexpr (std::is_same_v<R, char>) return PropKind::Char;
        else if constexpr (std::is_same_v<R, int64_t>) return PropKind::Int64;
        else if constexpr (std::is_integral_v<R>) return set ? PropKind::Set : PropKind::Integer;
        else if constexpr (std::is_same_v<R, double>) return PropKind::Float;
        else if constexpr (std::is_same_v<R, std::string>) return PropKind::String;
        else if constexpr (std::is_same_v<R, std::u16string>) return PropKind::WideString;
        else if constexpr (std::is_pointer_v<R>) return PropKind::Object;
        else if constexpr (std::is_same_v<R, TNotifyEvent>) return PropKind::Event;
        else return PropKind::Variant;
    }
    static void Describe(PropInfo& p, const EnumInfo& type) { p.enumType = &type; }
    static void Describe(PropInfo& p, const IdentInfo* idents) { p.identTable = idents; }
};

// A class's published properties are one list, a macro LIST(P) of entries P(form, ...):
//   P(plain, Type, Name, member, initial[, info])   the member, its getter and a setter
//       that stores a value that differs and announces prop::Name;
//   P(custom, Type, Name, member, initial[, info])  the member and its getter; the setter,
//       which has more to do, is declared here and written in the class's source;
//   P(derived, Type, Name[, info])                  getter and setter declared here, written
//       in the source (a value kept elsewhere);
//   P(publish, Name[, info])                        a getter and setter written by hand
//       (an ancestor's, or one with more to it than a member);
//   P(readonly, Name[, info])                       a getter written by hand, no setter;
//   P(event, Name, member)                          a handler: member, getter and setter;
//   P(group, Name)                                  the properties Add<Name>Properties adds;
//   P(creatable)                                    the loader may create the class by name.
// info is the EnumInfo of an enumeration or a set's members, or an integer's IdentInfo
// table. TAMARIN_PROPERTIES(LIST) in the class body declares what the entries declare
// (it leaves the body private); TAMARIN_CLASS_INFO in the source registers them.
#define TAMARIN_PROPERTIES(LIST) LIST(TAMARIN_DECLARE_) private:
#define TAMARIN_DECLARE_(form, ...) TAMARIN_DECLARE_##form(__VA_ARGS__)
#define TAMARIN_DECLARE_plain(Type, Name, member, initial, ...)                 \
public:                                                                          \
    PropArg<Type> Name() const { return member; }                               \
    void Set##Name(PropArg<Type> value) {                                        \
        if (::Assign(member, value)) Changed(prop::Name);                        \
    }                                                                            \
                                                                                 \
private:                                                                         \
    Type member = initial;
#define TAMARIN_DECLARE_custom(Type, Name, member, initial, ...) \
public:                                                           \
    PropArg<Type> Name() const { return member; }                \
    void Set##Name(PropArg<Type> value);                          \
                                                                  \
private:                                                          \
    Type member = initial;
#define TAMARIN_DECLARE_derived(Type, Name, ...) \
public:                                           \
    PropArg<Type> Name() const;                   \
    void Set##Name(PropArg<Type> value);
#define TAMARIN_DECLARE_readonly(...)
#define TAMARIN_DECLARE_publish(...)
#define TAMARIN_DECLARE_event(Name, member)                                      \
public:                                                                          \
    const TNotifyEvent& Name() const { return member; }                          \
    void Set##Name(TNotifyEvent handler) { member = std::move(handler); }        \
                                                                                 \
private:                                                                         \
    TNotifyEvent member;
#define TAMARIN_DECLARE_group(...)
#define TAMARIN_DECLARE_creatable(...)

// The builder calls of a list's entries, for the class T.
#define TAMARIN_REGISTER(LIST) LIST(TAMARIN_REGISTER_)
#define TAMARIN_REGISTER_(form, ...) TAMARIN_REGISTER_##form(__VA_ARGS__)
#define TAMARIN_REGISTER_plain(Type, Name, member, initial, ...) \
    .Publish(prop::Name, &T::Name, &T::Set##Name, ##__VA_ARGS__)
#define TAMARIN_REGISTER_custom TAMARIN_REGISTER_plain
#define TAMARIN_REGISTER_derived(Type, Name, ...) .Publish(prop::Name, &T::Name, &T::Set##Name, ##__VA_ARGS__)
#define TAMARIN_REGISTER_readonly(Name, ...) .Publish(prop::Name, &T::Name, ##__VA_ARGS__)
#define TAMARIN_REGISTER_publish(Name, ...) .Publish(prop::Name, &T::Name, &T::Set##Name, ##__VA_ARGS__)
#define TAMARIN_REGISTER_event(Name, member) .Publish(prop::Name, &T::Name, &T::Set##Name)
#define TAMARIN_REGISTER_group(Name) .Include(&Add##Name##Properties<T>)
#define TAMARIN_REGISTER_creatable() .Creatable()

// The class information of Class, under its own name, with its parent's and its unit.
#define TAMARIN_CLASS_INFO(Class, Parent, Unit, LIST)                                                 \
    const ClassInfo& Class::StaticClass() {                                                           \
        using T = Class;                                                                              \
        static const auto info = ClassBuilder<T>(#Class, &Parent::StaticClass(), Unit) LIST(TAMARIN_REGISTER_).Build(); \
        return *info;                                                                                 \
    }
// A list with no entries.
#define TAMARIN_NO_PROPERTIES(P)

// Declares the class information of a class derived from TObject, and with a second
// argument what its list of properties declares (TAMARIN_PROPERTIES).
#define TAMARIN_CLASS(...) TAMARIN_CLASS_PICK(__VA_ARGS__, TAMARIN_CLASS_LISTED, TAMARIN_CLASS_ONLY, )(__VA_ARGS__)
#define TAMARIN_CLASS_PICK(name, list, chosen, ...) chosen
#define TAMARIN_CLASS_LISTED(Name, LIST) TAMARIN_CLASS_ONLY(Name) TAMARIN_PROPERTIES(LIST)
#define TAMARIN_CLASS_ONLY(Name)                                                  \
public:                                                                           \
    static const ClassInfo& StaticClass();                                        \
    const ClassInfo& ClassType() const override { return Name::StaticClass(); }   \
                                                                                  \
private:
