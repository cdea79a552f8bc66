/*
 * Implements the object model under the controls: components that own other components, string
 * lists, and collections of items. An owner deletes its components with itself, and a named
 * component is also written into the owner's field of the same name, so naming, inserting and
 * removing all go through BindOwnerField. Lists and collections report changes, and BeginUpdate
 * and EndUpdate bracket a batch so that it is reported once. The class records built here let
 * CopyPublished copy items property by property.
 */
#include "classlib/classes.h"

#include <algorithm>

#include "classlib/codepage.h"
#include "stream/reader.h"

// The test programs' hooks (classlib/test_hooks.h): compiled in only for the
// library classlib_testing, so the release neither counts nor calls anything.
#ifdef TAMARIN_TEST_HOOKS
#include "classlib/test_hooks.h"

namespace test_hooks {
namespace {
int liveComponents = 0;
// A local static is built on first use, so the observer exists even if another static object asks
// for it early.
std::function<void(const TComponent&)>& LoadedObserver() {
    static std::function<void(const TComponent&)> observer;
    return observer;
}
}  // namespace

int LiveComponentCount() { return liveComponents; }

void SetLoadedObserver(std::function<void(const TComponent&)> observer) { LoadedObserver() = std::move(observer); }
}  // namespace test_hooks
#endif

// The record is built once, on the first call. Derived classes pass their parent's StaticClass(),
// so the parent's record is always built before theirs.
const ClassInfo& TObject::StaticClass() {
    static const auto info = ClassBuilder<TObject>("TObject", nullptr, "System").Build();
    return *info;
}

const ClassInfo& TPersistent::StaticClass() {
    static const auto info = ClassBuilder<TPersistent>("TPersistent", &TObject::StaticClass(), "Classes").Build();
    return *info;
}

bool TPersistent::ReadStreamProperty(const std::string&, FormReader&) { return false; }

bool IsValidIdent(std::string_view name) {
    if (name.empty()) return false;
    // Spelled out in ASCII ranges so that the locale has no say in what counts as a letter.
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0])) return false;
    return std::all_of(name.begin() + 1, name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// ---- TComponent

TAMARIN_CLASS_INFO(TComponent, TPersistent, "Classes", TCOMPONENT_PROPERTIES)

TComponent::TComponent(TComponent* owner) {
#ifdef TAMARIN_TEST_HOOKS
    ++test_hooks::liveComponents;
#endif
    if (owner) owner->InsertComponent(this);
}


// Owned components go first, while this one is still in its owner's list; then it leaves that
// list.
TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
#ifdef TAMARIN_TEST_HOOKS
    --test_hooks::liveComponents;
#endif
}

void TComponent::Destroying() {
    // Marks the whole tree below once; a second call stops here.
    if (HasState(csDestroying)) return;
    SetState(csDestroying);
    for (TComponent* c : components_) c->Destroying();
}

void TComponent::DestroyComponents() {
    Destroying();
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // Already off the list and without an owner, the component does not call RemoveComponent
        // on us from its own destructor.
        last->owner_ = nullptr;
        delete last;
    }
}

void TComponent::InsertComponent(TComponent* component) {
    if (component->owner_) component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
    // Does nothing for a component still under construction, whose name is empty; SetName binds it
    // later.
    component->BindOwnerField(true);
}

void TComponent::RemoveComponent(TComponent* component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it == components_.end()) return;
    // An owner that is going away neither notifies its remaining components nor touches its
    // fields.
    if (!HasState(csDestroying)) {
        Notification(component, TOperation::opRemove);
        component->BindOwnerField(false);
    }
    // Searched for again, because a Notification handler may have changed the list and made the
    // first iterator invalid.
    components_.erase(std::find(components_.begin(), components_.end(), component));
    component->owner_ = nullptr;
}

void TComponent::Notification(TComponent* component, TOperation operation) {
    // Goes by index for the same reason: a handler that changes the list would break a range loop.
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i] != component) components_[i]->Notification(component, operation);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->name_, name)) return c;
    return nullptr;
}

void TComponent::ValidateRename(TComponent* component, const std::string& oldName,
                                const std::string& newName) const {
    // A change that SameText ignores skips the lookup, which would otherwise find the component
    // itself and report a duplicate.
    if (component && !SameText(oldName, newName) && component->owner_ == this && FindComponent(newName))
        throw EComponentError(Format(msg::DuplicateName, {newName}));
}

void TComponent::SetName(const std::string& name) {
    if (name == name_) return;
    if (!name.empty() && !IsValidIdent(name)) throw EComponentError(Format(msg::InvalidName, {name}));
    if (owner_) owner_->ValidateRename(this, name_, name);
    // The field is looked up by name_, so the old one must be cleared before the name changes and
    // the new one set after.
    BindOwnerField(false);
    name_ = name;
    BindOwnerField(true);
}

void TComponent::BindOwnerField(bool bind) {
    // By the time an owner's base destructor runs, the fields of its derived class no longer exist
    // and must not be written.
    if (!owner_ || name_.empty() || owner_->HasState(csDestroying)) return;
    if (const FieldInfo* field = owner_->ClassType().FindField(name_)) field->set(*owner_, bind ? this : nullptr);
}

void TComponent::SetParentComponent(TComponent*) {}

void TComponent::Loaded() {
    ClearState(csLoading);
#ifdef TAMARIN_TEST_HOOKS
    if (test_hooks::LoadedObserver()) test_hooks::LoadedObserver()(*this);
#endif
}

bool TComponent::ReadStreamProperty(const std::string& name, FormReader& reader) {
    if (SameText(name, "Left")) {
        // Keeps the low 16 bits as a signed number, so 65535 is read as -1.
        designLeft_ = static_cast<int16_t>(reader.ReadInteger());
        return true;
    }
    if (SameText(name, "Top")) {
        designTop_ = static_cast<int16_t>(reader.ReadInteger());
        return true;
    }
    return false;
}

// ---- TStrings

const ClassInfo& TStrings::StaticClass() {
    static const auto info = ClassBuilder<TStrings>("TStrings", &TPersistent::StaticClass(), "Classes").Build();
    return *info;
}

int TStrings::Add(const std::string& text) {
    Insert(Count(), text);
    return Count() - 1;
}

void TStrings::Assign(const TStrings& source) {
    // Equal contents return early, so nothing is cleared and no change is reported.
    if (&source == this || ToVector() == source.ToVector()) return;
    BeginUpdate();
    Clear();
    for (int i = 0; i < source.Count(); ++i) Add(source.Get(i));
    EndUpdate();
}

std::vector<std::string> TStrings::ToVector() const {
    std::vector<std::string> out;
    for (int i = 0; i < Count(); ++i) out.push_back(Get(i));
    return out;
}

void ChangeReport::EndUpdate() {
    // Pairs may nest: only the last EndUpdate reports, and only if something changed. The flag is
    // cleared before the callback, which may start a batch of its own. A surplus call at count 0
    // is ignored.
    if (updateCount_ > 0 && --updateCount_ == 0 && changedWhileSuspended_) {
        changedWhileSuspended_ = false;
        if (onChange_) onChange_();
    }
}

void ChangeReport::Changed() {
    if (updateCount_ > 0)
        changedWhileSuspended_ = true;
    else if (onChange_)
        onChange_();
}

bool TStrings::ReadStreamProperty(const std::string& name, FormReader& reader) {
    if (!SameText(name, "Strings")) return false;
    reader.ReadListStart();
    BeginUpdate();
    // Its destructor calls EndUpdate even when the reader throws, so reports cannot stay
    // suspended.
    struct Resume {
        TStrings* list;
        ~Resume() { list->EndUpdate(); }
    } resume{this};
    Clear();
    while (!reader.EndOfList()) Add(StoredTextToAnsi(reader.ReadText()));
    reader.ReadListEnd();
    return true;
}

const ClassInfo& TStringList::StaticClass() {
    static const auto info = ClassBuilder<TStringList>("TStringList", &TStrings::StaticClass(), "Classes").Build();
    return *info;
}

void TStringList::Insert(int index, const std::string& text) {
    // An index out of range is pulled to the nearest end: -3 inserts at the front, 99 in a list of
    // 4 appends. Delete has no such clamp and needs a valid index.
    items_.insert(items_.begin() + std::clamp(index, 0, Count()), text);
    Changed();
}

void TStringList::Delete(int index) {
    items_.erase(items_.begin() + index);
    Changed();
}

void TStringList::Clear() {
    if (items_.empty()) return;
    items_.clear();
    Changed();
}

// ---- collections

const ClassInfo& TCollectionItem::StaticClass() {
    static const auto info =
        ClassBuilder<TCollectionItem>("TCollectionItem", &TPersistent::StaticClass(), "Classes").Build();
    return *info;
}

int TCollectionItem::Index() const {
    // Searched for on each call, so it stays right after other items are deleted; -1 means the
    // item is not in the collection.
    for (int i = 0; i < collection_->Count(); ++i)
        if (collection_->Item(i) == this) return i;
    return -1;
}

void TCollectionItem::Changed() {
    if (collection_) collection_->ItemChanged();
}

const ClassInfo& TCollection::StaticClass() {
    static const auto info = ClassBuilder<TCollection>("TCollection", &TPersistent::StaticClass(), "Classes").Build();
    return *info;
}

TCollection::~TCollection() = default;

TCollectionItem* TCollection::Add() {
    items_.push_back(NewItem());
    ItemChanged();
    // The collection keeps ownership; the pointer is good until the item is deleted or the
    // collection cleared.
    return items_.back().get();
}

void TCollection::Delete(int index) {
    items_.erase(items_.begin() + index);
    ItemChanged();
}

void TCollection::Clear() {
    if (items_.empty()) return;
    items_.clear();
    ItemChanged();
}

namespace {
// Sets on `to` every published property of `from` that can be set (objects and events
// aside); both are of one class.
void CopyPublished(const TObject& from, TObject& to) {
    // Each class record lists only its own properties, so the walk up the parents is what reaches
    // the inherited ones.
    for (const ClassInfo* c = &from.ClassType(); c; c = c->Parent())
        for (const PropInfo& p : c->OwnProperties()) {
            if (!p.Writable()) continue;
            switch (p.kind) {
                case PropKind::Float: p.setFloat(to, p.getFloat(from)); break;
                case PropKind::String: p.setString(to, p.getString(from)); break;
                case PropKind::WideString: p.setWide(to, p.getWide(from)); break;
                case PropKind::Variant: p.setVariant(to, p.getVariant(from)); break;
                case PropKind::Object:
                case PropKind::Event: break;
                default: p.setOrdinal(to, p.getOrdinal(from)); break;
            }
        }
}
}  // namespace

void TCollection::Assign(const TCollection& source) {
    // Without this, Clear would destroy the very items to be copied.
    if (&source == this) return;
    BeginUpdate();
    Clear();
    for (int i = 0; i < source.Count(); ++i) CopyPublished(*source.Item(i), *Add());
    EndUpdate();
}

// Computes a * b / c rounded to the nearest integer, halves away from zero. For 5 * 1 / 2, q is 2
// and r is 1; twice r reaches d, so the result is 3, and -5 gives -3. The product is taken in 64
// bits so that it cannot overflow. A zero c gives -1, which is also a possible ordinary result.
int ScaleRound(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t n = static_cast<int64_t>(a) * b;
    int64_t d = c;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    int64_t q = n / d;
    const int64_t r = n % d;
    if (2 * (r < 0 ? -r : r) >= d) q += n < 0 ? -1 : 1;
    return static_cast<int>(q);
}
