// The object model's base classes: TObject, TPersistent, TComponent (ownership,
// names, field binding, loading state), string lists and collections.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/sysutils.h"
#include "classlib/properties.h"
#include "classlib/typinfo.h"

class FormReader;

class TObject {
public:
    virtual ~TObject() = default;
    static const ClassInfo& StaticClass();
    virtual const ClassInfo& ClassType() const { return StaticClass(); }
    const std::string& ClassName() const { return ClassType().Name(); }
    bool InheritsFrom(const ClassInfo& info) const { return ClassType().InheritsFrom(info); }
};

class TPersistent : public TObject {
    TAMARIN_CLASS(TPersistent)
public:
    // Offered a property name that the class does not publish (a stream-only
    // property). Returns false, consuming nothing, when the name is not one of them.
    virtual bool ReadStreamProperty(const std::string& name, FormReader& reader);
};

// A letter or underscore, then letters, digits or underscores (ASCII).
bool IsValidIdent(std::string_view name);

// Loading: from creation by the loader to the loaded notification; reading: while
// its own record is read; destroying: from the start of its destruction.
enum ComponentStateFlag : uint32_t {
    csLoading = 0x01,
    csReading = 0x02,
    csDestroying = 0x04,
};

enum class TOperation { opInsert, opRemove };

#define TCOMPONENT_PROPERTIES(P) P(plain, int32_t, Tag, tag_, 0)

class TComponent : public TPersistent {
    TAMARIN_CLASS(TComponent, TCOMPONENT_PROPERTIES)
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    // Checks the name, renames within the owner and rebinds the owner's published field.
    virtual void SetName(const std::string& name);

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }
    TComponent* FindComponent(std::string_view name) const;  // owned, case ignored
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    uint32_t ComponentState() const { return state_; }
    bool HasState(uint32_t flags) const { return (state_ & flags) != 0; }
    void SetState(uint32_t flags) { state_ |= flags; }
    void ClearState(uint32_t flags) { state_ &= ~flags; }
    // Design-surface position of a component that is not a control; no effect at run time.
    int16_t DesignLeft() const { return designLeft_; }
    int16_t DesignTop() const { return designTop_; }

    // Attaches the component to the one whose stored record encloses it.
    virtual void SetParentComponent(TComponent* parent);
    // The loaded notification: the end of loading for this component.
    virtual void Loaded();
    // Told of components owned by this one (and, recursively, by its owned components).
    virtual void Notification(TComponent* component, TOperation operation);

    bool ReadStreamProperty(const std::string& name, FormReader& reader) override;

protected:
    // Tells whoever shows the component that a published property changed (the
    // setters' one announcement, as a plain property's setter makes it); nobody by default.
    virtual void Changed(const char* /*propertyName*/) {}
    // Marks this component and everything it owns as being destroyed, then destroys
    // the owned components. Derived destructors call it first, while their data lives.
    void DestroyComponents();
    virtual void ValidateRename(TComponent* component, const std::string& oldName,
                                const std::string& newName) const;

private:
    void Destroying();
    void BindOwnerField(bool bind);

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    std::string name_;
    uint32_t state_ = 0;
    int16_t designLeft_ = 0;
    int16_t designTop_ = 0;
};

// A change handler that can be held back: changes while updates are suspended are
// reported once, when the last suspension ends. Lists and collections share it.
class ChangeReport {
public:
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }
    void SetOnChange(std::function<void()> handler) { onChange_ = std::move(handler); }
    void Changed();

private:
    int updateCount_ = 0;
    bool changedWhileSuspended_ = false;
    std::function<void()> onChange_;
};

// An ordered list of 8-bit strings with update suspension.
class TStrings : public TPersistent {
    TAMARIN_CLASS(TStrings)
public:
    virtual int Count() const = 0;
    virtual const std::string& Get(int index) const = 0;
    virtual void Insert(int index, const std::string& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    int Add(const std::string& text);
    void Assign(const TStrings& source);
    std::vector<std::string> ToVector() const;

    void BeginUpdate() { report_.BeginUpdate(); }
    void EndUpdate() { report_.EndUpdate(); }
    int UpdateCount() const { return report_.UpdateCount(); }
    void SetOnChange(std::function<void()> handler) { report_.SetOnChange(std::move(handler)); }

    // "Strings": a list of texts that replaces the content.
    bool ReadStreamProperty(const std::string& name, FormReader& reader) override;

protected:
    void Changed() { report_.Changed(); }  // runs the change handler unless updates are suspended

private:
    ChangeReport report_;
};

class TStringList : public TStrings {
    TAMARIN_CLASS(TStringList)
public:
    int Count() const override { return static_cast<int>(items_.size()); }
    const std::string& Get(int index) const override { return items_.at(index); }
    void Insert(int index, const std::string& text) override;
    void Delete(int index) override;
    void Clear() override;

private:
    std::vector<std::string> items_;
};

class TCollection;

class TCollectionItem : public TPersistent {
    TAMARIN_CLASS(TCollectionItem)
public:
    explicit TCollectionItem(TCollection* collection) : collection_(collection) {}
    TCollection* Collection() const { return collection_; }
    int Index() const;

protected:
    void Changed();
    // The collection reports a change of the item, whichever property it was.
    void Changed(const char* /*propertyName*/) { Changed(); }

private:
    TCollection* collection_;
};

// Items owned by the collection; changes are reported once updates resume.
class TCollection : public TPersistent {
    TAMARIN_CLASS(TCollection)
public:
    ~TCollection() override;
    int Count() const { return static_cast<int>(items_.size()); }
    TCollectionItem* Item(int index) const { return items_.at(index).get(); }
    TCollectionItem* Add();
    void Delete(int index);
    void Clear();
    // Replaces the items with copies of the source's, which are of the same class: every
    // published property that can be set. One change is reported.
    void Assign(const TCollection& source);
    void BeginUpdate() { report_.BeginUpdate(); }
    void EndUpdate() { report_.EndUpdate(); }
    int UpdateCount() const { return report_.UpdateCount(); }
    void SetOnChange(std::function<void()> handler) { report_.SetOnChange(std::move(handler)); }
    void ItemChanged() { report_.Changed(); }

protected:
    virtual std::unique_ptr<TCollectionItem> NewItem() = 0;

private:
    std::vector<std::unique_ptr<TCollectionItem>> items_;
    ChangeReport report_;
};

// Round(a * b / c), halves away from zero, in 64-bit arithmetic.
int ScaleRound(int a, int b, int c);
