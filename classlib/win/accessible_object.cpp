/*
 * Answers an accessibility client's calls about one window. A call is first checked for a null
 * output pointer and a live window, then the child number is taken out of its VARIANT, a virtual
 * method supplies the fact, and the reply is packed as a BSTR, a VARIANT or an object pointer.
 * ChildOf and ChildVariant are the two directions of that child translation. A selection of
 * several children leaves as a separate enumerator with its own copy of the numbers, so it does
 * not depend on this object's lifetime. Both COM classes start with one reference, which belongs
 * to their creator, and delete themselves when the count reaches zero.
 */
#include "classlib/win/accessible_object.h"

#include <algorithm>
#include <utility>

#include "classlib/win/accessible_oleacc.h"

namespace {

// Turns a text into a BSTR that the caller must free. An empty text gives a null string and
// S_FALSE, which tells the client that there is nothing to report, as opposed to a failed
// allocation.
HRESULT SetString(const std::wstring& text, BSTR* out) {
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    const OleaccFunctions* oleacc = Oleacc();  // loaded: no object is made without it
    if (!oleacc) return E_FAIL;
    *out = oleacc->sysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// What VariantInit does, without linking the automation library for it.
void EmptyVariant(VARIANT* variant) {
    variant->vt = VT_EMPTY;
}

void SetLong(long value, VARIANT* out) {
    EmptyVariant(out);
    out->vt = VT_I4;
    out->lVal = value;
}

// The selected children, when more than one, as a client walks them: each a VT_I4
// child number.
class ChildNumbers : public IEnumVARIANT {
public:
    // The start position is a parameter for Clone's sake; a fresh enumerator begins at 0. The
    // vector is taken by value and moved in, so a caller that is done with its list pays for no
    // copy.
    ChildNumbers(std::vector<long> children, size_t next = 0) : children_(std::move(children)), next_(next) {}
    virtual ~ChildNumbers() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IEnumVARIANT)) {
            *object = static_cast<IEnumVARIANT*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the member is gone once the object has deleted
        // itself.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }
    // Hands out up to `count` numbers and moves the position past them. With three children,
    // Next(2) gives two and S_OK; a second Next(2) gives one and S_FALSE, with `fetched` set to 1.
    // The output variants are overwritten without being cleared, so they must hold nothing that
    // needs freeing.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
        if (!out) return E_POINTER;
        ULONG given = 0;
        for (; given < count && next_ < children_.size(); ++given) SetLong(children_[next_++], &out[given]);
        if (fetched) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    // The position stops at the end of the list: with one number left, Skip(3) moves by 1 and
    // returns S_FALSE. This keeps next_ from passing the size, which the subtraction here relies
    // on.
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        const size_t left = children_.size() - next_;
        next_ += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        next_ = 0;
        return S_OK;
    }
    // The copy continues from the current position, not from the start, and comes with a reference
    // of its own for the caller.
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override {
        if (!copy) return E_POINTER;
        *copy = new ChildNumbers(children_, next_);
        return S_OK;
    }

private:
    std::vector<long> children_;
    size_t next_;
    LONG references_ = 1;
};

}  // namespace

// An ampersand is dropped and the character after it is taken unseen, which is how a doubled one
// leaves a single "&". "&Save && E&xit" becomes "Save & Exit". An ampersand at the very end has
// nothing to mark and is dropped.
std::wstring WithoutAccessKeyMarks(const std::wstring& caption) {
    std::wstring name;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == L'&' && i + 1 < caption.size()) ++i;
        else if (caption[i] == L'&') continue;
        name += caption[i];
    }
    return name;
}

// IAccessible derives from IDispatch and that from IUnknown, so one pointer serves for the three
// interfaces. The reference added here is the caller's to release.
HRESULT AccessibleObject::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG AccessibleObject::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG AccessibleObject::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// Zero tells a client that there is no type information to ask for, in agreement with the
// E_NOTIMPL answers below.
HRESULT AccessibleObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}
HRESULT AccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
HRESULT AccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }
HRESULT AccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    return E_NOTIMPL;
}

// Accepts a VT_I4 from 0 to ChildCount() inclusive, since 0 is the object and children count from
// 1. With three children, 3 is accepted and 4 gives -1. The count is asked anew at each call, so a
// number held by a client can stop being valid.
long AccessibleObject::ChildOf(const VARIANT& child) const {
    if (child.vt != VT_I4) return -1;
    return child.lVal >= 0 && child.lVal <= ChildCount() ? child.lVal : -1;
}

// CHILDID_SELF goes out as a number without asking for an object. The reference that ChildObject
// returns passes to the client inside the variant, so it is not released here.
void AccessibleObject::ChildVariant(long child, VARIANT* out) const {
    if (child != CHILDID_SELF) {
        if (IDispatch* object = ChildObject(child)) {
            EmptyVariant(out);
            out->vt = VT_DISPATCH;
            out->pdispVal = object;
            return;
        }
    }
    SetLong(child, out);
}

RECT AccessibleObject::ClientOnScreen() const {
    RECT client{};
    GetClientRect(window_, &client);
    // The rectangle is mapped as its two corner points, hence the count of 2.
    MapWindowPoints(window_, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// Every call checks that the window still exists and that the child is ours.
#define TAMARIN_CHECK_CHILD(variant, number)              \
    if (!Alive()) return RPC_E_DISCONNECTED;              \
    const long number = ChildOf(variant);                 \
    if (number < 0) return E_INVALIDARG

HRESULT AccessibleObject::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    if (!Alive()) return RPC_E_DISCONNECTED;
    *parent = SystemObjectOf(window_, OBJID_WINDOW);  // a client area's parent is its window
    return *parent ? S_OK : S_FALSE;
}

HRESULT AccessibleObject::get_accChildCount(long* count) {
    if (!count) return E_POINTER;
    if (!Alive()) return RPC_E_DISCONNECTED;
    *count = ChildCount();
    return S_OK;
}

// The output is nulled before the checks, so a refused call still leaves a defined value. Asking
// for the object itself is an error, as it is not its own child. S_FALSE means a simple element:
// the client goes on using this object with the child's number.
HRESULT AccessibleObject::get_accChild(VARIANT child, IDispatch** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    TAMARIN_CHECK_CHILD(child, number);
    if (number == CHILDID_SELF) return E_INVALIDARG;
    *object = ChildObject(number);
    return *object ? S_OK : S_FALSE;
}

HRESULT AccessibleObject::get_accName(VARIANT child, BSTR* name) {
    if (!name) return E_POINTER;
    *name = nullptr;
    TAMARIN_CHECK_CHILD(child, number);
    return SetString(Name(number), name);
}

HRESULT AccessibleObject::get_accValue(VARIANT, BSTR* value) {
    if (!value) return E_POINTER;
    *value = nullptr;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleObject::get_accDescription(VARIANT, BSTR* description) {
    if (!description) return E_POINTER;
    *description = nullptr;
    return DISP_E_MEMBERNOTFOUND;
}

// Shared by role and state. Calling through the pointer to member is still a virtual call, so
// &AccessibleObject::Role reaches the subclass's override.
HRESULT AccessibleObject::LongOf(VARIANT child, VARIANT* out, long (AccessibleObject::*read)(long) const) {
    if (!out) return E_POINTER;
    EmptyVariant(out);
    TAMARIN_CHECK_CHILD(child, number);
    SetLong((this->*read)(number), out);
    return S_OK;
}

HRESULT AccessibleObject::get_accRole(VARIANT child, VARIANT* role) {
    return LongOf(child, role, &AccessibleObject::Role);
}

HRESULT AccessibleObject::get_accState(VARIANT child, VARIANT* state) {
    return LongOf(child, state, &AccessibleObject::State);
}

HRESULT AccessibleObject::get_accHelp(VARIANT, BSTR* help) {
    if (!help) return E_POINTER;
    *help = nullptr;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleObject::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleObject::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
    if (!shortcut) return E_POINTER;
    *shortcut = nullptr;
    return DISP_E_MEMBERNOTFOUND;
}

// A focused child is reported before the window itself. With neither, the variant stays VT_EMPTY
// and the result is S_FALSE. GetFocus sees just the calling thread's focus, so this answer belongs
// on the window's thread.
HRESULT AccessibleObject::get_accFocus(VARIANT* focus) {
    if (!focus) return E_POINTER;
    EmptyVariant(focus);
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (const long child = FocusedChild()) {
        ChildVariant(child, focus);
        return S_OK;
    }
    if (GetFocus() == window_) {
        SetLong(CHILDID_SELF, focus);
        return S_OK;
    }
    return S_FALSE;
}

// The reply has three forms: VT_EMPTY with S_FALSE for no selection, the child itself for one, and
// an enumerator for two or more. DISP_E_MEMBERNOTFOUND is kept for objects whose children cannot
// be selected at all.
HRESULT AccessibleObject::get_accSelection(VARIANT* selection) {
    if (!selection) return E_POINTER;
    EmptyVariant(selection);
    if (!Alive()) return RPC_E_DISCONNECTED;
    if (!HasSelection()) return DISP_E_MEMBERNOTFOUND;
    std::vector<long> selected = SelectedChildren();
    if (selected.empty()) return S_FALSE;
    if (selected.size() == 1) {
        ChildVariant(selected.front(), selection);
        return S_OK;
    }
    selection->vt = VT_UNKNOWN;
    // The enumerator is born with one reference, which goes to the client with the variant; an
    // AddRef here would leak it.
    selection->punkVal = new ChildNumbers(std::move(selected));
    return S_OK;
}

HRESULT AccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action) {
    if (!action) return E_POINTER;
    *action = nullptr;
    TAMARIN_CHECK_CHILD(child, number);
    const std::wstring text = DefaultAction(number);
    return text.empty() ? DISP_E_MEMBERNOTFOUND : SetString(text, action);
}

HRESULT AccessibleObject::accSelect(long, VARIANT) { return DISP_E_MEMBERNOTFOUND; }

// Clients want a size, not the far corner: a rectangle from 10 to 110 across gives left 10 and
// width 100.
HRESULT AccessibleObject::accLocation(long* left, long* top, long* width, long* height, VARIANT child) {
    if (!left || !top || !width || !height) return E_POINTER;
    TAMARIN_CHECK_CHILD(child, number);
    const RECT rect = Location(number);
    *left = rect.left;
    *top = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
}

// First and last child are asked for as the neighbour of 0, going forward or backward, and make
// sense for the object itself alone. Next and previous start from a child. A result of 0 means the
// end was reached and leaves the variant empty.
HRESULT AccessibleObject::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (!end) return E_POINTER;
    EmptyVariant(end);
    TAMARIN_CHECK_CHILD(start, number);
    long found = 0;
    switch (direction) {
        case NAVDIR_FIRSTCHILD:
        case NAVDIR_LASTCHILD:
            if (number != CHILDID_SELF) return E_INVALIDARG;
            found = Neighbour(0, direction == NAVDIR_FIRSTCHILD);
            break;
        case NAVDIR_NEXT:
        case NAVDIR_PREVIOUS:
            // The object's own siblings are its parent's to tell.
            if (number == CHILDID_SELF) return S_FALSE;
            found = Neighbour(number, direction == NAVDIR_NEXT);
            break;
        default:
            return DISP_E_MEMBERNOTFOUND;
    }
    if (!found) return S_FALSE;
    ChildVariant(found, end);
    return S_OK;
}

// The point is tested against the client area first, because ChildAt counts on a point inside it.
// A point within the client area but on no child comes back as CHILDID_SELF.
HRESULT AccessibleObject::accHitTest(long x, long y, VARIANT* child) {
    if (!child) return E_POINTER;
    EmptyVariant(child);
    if (!Alive()) return RPC_E_DISCONNECTED;
    const POINT at{x, y};
    const RECT client = ClientOnScreen();
    if (!PtInRect(&client, at)) return S_FALSE;
    ChildVariant(ChildAt(at), child);
    return S_OK;
}

HRESULT AccessibleObject::accDoDefaultAction(VARIANT child) {
    TAMARIN_CHECK_CHILD(child, number);
    return DoDefaultAction(number) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleObject::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }
HRESULT AccessibleObject::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }
