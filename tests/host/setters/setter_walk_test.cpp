// Every published property of every registered class, and of the program's form:
// given a value that differs, its setter announces the change to the component's own
// peer (a control's, or the menu's for a menu and its items), under the property's
// name or, for a property of a held object (a font, a scroll bar, a panel), under the
// holder's; every other published property it changes is announced too; given the
// value it already holds, it announces nothing and changes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../loader/fixtures.h"
#include "classlib/buttons.h"
#include "classlib/calendars.h"
#include "classlib/comctrls.h"
#include "classlib/listview.h"
#include "classlib/menus.h"
#include "classlib/treeview.h"

namespace {

// An announcement: the component whose peer heard it, and the name.
struct Heard {
    const TComponent* peerOf;
    std::string name;
};
std::vector<Heard> heard;  // announcements since the walk last cleared it

class HeardPeer : public ControlPeer {
public:
    explicit HeardPeer(const TComponent* of) : of_(of) {}
    void PropertyChanged(const char* name) override { heard.push_back({of_, name}); }

private:
    const TComponent* of_;
};
class HeardMenuPeer : public MenuPeer {
public:
    explicit HeardMenuPeer(const TComponent* of) : of_(of) {}
    void MenuChanged(TMenuItem*, const char* what) override { heard.push_back({of_, what}); }

private:
    const TComponent* of_;
};

// The component whose peer shows a component's changes: a menu item's menu, else itself.
const TComponent* PeerOwner(const TComponent& c) {
    if (auto* item = dynamic_cast<const TMenuItem*>(&c)) return item->Menu();
    return &c;
}

std::string HeardText() {
    std::string told;
    for (const Heard& h : heard) told += " " + h.peerOf->Name() + ":" + h.name;
    return told.empty() ? " nothing" : told;
}

// A class's published properties, its ancestors' included; a property hides an
// ancestor's of the same name, as in the lookup by name.
std::vector<const PropInfo*> PublishedProperties(const ClassInfo& info) {
    std::vector<const PropInfo*> all;
    std::set<std::string> names;
    for (const ClassInfo* c = &info; c; c = c->Parent())
        for (const PropInfo& p : c->OwnProperties())
            if (names.insert(p.name).second) all.push_back(&p);
    return all;
}

std::string ObjectText(const TObject* object, int depth);

std::string ValueText(const TObject& o, const PropInfo& p, int depth) {
    std::ostringstream text;
    switch (p.kind) {
        case PropKind::Float: text << p.getFloat(o); break;
        case PropKind::String: text << '\'' << p.getString(o) << '\''; break;
        case PropKind::WideString: text << p.getWide(o).size() << " units"; break;
        case PropKind::Object: text << ObjectText(p.getObject(o), depth + 1); break;
        case PropKind::Event: text << (p.eventAssigned(o) ? "handler" : "none"); break;
        case PropKind::Variant: text << "variant"; break;
        default: text << p.getOrdinal(o); break;
    }
    return text.str();
}

// What an object holds, by its published properties and its items.
std::string ObjectText(const TObject* object, int depth) {
    if (!object) return "nil";
    if (auto* component = dynamic_cast<const TComponent*>(object); component && depth > 0)
        return "component " + component->Name();
    std::ostringstream text;
    text << '{';
    if (auto* strings = dynamic_cast<const TStrings*>(object))
        for (const std::string& line : strings->ToVector()) text << '\'' << line << "' ";
    if (auto* collection = dynamic_cast<const TCollection*>(object))
        for (int i = 0; i < collection->Count(); ++i) text << ObjectText(collection->Item(i), depth + 1) << ' ';
    if (auto* nodes = dynamic_cast<const TTreeNodes*>(object)) text << nodes->TotalCount() << " nodes ";
    if (auto* items = dynamic_cast<const TListItems*>(object)) text << items->Count() << " items ";
    for (const PropInfo* p : PublishedProperties(object->ClassType()))
        if (p->kind != PropKind::Event) text << p->name << '=' << ValueText(*object, *p, depth) << ' ';
    text << '}';
    return text.str();
}

// Values to try for a property, each a way to set it; the walk takes the first that
// changes what the property reads.
using Attempt = std::function<void()>;

// An object of the held one's class with different content, for a setter that copies.
std::shared_ptr<TPersistent> DifferentCopy(const TPersistent& held) {
    if (auto* font = dynamic_cast<const TFont*>(&held)) {
        auto copy = std::make_shared<TFont>();
        copy->Assign(*font);
        copy->SetHeight(font->Height() - 1);
        return copy;
    }
    if (auto* strings = dynamic_cast<const TStrings*>(&held)) {
        auto copy = std::make_shared<TStringList>();
        copy->Assign(*strings);
        copy->Add("another line");
        return copy;
    }
    if (dynamic_cast<const TStatusPanels*>(&held)) {
        auto copy = std::make_shared<TStatusPanels>();
        static_cast<TStatusPanel*>(copy->Add())->SetText("another panel");
        return copy;
    }
    if (dynamic_cast<const TListColumns*>(&held)) {
        auto copy = std::make_shared<TListColumns>();
        static_cast<TListColumn*>(copy->Add())->SetCaption("another column");
        return copy;
    }
    if (dynamic_cast<const TTreeNodes*>(&held)) {
        auto copy = std::make_shared<TTreeNodes>(nullptr);
        copy->AddRoot()->text = "another node";
        return copy;
    }
    if (dynamic_cast<const TListItems*>(&held)) {
        auto copy = std::make_shared<TListItems>(nullptr);
        copy->Add().caption = "another item";
        return copy;
    }
    return nullptr;
}

// An object of the held one's class with the same content, for the equal value.
std::shared_ptr<TPersistent> EqualCopy(const TPersistent& held) {
    if (auto* font = dynamic_cast<const TFont*>(&held)) {
        auto copy = std::make_shared<TFont>();
        copy->Assign(*font);
        return copy;
    }
    if (auto* strings = dynamic_cast<const TStrings*>(&held)) {
        auto copy = std::make_shared<TStringList>();
        copy->Assign(*strings);
        return copy;
    }
    return nullptr;
}

// The value a property holds, set again; none for a held object that cannot be copied.
std::optional<Attempt> SameValue(TObject& o, const PropInfo& p, std::vector<std::shared_ptr<TPersistent>>& keep) {
    switch (p.kind) {
        case PropKind::Float: return [&o, &p, v = p.getFloat(o)] { p.setFloat(o, v); };
        case PropKind::String: return [&o, &p, v = p.getString(o)] { p.setString(o, v); };
        case PropKind::WideString: return [&o, &p, v = p.getWide(o)] { p.setWide(o, v); };
        case PropKind::Object: {
            TObject* held = p.getObject(o);
            if (p.objectClass->InheritsFrom(TComponent::StaticClass()))
                return [&o, &p, held] { p.setObject(o, held); };
            auto* persistent = dynamic_cast<TPersistent*>(held);
            auto copy = persistent ? EqualCopy(*persistent) : nullptr;
            if (!copy) return std::nullopt;
            keep.push_back(copy);
            return [&o, &p, copy] { p.setObject(o, copy.get()); };
        }
        case PropKind::Event:
        case PropKind::Variant: return std::nullopt;
        default: return [&o, &p, v = p.getOrdinal(o)] { p.setOrdinal(o, v); };
    }
}

std::vector<Attempt> Attempts(TObject& o, const PropInfo& p, TCustomForm& form,
                              std::vector<std::shared_ptr<TPersistent>>& keep) {
    std::vector<Attempt> attempts;
    switch (p.kind) {
        case PropKind::Integer:
        case PropKind::Int64:
        case PropKind::Char: {
            const int64_t now = p.getOrdinal(o);
            for (int64_t v : {now + 1, now - 1, now + 16, now - 16, int64_t{0}, int64_t{1}})
                attempts.push_back([&o, &p, v] { p.setOrdinal(o, v); });
            break;
        }
        case PropKind::Enumeration: {
            const int64_t now = p.getOrdinal(o);
            for (int64_t v = 0; v < static_cast<int64_t>(p.enumType->members.size()); ++v)
                if (v != now) attempts.push_back([&o, &p, v] { p.setOrdinal(o, v); });
            break;
        }
        case PropKind::Set: {
            const int64_t now = p.getOrdinal(o);
            for (size_t bit = 0; bit < p.enumType->members.size(); ++bit)
                attempts.push_back([&o, &p, now, bit] { p.setOrdinal(o, now ^ (int64_t{1} << bit)); });
            break;
        }
        case PropKind::Float: {
            const double now = p.getFloat(o);
            for (double v : {now + 1, now - 1, now + 0.25, now - 0.25, 40000.5})
                attempts.push_back([&o, &p, v] { p.setFloat(o, v); });
            break;
        }
        case PropKind::String: {
            const std::string now = p.getString(o);
            for (std::string v : {now + "x", std::string("x"), std::string()})
                attempts.push_back([&o, &p, v] { p.setString(o, v); });
            break;
        }
        case PropKind::WideString: {
            const std::u16string now = p.getWide(o);
            for (std::u16string v : {now + u"x", std::u16string()})
                attempts.push_back([&o, &p, v] { p.setWide(o, v); });
            break;
        }
        case PropKind::Object: {
            TObject* held = p.getObject(o);
            if (p.objectClass->InheritsFrom(TComponent::StaticClass())) {
                attempts.push_back([&o, &p] { p.setObject(o, nullptr); });
                for (int i = 0; i < form.ComponentCount(); ++i) {
                    TComponent* c = form.Components(i);
                    if (c != held && c->InheritsFrom(*p.objectClass))
                        attempts.push_back([&o, &p, c] { p.setObject(o, c); });
                }
            } else if (auto* persistent = dynamic_cast<TPersistent*>(held)) {
                if (auto copy = DifferentCopy(*persistent)) {
                    keep.push_back(copy);
                    attempts.push_back([&o, &p, copy] { p.setObject(o, copy.get()); });
                }
            }
            break;
        }
        case PropKind::Event:
        case PropKind::Variant: break;
    }
    return attempts;
}

// Setters that store another property and announce that one (by class and name, or
// by name in every class).
const std::map<std::string, std::string> kAnnouncedAs = {
    {"Date", "DateTime"},      // the days of DateTime
    {"Time", "DateTime"},      // the time of day of DateTime
    {"TabIndex", "ActivePage"},  // the active page among the visible tabs
    {"TCheckBox.Checked", "State"},  // a check box's two states of three
    {"Text", "Caption"},       // one text under two names
};

// The form's requests to its window, which the window's own state can leave behind
// (the user resizes, minimises, moves the focus): the value held, set again, is a
// request again and announced (classlib/forms.cpp).
const std::set<std::string> kRequests = {
    "TForm1.WindowState", "TForm1.ActiveControl", "TForm1.ClientWidth", "TForm1.ClientHeight"};

// The name a component's property is announced under.
std::string AnnouncedAs(const TObject& o, const std::string& name) {
    auto as = kAnnouncedAs.find(o.ClassName() + "." + name);
    if (as == kAnnouncedAs.end()) as = kAnnouncedAs.find(name);
    return as == kAnnouncedAs.end() ? name : as->second;
}

// What every published property of an object reads, by name (events aside).
std::map<std::string, std::string> Snapshot(const TObject& o) {
    std::map<std::string, std::string> values;
    for (const PropInfo* p : PublishedProperties(o.ClassType()))
        if (p->kind != PropKind::Event) values[p->name] = ValueText(o, *p, 0);
    return values;
}

// What a property needs before it can take another value, set on the instance walked.
const std::map<std::string, std::function<void(TObject&)>> kNeeds = {
    {"TSpeedButton.Down", [](TObject& o) { static_cast<TSpeedButton&>(o).SetGroupIndex(1); }},
    {"TToolButton.Down", [](TObject& o) { static_cast<TToolButton&>(o).SetStyle(TToolButtonStyle::tbsCheck); }},
    {"TComboBox.ItemIndex", [](TObject& o) { static_cast<TComboBox&>(o).Items()->Add("an item"); }},
};

// Puts the value read before back, so that each property is walked from the form as loaded.
void Restore(TObject& o, const PropInfo& p, int64_t ordinal, double real, const std::string& text,
             const std::u16string& wide, TObject* object) {
    switch (p.kind) {
        case PropKind::Float: p.setFloat(o, real); break;
        case PropKind::String: p.setString(o, text); break;
        case PropKind::WideString: p.setWide(o, wide); break;
        case PropKind::Object:
            if (p.objectClass->InheritsFrom(TComponent::StaticClass())) p.setObject(o, object);
            break;
        case PropKind::Event:
        case PropKind::Variant: break;
        default: p.setOrdinal(o, ordinal); break;
    }
}

struct Walk {
    explicit Walk(TCustomForm& f) : form(f) {}
    TCustomForm& form;
    int walked = 0;
    std::vector<std::string> readOnly, events, silent, unchangeable, sameAnnounced;
    std::vector<std::shared_ptr<TPersistent>> keep;

    // Walks an object's properties; `holder` names the property that announces for a
    // held object (empty for a component, which announces under each property's name).
    // `peerOf` is the component whose peer must hear the object's announcements.
    // `top` is the component walked, `holderProp` its property that holds `o` (null for
    // the component itself).
    void Object(TObject& o, const std::string& path, const std::string& holder, const TComponent& peerOf,
                TObject& top, const PropInfo* holderProp) {
        for (const PropInfo* p : PublishedProperties(o.ClassType())) {
            const std::string where = path + "." + p->name;
            if (p->kind == PropKind::Event) {
                events.push_back(where);
                continue;
            }
            if (p->kind == PropKind::Object)
                Held(o, *p, where, holder.empty() ? p->name : holder, peerOf, top, holderProp ? holderProp : p);
            if (!p->Writable()) {
                if (p->kind != PropKind::Object) readOnly.push_back(where);
                continue;
            }
            ++walked;
            auto need = kNeeds.find(o.ClassName() + "." + p->name);
            if (need != kNeeds.end() && holder.empty()) need->second(o);
            Property(o, *p, where, holder, peerOf, top, holderProp ? holderProp : p);
        }
    }

    // The published properties of a held object that is not a component of its own.
    void Held(TObject& o, const PropInfo& p, const std::string& where, const std::string& holder,
              const TComponent& peerOf, TObject& top, const PropInfo* holderProp) {
        TObject* held = p.getObject(o);
        if (!held || dynamic_cast<TComponent*>(held)) return;
        if (auto* collection = dynamic_cast<TCollection*>(held)) {
            if (collection->Count() == 0) collection->Add();
            for (int i = 0; i < collection->Count(); ++i)
                Object(*collection->Item(i), where + "[" + std::to_string(i) + "]", holder, peerOf, top, holderProp);
        }
        Object(*held, where, holder, peerOf, top, holderProp);
    }

    // Whether the peer heard `name` since the walk last cleared what was heard.
    static bool Told(const TComponent& peerOf, const std::string& name) {
        for (const Heard& h : heard)
            if (h.peerOf == &peerOf && h.name == name) return true;
        return false;
    }

    // The published properties other than `p` that read otherwise than `before` and
    // were not announced (a held object's, under its holder).
    static std::string UnannouncedOthers(const TObject& o, const PropInfo& p,
                                         const std::map<std::string, std::string>& before,
                                         const std::string& holder, const TComponent& peerOf) {
        std::string missing;
        for (const auto& [name, value] : Snapshot(o)) {
            if (name == p.name || before.at(name) == value) continue;
            if (!Told(peerOf, holder.empty() ? AnnouncedAs(o, name) : holder)) missing += " " + name;
        }
        return missing;
    }

    void Property(TObject& o, const PropInfo& p, const std::string& where, const std::string& holder,
                  const TComponent& peerOf, TObject& top, const PropInfo* holderProp) {
        const std::string expected = holder.empty() ? AnnouncedAs(o, p.name) : holder;
        const bool ordinal = p.kind != PropKind::Float && p.kind != PropKind::String &&
                             p.kind != PropKind::WideString && p.kind != PropKind::Object;
        const int64_t oldOrdinal = ordinal ? p.getOrdinal(o) : 0;
        const double oldReal = p.kind == PropKind::Float ? p.getFloat(o) : 0;
        const std::string oldText = p.kind == PropKind::String ? p.getString(o) : std::string();
        const std::u16string oldWide = p.kind == PropKind::WideString ? p.getWide(o) : std::u16string();
        TObject* oldObject = p.kind == PropKind::Object ? p.getObject(o) : nullptr;
        for (const Attempt& attempt : Attempts(o, p, form, keep)) {
            const std::string before = ValueText(o, p, 0);
            const auto others = Snapshot(o);
            const auto topOthers = Snapshot(top);
            heard.clear();
            try {
                attempt();
            } catch (const Exception&) {
                continue;  // a value the setter rejects; try the next
            }
            if (ValueText(o, p, 0) == before) continue;
            std::string missing = UnannouncedOthers(o, p, others, holder, peerOf);
            if (&o != &top) missing += UnannouncedOthers(top, *holderProp, topOthers, "", peerOf);
            if (!Told(peerOf, expected))
                silent.push_back(where + " (heard:" + HeardText() + ")");
            if (!missing.empty())
                silent.push_back(where + " changed without announcing:" + missing + " (heard:" + HeardText() + ")");
            Restore(o, p, oldOrdinal, oldReal, oldText, oldWide, oldObject);
            SameAgain(o, p, where);
            return;
        }
        unchangeable.push_back(where);
    }

    // The value held, set again: nothing announced, nothing changed.
    void SameAgain(TObject& o, const PropInfo& p, const std::string& where) {
        auto same = SameValue(o, p, keep);
        if (!same || kRequests.count(where)) return;
        const auto before = Snapshot(o);
        heard.clear();
        (*same)();
        if (!heard.empty() || Snapshot(o) != before) sameAnnounced.push_back(where + " (heard:" + HeardText() + ")");
    }
};

std::string Lines(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += "\n  " + item;
    return text;
}

TEST(SetterWalk, EveryPublishedSetterAnnouncesAChangedValue) {
    PlatformScope scope;
    scope.platform.fixedNow = 45000.375;
    auto form = ConstructForm(scope, TForm1Bytes());
    form->SetPeer(std::make_unique<HeardPeer>(form.get()));
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        if (auto* control = dynamic_cast<TControl*>(c)) control->SetPeer(std::make_unique<HeardPeer>(c));
        if (auto* menu = dynamic_cast<TMenu*>(c)) menu->SetPeer(std::make_unique<HeardMenuPeer>(c));
    }

    // One instance of each registered class: the form's first, else a new one on the form.
    std::vector<const ClassInfo*> classes = RegisteredClasses();
    ASSERT_FALSE(classes.empty());
    classes.insert(classes.begin(), &form->ClassType());
    Walk walk(*form);
    for (const ClassInfo* info : classes) {
        TComponent* instance = info == &form->ClassType() ? form.get() : nullptr;
        for (int i = 0; i < form->ComponentCount() && !instance; ++i)
            if (&form->Components(i)->ClassType() == info) instance = form->Components(i);
        if (!instance) {
            ADD_FAILURE() << info->Name() << ": the form has no instance to walk";
            continue;
        }
        walk.Object(*instance, info->Name(), "", *PeerOwner(*instance), *instance, nullptr);
    }

    std::printf("walked %d published properties with setters of %zu classes; %zu read-only, %zu events\n",
                walk.walked, classes.size(), walk.readOnly.size(), walk.events.size());
    EXPECT_GT(walk.walked, 300) << "the walk found too few properties to mean anything";
    EXPECT_TRUE(walk.silent.empty()) << walk.silent.size() << " setters changed a value without announcing it:"
                                     << Lines(walk.silent);
    EXPECT_TRUE(walk.sameAnnounced.empty())
        << walk.sameAnnounced.size() << " setters given the value held announced or changed something:"
        << Lines(walk.sameAnnounced);
    EXPECT_TRUE(walk.unchangeable.empty()) << walk.unchangeable.size()
                                           << " setters took none of the values tried:" << Lines(walk.unchangeable);
}

}  // namespace
